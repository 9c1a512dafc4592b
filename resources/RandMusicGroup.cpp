#include "resources/RandMusicGroup.h"

namespace {

// Picks after the first one while the pick repeats the last one.
constexpr int kRepickLimit = 10;

} // namespace

std::string RandMusicGroup::pickTrack()
{
    std::string pick = tracks.pick();
    if (tracks.size() != 1) {
        for (int i = 0; i < kRepickLimit && pick == lastPick; ++i)
            pick = tracks.pick();
    }
    lastPick = pick;
    return pick;
}
