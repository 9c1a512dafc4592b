// A transition that sets its component's opacity to the progress: a screen
// given one for showing and hiding fades in and out with it.
#pragma once

#include "ui/Transition.h"

class FadeTransition : public Transition {
public:
    explicit FadeTransition(float duration);
    ~FadeTransition() override = default;

protected:
    void applyProgress() override;
};
