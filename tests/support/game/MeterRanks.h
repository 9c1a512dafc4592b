// A path-length meter class that counts the level's advances: one tier of
// many ranks, so that the ranks a meter has lit are the advances it was given
// (as long as it does not drain: it only drains while it runs).
#pragma once

#include "source/data/PathLengthMeterClass.h"
#include "source/game/board/PathLengthMeter.h"

namespace testsupport {

class MeterRanks {
public:
    static constexpr int kRanks = 20;

    // Gives the class one tier of kRanks ranks without images.
    static void give(PathLengthMeterClass* meterClass)
    {
        meterClass->tiers.resize(1);
        meterClass->tiers[0].levels.resize(kRanks);
    }
    // The ranks the meter has lit (0 without a meter or tier).
    static int lit(const PathLengthMeter* meter)
    {
        PLMTierInstance* tier = meter ? meter->getCurrentTier() : nullptr;
        return tier ? tier->getRank() + 1 : 0;
    }
};

} // namespace testsupport
