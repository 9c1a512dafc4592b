/*
 * Pairs a selector of state images with a ButtonCaption, and refreshLook applies one look index to
 * both. The caption is shown only when hasText_ is set and the images only when hasImages_ is set.
 * The selector is created lazily by ensureSelector.
 */
#include "ui/ComboButton.h"

#include "engine/DrawState.h"
#include "ui/Selector.h"

std::string ComboButton::getClassName() const
{
    return "ComboButton";
}

Selector* ComboButton::ensureSelector()
{
    if (!selector_) {
        selector_ = new Selector;
        addChild(selector_.get());
    }
    return selector_.get();
}

void ComboButton::reset()
{
    ensureSelector()->removeAllChildren();
    caption_.setString(this, std::string());
    hasImages_ = false;
    hasText_ = false;
}

void ComboButton::setFonts(engine::Font* up, engine::Font* over, engine::Font* active)
{
    caption_.setFonts(up, over, active);
    // Without an up font the fonts are still stored and any existing item stays, but refreshLook
    // stops showing the caption.
    if (!up) {
        hasText_ = false;
        return;
    }
    hasText_ = true;
    TextItem* item = caption_.ensure(this);
    item->setFont(up);
    item->setColorMode(engine::DrawState::kColorMultiply);
    setFlags(FLAG_NEEDS_UPDATE);
    updateBounds();
    // Dimming overwrites the colours' red, green and blue, so setColors must come after setFonts
    // for its colours to hold.
    caption_.dimColors();
}

bool ComboButton::setImages(engine::Surface* up, engine::Surface* over, engine::Surface* active)
{
    Selector* selector = ensureSelector();
    // Old images are removed even when the call then fails for lack of an up surface.
    selector->removeAllChildren();
    if (!up) {
        hasImages_ = false;
        selector->select(-1, 0.0f, false);
        return false;
    }
    addStateImages(selector, up, over, active);
    hasImages_ = true;
    selector->select(0, 0.0f, false);
    return true;
}

void ComboButton::setString(const std::string& text)
{
    caption_.setString(this, text);
}

void ComboButton::setXAlign(int align)
{
    caption_.setXAlign(this, align);
}

void ComboButton::setYAlign(int align)
{
    caption_.setYAlign(this, align);
}

void ComboButton::addTextStyle(int bits)
{
    caption_.addStyle(this, bits);
}

std::string ComboButton::getString() const
{
    return caption_.getString();
}

void ComboButton::setTextOffset(const engine::Vector2<float>& offset)
{
    caption_.ensure(this)->setPosition(offset);
}

void ComboButton::setImageOffset(const engine::Vector2<float>& offset)
{
    ensureSelector()->setPosition(offset);
}

void ComboButton::setColors(const engine::Color& up, const engine::Color& over, const engine::Color& active)
{
    caption_.setColors(up, over, active);
    refreshLook();
}

void ComboButton::refreshLook()
{
    const int look = lookOf(state_);
    if (hasText_)
        caption_.show(look);
    if (hasImages_ && selector_)
        selector_->select(look, 0.0f, false);
}

engine::Component* ComboButton::hitTest(uint32_t flags, engine::Vector2<float>& point)
{
    // Every bit in flags must be set in the effective subtree flags; one matching bit is not
    // enough.
    if ((getEffectiveSubtreeFlags() & flags) != flags)
        return nullptr;
    const engine::Rect<float>& local = localBounds_;
    // A zero width or height gives zero area, so the box in bounds_ is used instead; for example,
    // local bounds 40 wide and 0 high fall back to bounds_.
    const bool hasHitRect = engine::rectWidth(local) * engine::rectHeight(local) > 0.0f;
    return engine::rectContains(hasHitRect ? local : bounds_, point.x, point.y) ? this : nullptr;
}
