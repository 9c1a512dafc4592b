/*
 * Only raises opacity: alpha 0.6 at progress 0.4 stays 0.6, and at progress 0.8 becomes 0.8.
 */
#include "ui/FadeInTransition.h"

#include "engine/Component.h"

FadeInTransition::FadeInTransition(float duration) : Transition(duration) {}

void FadeInTransition::applyProgress()
{
    if (target_ && progress_ > target_->getAlpha())
        target_->setAlpha(progress_);
}
