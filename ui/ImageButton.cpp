/*
 * Gives an image button its looks. setImages fills one Selector child with the state images and
 * shows index 0. The look methods then choose which index the selector shows.
 */
#include "ui/ImageButton.h"

#include "engine/Image.h"
#include "ui/Selector.h"

ImageButton::ImageButton()
{
    setFlags(FLAG_VISIBLE);
}

std::string ImageButton::getClassName() const
{
    return "ImageButton";
}

bool ImageButton::setImages(engine::Surface* up, engine::Surface* over, engine::Surface* active)
{
    if (!up)
        return false;
    // A second call empties the existing selector rather than adding another child.
    if (selector_) {
        selector_->removeAllChildren();
    } else {
        selector_ = new Selector;
        addChild(selector_.get());
    }
    addStateImages(selector_.get(), up, over, active);
    setFlags(FLAG_INTERACTIVE);
    // Index 0, the up image, shows at once with no fade.
    selector_->select(0, 0.0f, false);
    // The button's box is the up image's.
    updateBounds();
    return true;
}

void ImageButton::refreshLook()
{
    if (selector_)
        selector_->select(lookOf(state_), 0.0f, false);
}

void ImageButton::setPulseLook(float level)
{
    if (!selector_)
        return;
    if (level <= 0.0f)
        selector_->select(1, 0.2f, true);
    else if (level >= 1.0f)
        selector_->select(0, 0.2f, false);
}

void ImageButton::endPulseLook()
{
    refreshLook();
}
