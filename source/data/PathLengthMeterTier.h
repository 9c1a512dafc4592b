// One tier of the path-length meter (a "tier" element): the endpoint cell
// class spawned while it is current, its sounds, effects, bonus, decay and
// tooltip, and its ranks.
#pragma once

#include "engine/Vector2.h"
#include "source/data/PathLengthMeterLevel.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Params;
}

struct PathLengthMeterTier {
    using Range = std::pair<float, float>;

    PathLengthMeterTier() = default;
    // Reads the keys in order with their defaults; the decay sounds and
    // pitch ranges fall back to the "dingsound" and "pitchrange" just read.
    // No ranks yet.
    explicit PathLengthMeterTier(const engine::Params& attributes);

    std::string spawnClass;  // endpoint cell class while the tier is current
    std::string dingSound;
    Range pitchRange{1.0f, 1.0f};
    int bonusPoints = 10;
    std::string completeSound;
    std::string completeFx;
    std::string spawnSound;
    float decay = 0.0f;
    std::string decaySound;
    std::string sirenDecaySound;
    Range decayPitchRange{1.0f, 1.0f};
    Range sirenDecayPitchRange{1.0f, 1.0f};
    float decayGraceTime = 0.25f;  // seconds before decay begins
    std::string scoreEvent = "scorebonuslorise";
    std::string midasEvent;
    std::string tooltip;
    engine::Vector2<float> tooltipOffs{0.0f, 0.0f};
    float tierPauseTime = 0.0f;
    std::vector<PathLengthMeterLevel> levels;
};
