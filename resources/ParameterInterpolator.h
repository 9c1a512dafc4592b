// A key interpolator that writes its value at a time into a component; each
// kind decides which parameter of the component the value becomes.
#pragma once

#include "resources/KeyInterpolator.h"
#include "resources/ParameterModifier.h"

template <class T>
class ParameterInterpolator : public KeyInterpolator<T>, public ParameterModifier {
public:
    ~ParameterInterpolator() override = default;

    void apply(float time, engine::Component* target) override
    {
        if (!target)
            return;
        const T value = this->valueAt(time);
        setValue(target, value);
    }

    virtual void setValue(engine::Component* target, const T& value) = 0;
};
