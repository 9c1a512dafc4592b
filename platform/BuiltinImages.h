// The program's own small images that Windows kept as module resources: the
// window icon (203) and the three cursors (209 arrow, 210 hand, 212 busy).
// Each is 32 x 32 pixels of 0xAARRGGBB; alpha 0 is transparent.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct BuiltinImage {
    int id = 0;
    int width = 0;
    int height = 0;
    int hotX = 0; // the cursor's hot spot
    int hotY = 0;
    std::vector<std::uint32_t> pixels; // width * height, rows top to bottom
};

class BuiltinImages {
public:
    static constexpr int kIcon = 203;
    static constexpr int kArrow = 209;
    static constexpr int kHand = 210;
    static constexpr int kBusy = 212;

    // The image with this id, or null.
    static const BuiltinImage* find(int id);
};

} // namespace plat
