// A modifier that spins a component at a fixed number of turns per second
// from a start angle; the angle stays within one turn of the start angle.
#pragma once

#include "engine/Modifier.h"
#include "engine/Object.h"

class RotateModifier : public engine::Object, public engine::Modifier {
public:
    // Negative turns spin the other way; the start angle is in degrees.
    RotateModifier(float turnsPerSecond, float startAngleDegrees, float startTime);
    ~RotateModifier() override = default;

    // Writes the component's rotation directly (no bounds are marked dirty).
    void apply(engine::UpdateContext* context, engine::Component* component) override;

    float getTurnsPerSecond() const { return turnsPerSecond_; }
    float getStartAngle() const { return startAngle_; }  // radians
    float getTime() const { return time_; }

private:
    float turnsPerSecond_;
    float time_;
    float startAngle_;
};
