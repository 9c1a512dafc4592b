// Something that can draw debug marks over the scene.
#pragma once

#include "engine/Interface.h"

namespace engine {
class DrawContext;
}

class IDebugDrawable : public virtual engine::Interface {
public:
    virtual void debugDraw(engine::DrawContext*) {}

protected:
    ~IDebugDrawable() = default;
};
