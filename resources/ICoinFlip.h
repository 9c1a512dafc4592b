// A coin on its way: the owner advances it every frame and may re-aim it.
#pragma once

#include "engine/Interface.h"
#include "engine/Vector2.h"

class ICoinFlip : public virtual engine::Interface {
public:
    // Advances the flight; true once the coin has landed.
    virtual bool update(float seconds) = 0;
    // Moves the destination to a world point; the rest of the flight bends to it.
    virtual void redirect(const engine::Vector2<float>& worldPoint) = 0;

protected:
    ~ICoinFlip() = default;
};
