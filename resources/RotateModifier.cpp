/*
 * Advances its own clock by each update's time step and sets the component's rotation from the
 * elapsed turns plus the start angle.
 */
#include "resources/RotateModifier.h"

#include "engine/Component.h"
#include "engine/UpdateContext.h"
#include "resources/EffectMath.h"

#include <cmath>

RotateModifier::RotateModifier(float turnsPerSecond, float startAngleDegrees, float startTime)
    : turnsPerSecond_(turnsPerSecond), time_(startTime), startAngle_(startAngleDegrees * effects::kRadiansPerDegree)
{
}

void RotateModifier::apply(engine::UpdateContext* context, engine::Component* component)
{
    time_ += context->timeStep;
    const float turns = time_ * turnsPerSecond_;
    // Only the fraction of a turn is kept: 2.25 turns gives 0.25 × 2π past the start. trunc keeps
    // the fraction's sign, so -2.25 turns gives -0.25 × 2π.
    component->setRotation((turns - std::trunc(turns)) * effects::kTwoPi + startAngle_);
}
