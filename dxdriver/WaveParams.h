// The plain inputs of the wave effect's span: the table of row offsets (8.8
// fixed point, 256 = one pixel, never negative) and the current phase index.
#pragma once

#include <cstdint>

namespace dxdriver {

struct WaveParams {
    const int32_t* table = nullptr;
    int32_t sampleCount = 0;  // entries of table
    int32_t phase = 0;

    bool isUsable() const { return table != nullptr && sampleCount > 0; }
};

} // namespace dxdriver
