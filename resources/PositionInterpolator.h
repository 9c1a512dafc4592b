// A parameter interpolator over points: its value becomes the component's
// position (which marks the component's bounds dirty).
#pragma once

#include "engine/Vector2.h"
#include "resources/ParameterInterpolator.h"

class PositionInterpolator : public ParameterInterpolator<engine::Vector2<float>> {
public:
    void setValue(engine::Component* target, const engine::Vector2<float>& position) override;
};
