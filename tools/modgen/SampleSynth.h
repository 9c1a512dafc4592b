// Makes the 8-bit signed sample data of a module's instruments: single
// cycles of simple waves (looped by the player) and short drum hits.
#pragma once

#include "tools/modgen/ModSong.h"

namespace modgen {

class SampleSynth {
public:
    // Fills def.data (def.length bytes) from def.wave, def.cycle and def.length;
    // returns false for an unknown wave.
    static bool make(ModSampleDef& def);
};

} // namespace modgen
