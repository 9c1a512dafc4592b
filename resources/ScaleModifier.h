// A modifier that pulses a component's x and y scale between two bounds each,
// along a sine wave per axis.
#pragma once

#include "engine/Modifier.h"
#include "engine/Object.h"

class ScaleModifier : public engine::Object, public engine::Modifier {
public:
    // Periods in seconds per pulse (0 or less counts as 1); startTime is the
    // clock's first value in seconds.
    ScaleModifier(float periodX, float minScaleX, float maxScaleX, float periodY, float minScaleY,
                  float maxScaleY, float startTime);
    ~ScaleModifier() override = default;

    virtual void setX(float period, float minScale, float maxScale);
    virtual void setY(float period, float minScale, float maxScale);

    void apply(engine::UpdateContext* context, engine::Component* component) override;

    float getPeriodX() const { return periodX_; }
    float getPeriodY() const { return periodY_; }
    float getTime() const { return time_; }

private:
    float periodX_;
    float periodY_;
    float minScaleX_;
    float maxScaleX_;
    float minScaleY_;
    float maxScaleY_;
    float time_;
};
