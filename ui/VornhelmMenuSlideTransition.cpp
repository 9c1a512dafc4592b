/*
 * Slides its target between two points by feeding the transition's progress into a two-key
 * position interpolator. setEndpoints rebuilds the keys, and each applied step sets full opacity
 * and then the interpolated position.
 */
#include "ui/VornhelmMenuSlideTransition.h"

#include "engine/Component.h"
#include "resources/InterpolatorKey.h"

VornhelmMenuSlideTransition::VornhelmMenuSlideTransition(float duration) : Transition(duration) {}

void VornhelmMenuSlideTransition::setEndpoints(float startX, float startY, float endX, float endY)
{
    // Clearing first keeps the interpolator at exactly two keys, at progress 0 and 1.
    interpolator_.clear();
    start_ = {startX, startY};
    end_ = {endX, endY};
    // Both ends eased: the slide starts and stops at rest.
    interpolator_.addKey(InterpolatorKey<engine::Vector2<float>>(0.0f, start_, 0.5f, 0.0f, 0.5f, 0.0f));
    interpolator_.addKey(InterpolatorKey<engine::Vector2<float>>(1.0f, end_, 0.3f, 0.0f, 0.5f, 0.0f));
}

void VornhelmMenuSlideTransition::setEndpoints(const engine::Vector2<float>& start, const engine::Vector2<float>& end)
{
    setEndpoints(start.x, start.y, end.x, end.y);
}

void VornhelmMenuSlideTransition::applyProgress()
{
    if (!target_)
        return;
    // Alpha is set to 1 on each step, whatever alpha the target had before.
    target_->setAlpha(1.0f);
    interpolator_.apply(progress_, target_);
}
