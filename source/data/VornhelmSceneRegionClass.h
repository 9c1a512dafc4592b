// One named UI region of the game scene: the point of the scene the camera
// shows when it rests on the region.
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"

class VornhelmSceneRegionClass : public engine::Object {
public:
    ~VornhelmSceneRegionClass() override = default;

    engine::Vector2<float> pos{0.0f, 0.0f};
};
