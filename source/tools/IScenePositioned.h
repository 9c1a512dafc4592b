// A game object with a place in the scene: its local position (in its scene
// item's parent) and its world position (summed up to, not including, the
// game scene's camera container).
#pragma once

#include "engine/Interface.h"
#include "engine/Vector2.h"

class IScenePositioned : public virtual engine::Interface {
public:
    virtual const engine::Vector2<float>& getPosition() = 0;
    virtual engine::Vector2<float> getWorldPosition() = 0;
    virtual void setPosition(const engine::Vector2<float>& position) = 0;
    virtual void setWorldPosition(const engine::Vector2<float>& position) = 0;
    // The centre of the object's box, in world coordinates.
    virtual engine::Vector2<float> getCenter() = 0;

protected:
    ~IScenePositioned() = default;
};
