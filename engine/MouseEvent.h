// The record a scene hands to every mouse operation of a component. The scene
// owns one record and reuses it for every event.
#pragma once

#include "engine/Vector2.h"

#include <cstdint>

namespace engine {

class Component;
class Scene;

struct MouseEvent {
    static constexpr uint32_t kLeftButton = 0x1;
    static constexpr uint32_t kRightButton = 0x2;

    Component* target = nullptr;
    // For a capture: relative to the capture's origin. Otherwise what the hit
    // test left: a container target's own coordinates, or a leaf's parent's.
    Vector2<float> position;
    uint32_t buttons = 0;  // kLeftButton / kRightButton while held
    Scene* scene = nullptr;
    int32_t wheelDelta = 0;  // the last wheel turn (120 per notch)
};

} // namespace engine
