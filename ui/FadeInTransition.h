// A one-way fade: it only ever raises its component's opacity to the
// progress, so an opacity another effect set higher is left alone.
#pragma once

#include "ui/Transition.h"

class FadeInTransition : public Transition {
public:
    static constexpr float kDefaultDuration = 0.3f;

    explicit FadeInTransition(float duration = kDefaultDuration);
    ~FadeInTransition() override = default;

protected:
    void applyProgress() override;
};
