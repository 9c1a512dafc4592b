/*
 * Moves a growing star's scale forward in fixed 1/60-second steps and hands the star to the HUD's
 * meter once it has eased back near its target.
 */
#include "source/game/StarGrow.h"

#include "source/game/IVornhelmHud.h"

StarGrow::StarGrow(engine::Component* image, bool keep, float targetScale, float speedMult)
    : image_(image), keep_(keep), target_(targetScale > 0.0f ? targetScale : 1.0f), speedMult_(speedMult)
{
}

bool StarGrow::update(float seconds, IVornhelmHud* hud)
{
    if (!image_)
        return true;
    accumulator_ += seconds;
    // Time short of a whole step stays in the accumulator for the next call, so 0.04 s runs two
    // steps and keeps about 0.0067 s.
    while (accumulator_ >= kStep) {
        accumulator_ -= kStep;
        const float ratio = image_->getScale().x / target_;
        float factor = 0.0f;
        // While growing, each step adds 1.5 × kStep × speedMult to the ratio (0.025 at speed 1),
        // so from 0.1 it passes 1.45 after 54 steps. After that, factor 1 − ratio pulls it back
        // toward 1 in proportion to the overshoot, and it stops at 1.05.
        if (!shrinking_) {
            if (ratio > 1.45f) {
                shrinking_ = true;
                factor = 1.0f - ratio;
            } else {
                factor = 1.5f;
            }
        } else if (ratio > 1.05f) {
            factor = 1.0f - ratio;
        }
        image_->setScale(target_ * (ratio + kStep * speedMult_ * factor));
        if (shrinking_ && ratio < 1.05f && !keep_) {
            if (hud)
                hud->addStar(target_, 0.0f, image_->getPositionIn(nullptr));
            image_->setFlags(engine::Component::FLAG_DELETE_PENDING);
            return true;
        }
    }
    return false;
}
