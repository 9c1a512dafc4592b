/*
 * Keeps the wave's own clock and its last offsets. Each apply moves the component by how much the
 * two sine offsets changed since the previous apply.
 */
#include "resources/WaveModifier.h"

#include "engine/Component.h"
#include "engine/UpdateContext.h"
#include "resources/EffectMath.h"

#include <cmath>

WaveModifier::WaveModifier(float periodX, float periodY, float amplitudeX, float amplitudeY, float startTime)
    : periodX_(effects::safePeriod(periodX)), periodY_(effects::safePeriod(periodY)), amplitudeX_(amplitudeX),
      amplitudeY_(amplitudeY), time_(startTime)
{
}

void WaveModifier::setX(float period, float amplitude)
{
    periodX_ = effects::safePeriod(period);
    amplitudeX_ = amplitude;
}

void WaveModifier::setY(float period, float amplitude)
{
    periodY_ = effects::safePeriod(period);
    amplitudeY_ = amplitude;
}

void WaveModifier::apply(engine::UpdateContext* context, engine::Component* component)
{
    time_ += context->timeStep;
    // The phase is time over period, in turns: with a period of 2 s and a time of 0.5 s it is a
    // quarter turn, so offsetX equals amplitudeX.
    const float offsetX = amplitudeX_ * std::sin(time_ / periodX_ * effects::kTwoPi);
    const float offsetY = amplitudeY_ * std::sin(time_ / periodY_ * effects::kTwoPi);
    const engine::Vector2<float>& p = component->getPosition();
    // Taking off the last offsets applies only the change, so other movement of the component is
    // kept. The last offsets start at zero, so with a nonzero startTime the first apply moves by
    // the whole offset at that time.
    component->setPosition(engine::Vector2<float>(p.x + offsetX - lastOffsetX_, p.y + offsetY - lastOffsetY_));
    lastOffsetX_ = offsetX;
    lastOffsetY_ = offsetY;
}
