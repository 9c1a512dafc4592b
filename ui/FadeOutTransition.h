// A one-way fade: it only ever lowers its component's opacity to the
// progress, so an opacity another effect set lower is left alone.
#pragma once

#include "ui/Transition.h"

class FadeOutTransition : public Transition {
public:
    explicit FadeOutTransition(float duration);
    ~FadeOutTransition() override = default;

protected:
    void applyProgress() override;
};
