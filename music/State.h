// A counted state of a StateMgr: entered and left as the machine changes
// state, updated while current. Every operation does nothing by default.
#pragma once

#include "engine/Object.h"

#include <cstdint>

namespace engine {
struct UpdateContext;
}

class State : public engine::Object {
public:
    ~State() override = default;
    virtual void enter() {}
    virtual void exit() {}
    virtual void update(engine::UpdateContext* /*context*/) {}
    virtual void hook(intptr_t /*argument*/) {}
    virtual void suspend() {}
    virtual void resume() {}
};
