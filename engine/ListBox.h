// A text widget showing the items of a list model one per line, with hover
// and selection highlighting, hover and press sounds, a selection signal and
// an activation (second press) signal.
#pragma once

#include "engine/Component.h"
#include "engine/ListModel.h"
#include "engine/sigslot.h"

#include <cstdint>
#include <string>

namespace simplesound {
class SoundHandle;
}

namespace engine {

class ListBox : public Component, public sigslot::HasSlots {
public:
    // A second press on the selected row within this time activates it.
    static constexpr double kActivateSeconds = 1.5;

    ListBox();
    ~ListBox() override;

    // Takes a reference to the model and follows its changed signal.
    void setModel(ListModel* model);
    ListModel* getModel() const { return model_; }
    // Registers each named sound and keeps a play handle for it.
    void setSounds(const std::string& hoverSound, const std::string& pressSound);

    void setSize(float width, float height);
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
    void setTextColor(const Color& c) { textColor_ = c; }
    void setHoverTextColor(const Color& c) { hoverTextColor_ = c; }
    void setSelectionColor(const Color& c) { selectionColor_ = c; }
    void setSelectedTextColor(const Color& c) { selectedTextColor_ = c; }
    void setSelectedHoverTextColor(const Color& c) { selectedHoverTextColor_ = c; }
    const Color& getBackgroundColor() const { return backgroundColor_; }
    const Color& getTextColor() const { return textColor_; }
    const Color& getHoverTextColor() const { return hoverTextColor_; }
    const Color& getSelectionColor() const { return selectionColor_; }
    const Color& getSelectedTextColor() const { return selectedTextColor_; }
    const Color& getSelectedHoverTextColor() const { return selectedHoverTextColor_; }
    void setTextIndent(int indent) { textIndent_ = indent; }
    int getTextIndent() const { return textIndent_; }
    // 0 left, 1 centre, 2 right.
    void setTextAlign(int align) { textAlign_ = align; }
    int getTextAlign() const { return textAlign_; }

    int getSelectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index) { selectedIndex_ = index; }
    int getHoverIndex() const { return hoverIndex_; }
    // The index of the top row shown; rows scroll by changing it.
    int getFirstVisible() const { return firstVisible_; }
    void setFirstVisible(int index) { firstVisible_ = index; }
    // The font's height, at least 1.
    int getLineHeight() const;
    // The row under a point in the parent's coordinates, or -1.
    int rowAt(const Vector2<float>& point) const;

    void drawContent(DrawContext* context) override;
    void updateBounds() override;
    void onMouseDown(MouseEvent* event) override;
    void onMouseMove(MouseEvent* event) override;
    void onMouseLeave(MouseEvent* event) override;

    sigslot::signal1<int> selected;
    sigslot::signal1<int> activated;

protected:
    // Restart the hover / press sound (stop it when playing, then play).
    virtual void playHoverSound();
    virtual void playPressSound();

private:
    void onModelChanged();
    int getItemCount() const;

    int64_t lastPressTime_ = 0;
    float width_ = 0.0f;
    float height_ = 0.0f;
    Color backgroundColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Color textColor_{1.0f / 255, 1.0f / 255, 1.0f / 255, 1.0f};
    Color hoverTextColor_{1.0f / 255, 1.0f / 255, 0.0f, 1.0f};
    Color selectionColor_{1.0f / 255, 1.0f / 255, 1.0f / 255, 1.0f};
    Color selectedTextColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Color selectedHoverTextColor_{0.0f, 0.0f, 1.0f / 255, 1.0f};
    int32_t textIndent_ = 0;
    ListModel* model_ = nullptr;  // counted
    int32_t hoverIndex_ = -1;
    int32_t selectedIndex_ = -1;
    int32_t firstVisible_ = 0;
    simplesound::SoundHandle* hoverSound_ = nullptr;
    simplesound::SoundHandle* pressSound_ = nullptr;
    int32_t textAlign_ = 0;
};

} // namespace engine
