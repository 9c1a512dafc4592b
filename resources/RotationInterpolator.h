// A parameter interpolator over angles: its value becomes the component's
// rotation, in radians.
#pragma once

#include "resources/ParameterInterpolator.h"

class RotationInterpolator : public ParameterInterpolator<float> {
public:
    void setValue(engine::Component* target, const float& radians) override;
};
