// The data class of the path-length meter ("pathlengthmeterclass"), the HUD
// meter that completed path length fills tier by tier: its look, pulse and
// points, and its tiers, each with the endpoint cell class that new endpoints
// spawn as while it is current. createInstance makes the PathLengthMeter.
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/PathLengthMeterTier.h"

#include <string>
#include <vector>

namespace engine {
class Params;
}

class PathLengthMeterClass : public engine::Object, public IBaseDataClass {
public:
    ~PathLengthMeterClass() override = default;

    // A new PathLengthMeter through the factory slot (count 0), or null.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // The element's attributes, in order, each with its fixed default.
    void readAttributes(const engine::Params& attributes);

    float pointsPerOverflow = 10.0f;
    std::string bgImage;
    float pulseSize = 1.0f;
    // The pulse moves back toward 1 at (1 - pulse) x this factor per second,
    // never slower than pulseMinDecay and never past 1. "pulsesize" sets it
    // too; 5 when the element does not write "pulsesize".
    float pulseReturnFactor = 5.0f;
    float pulseMinDecay = 0.5f;
    engine::Vector2<float> scoreAttachOffset{100.0f, 30.0f};
    std::string midasMaxEvent;
    // Fill added per second for each singing siren.
    float sirenSongMult = 5.0f;
    std::vector<PathLengthMeterTier> tiers;
};
