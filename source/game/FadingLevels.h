// The levels fading out after their end. A level adds itself when it starts
// to destroy itself and takes itself off when its fade is done; the
// application ends the fades still running when it shuts down, so that no
// level outlives the game it belonged to.
#pragma once

#include <cstddef>

class IFadingLevel;

class FadingLevels {
public:
    static void add(IFadingLevel* level);
    // Takes the level off (nothing when it is not there).
    static void remove(IFadingLevel* level);
    static bool holds(const IFadingLevel* level);
    static std::size_t count();
    // Ends every fade still running, the latest first.
    static void endAll();
};
