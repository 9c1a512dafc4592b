/*
 * Copies the progress into the target's opacity in either direction; without a target nothing
 * happens.
 */
#include "ui/FadeTransition.h"

#include "engine/Component.h"

FadeTransition::FadeTransition(float duration) : Transition(duration) {}

void FadeTransition::applyProgress()
{
    if (target_)
        target_->setAlpha(progress_);
}
