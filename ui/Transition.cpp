/*
 * Moves progress between 0 and 1, toward 1 when FORWARD and toward 0 otherwise. apply counts the
 * remaining time down each step and hands progress to applyProgress. start restarts a finished
 * transition, or reverses a running one from its current progress.
 */
#include "ui/Transition.h"

#include "engine/UpdateContext.h"

#include <algorithm>

Transition::Transition(float duration) : duration_(duration) {}

bool Transition::atEnd() const
{
    return direction_ == FORWARD ? progress_ >= 1.0f : progress_ <= 0.0f;
}

void Transition::apply(engine::UpdateContext* context, engine::Component*)
{
    if (finished_)
        return;
    // A null context adds no time. Example: duration 2, forward, remaining 2 and a step of 0.5
    // give remaining 1.5, left 0.75 and progress 0.25.
    remaining_ = std::max(remaining_ - (context ? context->timeStep : 0.0f), 0.0f);
    // A transition without a duration is over at its first step.
    const float left = duration_ > 0.0f ? remaining_ / duration_ : 0.0f;
    progress_ = direction_ == FORWARD ? 1.0f - left : left;
    applyProgress();
    if (atEnd())
        finished_ = true;
}

void Transition::setTarget(engine::Component* target)
{
    target_ = target;
}

void Transition::continueFromProgress()
{
    // Example: reversing a forward run at progress 0.25 with duration 2 sets remaining to 0.5, so
    // it returns to 0 in half a second.
    remaining_ = direction_ == FORWARD ? (1.0f - progress_) * duration_ : progress_ * duration_;
}

void Transition::setProgress(float progress)
{
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    continueFromProgress();
    applyProgress();
    if (!finished_ && atEnd())
        finished_ = true;
}

void Transition::start(int direction)
{
    // A finished transition restarts at progress 0 with the full duration, whatever the direction.
    if (finished_) {
        finished_ = false;
        remaining_ = duration_;
        direction_ = direction;
        progress_ = 0.0f;
        return;
    }
    // Starting again in the running direction changes nothing.
    if (direction == direction_)
        return;
    direction_ = direction;
    continueFromProgress();
}

bool Transition::isFinished()
{
    return finished_;
}
