/*
 * Only lowers opacity: alpha 0.3 at progress 0.5 stays 0.3, and at progress 0.1 becomes 0.1.
 */
#include "ui/FadeOutTransition.h"

#include "engine/Component.h"

FadeOutTransition::FadeOutTransition(float duration) : Transition(duration) {}

void FadeOutTransition::applyProgress()
{
    if (target_ && progress_ < target_->getAlpha())
        target_->setAlpha(progress_);
}
