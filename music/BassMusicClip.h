// The music library's handle of one piece: a module or a stream (0 when none).
#pragma once

#include "engine/Object.h"

#include <cstdint>

class BassMusicClip : public engine::Object {
public:
    BassMusicClip(uint32_t module, uint32_t stream) : module(module), stream(stream) {}

    // The module when there is one, else the stream.
    uint32_t channel() const { return module ? module : stream; }
    bool hasHandle() const { return module || stream; }

    uint32_t module;
    uint32_t stream;
};
