// Something that animates a component: a component runs each modifier it holds
// once per update.
#pragma once

#include "engine/Interface.h"

namespace engine {

class Component;
struct UpdateContext;

class Modifier : public virtual Interface {
public:
    virtual void apply(UpdateContext* context, Component* component) = 0;

protected:
    ~Modifier() = default;
};

} // namespace engine
