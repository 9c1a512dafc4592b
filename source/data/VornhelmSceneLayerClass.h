// One layer of the game scene's data class: where the layer sits, whether it
// follows the camera, darkens the screen, clips its children or shows only in
// full screen. Its name is the key under which the scene class holds it.
#pragma once

#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

#include <string>

class VornhelmSceneLayerClass : public engine::Object {
public:
    ~VornhelmSceneLayerClass() override = default;

    engine::Vector2<float> baseOffset{0.0f, 0.0f};
    std::string baseRegion;
    bool followCamera = false;
    bool darkenLayer = false;
    float darkenTime = 0.75f;
    std::string tieToRegion;
    float darkenOpacity = 0.6f;
    bool fullScreenOnly = false;
    engine::Rect<float> clip;  // left, top, right, bottom
};
