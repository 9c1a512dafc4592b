// Something that writes a value, taken at a time, into a component: the
// interface of the parameter interpolators.
#pragma once

namespace engine {
class Component;
}

class ParameterModifier {
public:
    // Writes the value at time into target (nothing for a null target).
    virtual void apply(float time, engine::Component* target) = 0;

protected:
    ~ParameterModifier() = default;
};
