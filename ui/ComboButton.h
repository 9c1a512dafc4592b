// A button with both images and a caption: each state shows its image and
// its font and colour at once. Its hit area is its local bounds when they
// have an area (held in the parent's coordinates), else its box.
#pragma once

#include "ui/ButtonBase.h"
#include "ui/Selector.h"
#include "ui/ButtonCaption.h"

class ComboButton : public ButtonBase {
public:
    ComboButton() = default;
    ~ComboButton() override = default;

    std::string getClassName() const override;
    void refreshLook() override;
    // The button itself (never a child) when it carries all the flags and the
    // point (in the parent's coordinates) lies in its hit area.
    engine::Component* hitTest(uint32_t flags, engine::Vector2<float>& point) override;

    // Empties the selector and the caption and forgets images and text (in
    // place of the players' reset, which a button does not have).
    void reset() override;
    // Without an up font the button has no text.
    virtual void setFonts(engine::Font* up, engine::Font* over, engine::Font* active);
    // Without an up surface the button has no images; false then.
    virtual bool setImages(engine::Surface* up, engine::Surface* over, engine::Surface* active);
    virtual void setString(const std::string& text);
    virtual void setXAlign(int align);
    virtual void setYAlign(int align);
    virtual void addTextStyle(int bits);
    virtual std::string getString() const;
    virtual void setTextOffset(const engine::Vector2<float>& offset);
    virtual void setImageOffset(const engine::Vector2<float>& offset);
    virtual void setColors(const engine::Color& up, const engine::Color& over, const engine::Color& active);

    bool hasImages() const { return hasImages_; }
    bool hasText() const { return hasText_; }
    TextItem* getTextItem() const { return caption_.getItem(); }
    const ButtonCaption& getCaption() const { return caption_; }
    Selector* getSelector() const { return selector_.get(); }

private:
    Selector* ensureSelector();

    ButtonCaption caption_;
    RefPtr<Selector> selector_;  // a child
    bool hasImages_ = false;
    bool hasText_ = false;
};
