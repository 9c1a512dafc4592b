// A button made of text: its text item takes the font and colour of the
// state (up, over, pressed).
#pragma once

#include "ui/ButtonBase.h"
#include "ui/ButtonCaption.h"

class TextButton : public ButtonBase {
public:
    TextButton() = default;
    ~TextButton() override = default;

    std::string getClassName() const override;
    void refreshLook() override;

    virtual void setString(const std::string& text);
    virtual void setXAlign(int align);
    virtual void setYAlign(int align);
    // ORs style bits (TextItem::STYLE_...) into the text item's style.
    virtual void addTextStyle(int bits);
    virtual std::string getString() const;
    // Keeps the three fonts (any may be null) on a new text item; they show
    // from the next refresh.
    virtual void setFonts(engine::Font* up, engine::Font* over, engine::Font* active);
    // Fonts from the engine's font cache: an empty over name takes the up
    // font, an empty pressed name the over font. False for an empty up name.
    virtual bool setFontNames(const std::string& up, const std::string& over, const std::string& active);
    // Copies the colours and shows the current state's look.
    virtual void setColors(const engine::Color& up, const engine::Color& over, const engine::Color& active);
    // A new text item child in multiply colour mode.
    virtual void createTextItem();
    // Flags, bounds and the colours dimmed to 1/255 until setColors.
    virtual void resetLook();

    TextItem* getTextItem() const { return caption_.getItem(); }
    const ButtonCaption& getCaption() const { return caption_; }

private:
    ButtonCaption caption_;
};
