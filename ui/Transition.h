// A modifier that runs a progress from 0 to 1 (forwards) or from 1 to 0
// (backwards) over a duration and applies it to one component. Screens fade
// in and out with transitions; the game scene slides its camera with one.
#pragma once

#include "engine/Modifier.h"
#include "engine/Object.h"

class Transition : public engine::Modifier, public engine::Object {
public:
    static constexpr int FORWARD = 0;
    static constexpr int BACKWARD = 1;

    explicit Transition(float duration);
    ~Transition() override = default;

    // Advances the progress by the context's time step (the component
    // argument is not used: the transition drives its own target).
    void apply(engine::UpdateContext* context, engine::Component* component) override;
    // The component driven (not counted).
    virtual void setTarget(engine::Component* target);
    // Jumps to a progress (clamped to 0..1) and goes on from there.
    virtual void setProgress(float progress);
    // A finished transition starts over in the direction d; a running one
    // turns round (when d differs) and continues from the progress reached.
    virtual void start(int direction);
    virtual bool isFinished();

    engine::Component* getTarget() const { return target_; }
    int getDirection() const { return direction_; }
    float getProgress() const { return progress_; }
    float getDuration() const { return duration_; }
    float getRemaining() const { return remaining_; }

protected:
    // What the progress does to the target.
    virtual void applyProgress() = 0;

    engine::Component* target_ = nullptr;
    int direction_ = FORWARD;
    float progress_ = 0.0f;
    float duration_;
    float remaining_ = 0.0f;
    bool finished_ = true;

private:
    void continueFromProgress();
    bool atEnd() const;
};
