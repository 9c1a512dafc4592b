// A game object shown by a scene item: it can be placed, shown and taken out
// of the scene.
#pragma once

#include "source/tools/IDebugDrawable.h"
#include "source/tools/IScenePositioned.h"
#include "source/tools/ISceneVisible.h"

namespace engine {
class Component;
}

class ISceneObject : public virtual IDebugDrawable, public virtual IScenePositioned, public virtual ISceneVisible {
public:
    // Takes the item out of its parent; it can be added again.
    virtual void removeFromScene() = 0;
    // The component that stands for the object (not counted for the caller).
    virtual engine::Component* getSceneItem() = 0;

protected:
    ~ISceneObject() = default;
};
