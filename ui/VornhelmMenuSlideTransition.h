// A transition that moves its component along a straight line between two
// points, eased at both ends, and keeps it fully opaque. Menus slide in with
// it and the game scene moves its camera between regions with it.
#pragma once

#include "engine/Vector2.h"
#include "resources/PositionInterpolator.h"
#include "ui/Transition.h"

class VornhelmMenuSlideTransition : public Transition {
public:
    explicit VornhelmMenuSlideTransition(float duration);
    ~VornhelmMenuSlideTransition() override = default;

    // Progress 0 is the start point, 1 the end point.
    virtual void setEndpoints(float startX, float startY, float endX, float endY);
    void setEndpoints(const engine::Vector2<float>& start, const engine::Vector2<float>& end);

    const engine::Vector2<float>& getStartPoint() const { return start_; }
    const engine::Vector2<float>& getEndPoint() const { return end_; }
    // The position at a progress.
    engine::Vector2<float> positionAt(float progress) { return interpolator_.valueAt(progress); }

protected:
    void applyProgress() override;

private:
    engine::Vector2<float> start_{0.0f, 0.0f};
    engine::Vector2<float> end_{0.0f, 0.0f};
    PositionInterpolator interpolator_;
};
