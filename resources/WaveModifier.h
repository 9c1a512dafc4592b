// A modifier that sways a component along two sine waves, one per axis. Only
// the change of the wave's offset since the last update is applied, so the
// sway adds to whatever else moves the component.
#pragma once

#include "engine/Modifier.h"
#include "engine/Object.h"

class WaveModifier : public engine::Object, public engine::Modifier {
public:
    // Periods in seconds per wave (0 or less counts as 1), amplitudes in
    // pixels, startTime the clock's first value in seconds.
    WaveModifier(float periodX, float periodY, float amplitudeX, float amplitudeY, float startTime);
    ~WaveModifier() override = default;

    virtual void setX(float period, float amplitude);
    virtual void setY(float period, float amplitude);

    void apply(engine::UpdateContext* context, engine::Component* component) override;

    float getPeriodX() const { return periodX_; }
    float getPeriodY() const { return periodY_; }
    float getAmplitudeX() const { return amplitudeX_; }
    float getAmplitudeY() const { return amplitudeY_; }
    float getTime() const { return time_; }

private:
    float periodX_;
    float periodY_;
    float amplitudeX_;
    float amplitudeY_;
    float time_;
    float lastOffsetX_ = 0.0f;
    float lastOffsetY_ = 0.0f;
};
