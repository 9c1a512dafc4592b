// A theme's weighted group of music tracks: each track names a music entry
// or another group. A pick avoids repeating the track picked last when the
// group has more than one.
#pragma once

#include "resources/WeightedList.h"

#include <string>

struct RandMusicGroup {
    // Picks a track by weight; with several tracks it picks again (at most
    // ten more times) while the pick equals lastPick. The result becomes
    // lastPick. An empty group gives the empty name.
    std::string pickTrack();

    WeightedList<std::string> tracks;
    std::string lastPick;
};
