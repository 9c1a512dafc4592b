// The wave blit effect: sways each row of an image sideways along a sine wave
// that travels down the image over time. Row offsets are kept in a table in
// 8.8 fixed point (256 = one pixel), all of them 0 or more.
#pragma once

#include "engine/BltFx.h"

#include <cstdint>
#include <vector>

namespace engine {

class WaveFx : public BltFx {
public:
    WaveFx();

    // Refills the table with sampleCount entries, entry i being
    // (sin(i / sampleCount x 2 pi) + 1) x height x 256 truncated. Call it again
    // after changing sampleCount or height. A sampleCount below 1 is raised to 1;
    // a negative height counts as 0.
    void rebuildTable();

    // Moves time on by seconds, wrapped into 0..period, and sets phase to
    // sampleCount / period x time truncated (0..sampleCount). A period of 0 or
    // less counts as the smallest positive float.
    void update(float seconds) override;

    // The offset of source row `row` at the current phase:
    // table[(phase + row) mod table size], 0 when the table is empty.
    int32_t rowOffset(int row) const;

    int32_t sampleCount = 20;  // table entries: the wave's length in image rows
    float height = 5.0f;       // half the sway in pixels: offsets run 0 .. 2 x height
    float period = 2.0f;       // seconds for the wave to travel through the table once
    float time = 0.0f;         // position in the current period, 0..period
    int32_t phase = 0;         // current table offset
    std::vector<int32_t> table;
};

} // namespace engine
