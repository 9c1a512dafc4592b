// A clock that runs over a fixed duration, forwards or backwards, and stops,
// bounces back or wraps round at either end. Its owner sets the fields and
// reads time (or time * inverseDuration for the progress).
#pragma once

#include "engine/Object.h"

#include <cstdint>

class TimeDriver : public engine::Object {
public:
    enum Mode : int32_t { STOP = 0, PING_PONG = 1, LOOP = 2 };

    ~TimeDriver() override = default;

    // Advances time by dt in the current direction; at an end, what happens
    // follows the mode. Only one duration is taken off at a wrap or bounce, so
    // a step longer than the duration leaves time outside 0..duration until
    // later steps bring it back.
    void update(float dt);

    // Sets duration and inverseDuration together (0 for a duration of 0).
    void setDuration(float seconds);

    float duration = 0.0f;
    float inverseDuration = 0.0f;
    float time = 0.0f;
    int32_t direction = 0; // 1 forward, -1 backward, 0 stopped
    int32_t mode = STOP;
};
