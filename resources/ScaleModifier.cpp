/*
 * Advances a clock by each update's time step and sets the component's scale on each axis from a
 * sine of that clock. Each sine is mapped between that axis's minimum and maximum scale, and the
 * two axes have their own periods.
 */
#include "resources/ScaleModifier.h"

#include "engine/Component.h"
#include "engine/UpdateContext.h"
#include "resources/EffectMath.h"

#include <cmath>

ScaleModifier::ScaleModifier(float periodX, float minScaleX, float maxScaleX, float periodY, float minScaleY,
                             float maxScaleY, float startTime)
    : periodX_(effects::safePeriod(periodX)), periodY_(effects::safePeriod(periodY)), minScaleX_(minScaleX),
      maxScaleX_(maxScaleX), minScaleY_(minScaleY), maxScaleY_(maxScaleY), time_(startTime)
{
}

void ScaleModifier::setX(float period, float minScale, float maxScale)
{
    periodX_ = effects::safePeriod(period);
    minScaleX_ = minScale;
    maxScaleX_ = maxScale;
}

void ScaleModifier::setY(float period, float minScale, float maxScale)
{
    periodY_ = effects::safePeriod(period);
    minScaleY_ = minScale;
    maxScaleY_ = maxScale;
}

void ScaleModifier::apply(engine::UpdateContext* context, engine::Component* component)
{
    time_ += context->timeStep;
    // sin + 1 lies in 0 .. 2 and is halved to 0 .. 1. With min 1, max 2, period 4 and time 1,
    // sin(π/2) = 1 gives 1 + 2 × 1 × 0.5 = 2.
    const float x =
        minScaleX_ + (std::sin(time_ / periodX_ * effects::kTwoPi) + 1.0f) * (maxScaleX_ - minScaleX_) * 0.5f;
    const float y =
        minScaleY_ + (std::sin(time_ / periodY_ * effects::kTwoPi) + 1.0f) * (maxScaleY_ - minScaleY_) * 0.5f;
    component->setScale(x, y);
}
