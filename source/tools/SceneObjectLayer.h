// One layer of a layered game object: a scene object with its own item and
// its own count.
#pragma once

#include "engine/Object.h"
#include "source/tools/SceneObjectMixin.h"

class SceneObjectLayer : public engine::Object, public SceneObjectMixin {
public:
    SceneObjectLayer() = default;
    ~SceneObjectLayer() override = default;
};
