// What every update slot receives once per frame, built on the frame's stack.
#pragma once

#include "engine/Vector2.h"

#include <cstdint>

namespace engine {

class Object;

struct UpdateContext {
    // (0, 0) at the start of each frame; containers add their position to it
    // while they update their children.
    Vector2<float> origin;
    float timeStep = 0.0f;     // seconds, at most 0.33
    uint64_t frameNumber = 0;  // 0 for the first frame
    Object* root = nullptr;    // the engine's root object, null unless set
    int detailLevel = 0;       // the engine's detail level for this frame
};

} // namespace engine
