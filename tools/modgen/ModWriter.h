// Writes a ModSong as a four-channel ProTracker module ("M.K.").
#pragma once

#include "tools/modgen/ModSong.h"

#include <cstdint>
#include <vector>

namespace modgen {

class ModWriter {
public:
    // The module file's bytes. Speed and tempo go into row 0 of the first
    // pattern played, as F effects on channels that have no effect there;
    // throws ModError when no such channels are free.
    static std::vector<uint8_t> write(const ModSong& song);
};

} // namespace modgen
