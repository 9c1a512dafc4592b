// One rank of a path-length meter tier (a "level" element): the image shown
// for the rank, where it is placed, and its extra decay factor.
#pragma once

#include "engine/Vector2.h"

#include <string>

namespace engine {
class Params;
}

struct PathLengthMeterLevel {
    PathLengthMeterLevel() = default;
    // Reads "image", "extradecaymult" and "position" with their defaults.
    explicit PathLengthMeterLevel(const engine::Params& attributes);

    std::string image;
    float extraDecayMult = 1.0f;
    engine::Vector2<float> position{0.0f, 0.0f};
};
