/*
 * Draws and drives a list box over a counted ListModel. Drawing asks the model for its count and
 * for each visible row's text, starting at firstVisible. rowAt maps a pointer's y to a row, and
 * the mouse handlers use it to track the hovered row and to select or activate rows through the
 * selected and activated signals. The model's changed signal, setModel and setSize mark the bounds
 * dirty. Hover and press sounds are engine sound handles that the list box destroys itself.
 */
#include "engine/ListBox.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/MouseEvent.h"
#include "engine/RefPtr.h"
#include "engine/SoundHandle.h"

#include <algorithm>

namespace engine {

namespace {

void restart(simplesound::SoundHandle* sound)
{
    if (!sound)
        return;
    // Stopping first makes a repeated hover or press start the sound from its beginning.
    if (sound->isPlaying())
        sound->stop();
    sound->play();
}

simplesound::SoundHandle* makeHandle(const std::string& name)
{
    Engine* engine = getEngine();
    if (name.empty() || !engine)
        return nullptr;
    // A sound that fails to load is only logged; a handle is still requested for it.
    if (!engine->loadSound(name, name))
        engine->log("Warning: sound file %s missing or invalid: %s\n", name.c_str(),
                    engine->getSoundRefusal().c_str());
    return engine->playSound(name, true, 0);
}

} // namespace

ListBox::ListBox()
{
    setFlags(FLAG_VISIBLE | FLAG_INTERACTIVE);
}

ListBox::~ListBox()
{
    if (hoverSound_)
        hoverSound_->destroy();
    if (pressSound_)
        pressSound_->destroy();
    assignCounted(model_, static_cast<ListModel*>(nullptr));
}

void ListBox::setModel(ListModel* model)
{
    assignCounted(model_, model);
    if (model_)
        model_->changed.connect(this, &ListBox::onModelChanged);
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void ListBox::onModelChanged()
{
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void ListBox::setSounds(const std::string& hoverSound, const std::string& pressSound)
{
    // An empty name keeps the current handle, so one sound can be changed alone.
    if (!hoverSound.empty()) {
        if (hoverSound_)
            hoverSound_->destroy();
        hoverSound_ = makeHandle(hoverSound);
    }
    if (!pressSound.empty()) {
        if (pressSound_)
            pressSound_->destroy();
        pressSound_ = makeHandle(pressSound);
    }
}

void ListBox::playHoverSound()
{
    restart(hoverSound_);
}

void ListBox::playPressSound()
{
    restart(pressSound_);
}

void ListBox::setSize(float width, float height)
{
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

int ListBox::getLineHeight() const
{
    // A font of height 0 would make every row 0 pixels high.
    return font_ ? std::max(font_->getHeight(), 1) : 1;
}

int ListBox::getItemCount() const
{
    return model_ ? model_->getCount() : 0;
}

int ListBox::rowAt(const Vector2<float>& point) const
{
    const float d = point.y - position_.y;
    // The negated range test makes a NaN distance give -1 too; only y is checked, not x.
    if (!(d >= 0.0f && d < height_))
        return -1;
    // With position.y 100, line height 16, firstVisible 2 and at least 5 items, a point at y 132
    // is 32 pixels down: row 2 + 2 = 4.
    const int row = firstVisible_ + clampToInt(d / static_cast<float>(getLineHeight()));
    if (row < 0 || row >= getItemCount())
        return -1;
    return row;
}

void ListBox::updateBounds()
{
    bounds_ = Rect<float>(position_.x, position_.y, position_.x + width_, position_.y + height_);
    clearDirty(FLAG_BOUNDS_DIRTY);
}

void ListBox::onMouseMove(MouseEvent* event)
{
    const int row = rowAt(event->position);
    // Leaving all rows or moving within one row updates the index silently; only entering another
    // row plays the hover sound.
    if (row == hoverIndex_ || row < 0) {
        hoverIndex_ = row;
        return;
    }
    hoverIndex_ = row;
    playHoverSound();
}

void ListBox::onMouseLeave(MouseEvent*)
{
    hoverIndex_ = -1;
}

void ListBox::onMouseDown(MouseEvent* event)
{
    Engine* engine = getEngine();
    const int64_t now = engine ? engine->getTicks() : 0;
    const double ticksPerSecond = engine ? static_cast<double>(engine->getTicksPerSecond()) : 0.0;
    // With 1000 ticks per second and a previous press at 5000, a press at 6200 is recent, since
    // 6200 - 1500 = 4700 < 5000. Without an engine both values are 0 and no press is recent.
    const bool recent = static_cast<double>(now) - kActivateSeconds * ticksPerSecond <
                        static_cast<double>(lastPressTime_);
    // Every press, on a row or not, restarts the activation window.
    lastPressTime_ = now;

    const int row = rowAt(event->position);
    if (row == selectedIndex_) {
        // A press on empty space (row -1) with nothing selected is no activation.
        if (row >= 0 && recent)
            activated.emit(selectedIndex_);
    } else if (row >= 0) {
        selectedIndex_ = row;
        selected.emit(row);
        playPressSound();
    }
}

void ListBox::drawContent(DrawContext* context)
{
    DrawState& state = context->getState();
    state.color = backgroundColor_;
    context->fillRect(width_, height_);

    const int lineHeight = getLineHeight();
    const int visibleRows = clampToInt(height_ / static_cast<float>(lineHeight));
    const int count = model_ ? model_->getCount() : 0;
    // The end is the model's count or firstVisible plus the rows that fit, whichever is less,
    // taken in 64 bits; without a model every row that fits shows sample text.
    const int end = model_ ? static_cast<int>(std::min<int64_t>(count, static_cast<int64_t>(firstVisible_) + visibleRows))
                           : clampToInt(static_cast<double>(firstVisible_) + visibleRows);
    const float textX = textAlign_ == DrawState::kAlignCenter ? width_ / 2.0f
                        : textAlign_ == DrawState::kAlignEnd  ? width_ - static_cast<float>(textIndent_)
                                                              : static_cast<float>(textIndent_);

    std::string text;
    // A negative firstVisible leaves blank lines at the top, since rowTop still counts from it.
    for (int row = std::max(firstVisible_, 0); row < end; ++row) {
        const int rowTop = (row - firstVisible_) * lineHeight;
        const bool hovered = row == hoverIndex_;
        Color color;
        if (row == selectedIndex_) {
            state.color = selectionColor_;
            state.setColorMode(DrawState::kColorNone);
            context->fillRect(Rect<int>(0, rowTop, clampToInt(width_), rowTop + lineHeight));
            color = hovered ? selectedHoverTextColor_ : selectedTextColor_;
        } else {
            color = hovered ? hoverTextColor_ : textColor_;
        }
        if (model_) {
            text.clear();
            model_->getItemText(text, row);
        } else {
            text = "Sample";
        }
        // The colour is set again for each row because the selection fill changes it.
        state.color = color;
        state.setColorMode(DrawState::kColorMultiply);
        state.setHAlign(textAlign_);
        context->drawText(text.c_str(), textX, static_cast<float>(rowTop));
    }
}

} // namespace engine
