// What one run of the game player does: the game it plays (story or hero),
// the player's seed, where the game and its store live, how it plays, and,
// for the interruption runs, where it stops to be killed and what a resumed
// game must show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace player {

struct RunOptions {
    // The store key of the game's data ("vendorname" \ "gamekey").
    static constexpr const char* kGameKey = "Glimmerock\\Game";

    enum class Mode { Story, Hero };
    enum class Style { Greedy, Random };

    // What the store held when the game was killed: a resumed game shows it.
    // A game killed before its first continue point (the end of its first
    // level) is not offered: the fresh process starts a new game, which
    // shows what the store held then, the values of a new game.
    struct Resumed {
        int score = 0;
        int continues = 0;
        int stars = 0;
        std::string chapter;
        bool offered = true;
    };

    Mode mode = Mode::Story;
    Style style = Style::Greedy;
    uint32_t seed = 1;
    std::string home;
    std::string dataDir;
    std::string archiveDir;  // when set, the game runs beside its archive
    std::string playerName = "Ann";
    // The store already holds the player, with hero mode unlocked.
    bool heroPlayerInStore = false;

    // Interruptions: stop (and wait to be killed) at the given frame of the
    // given level, counted from the level's first state; the marker file is
    // written then.
    std::string killLevel;
    int killFrame = -1;
    std::string killMarker;
    // Continue the saved game and check what it shows.
    std::optional<Resumed> resumed;
    // Stop once the resumed game was checked (no kill point after it).
    bool stopAfterResume = false;

    // The longest run, in minutes of game time.
    int gameMinutes = 90;
    // Frames are drawn every drawEvery-th frame and on each frame after a
    // state change (1: every frame).
    int drawEvery = 1;
    // Frames go on at 1/60 s of wall time while a dataset load works, as in
    // the game, instead of waiting for it (the run is then not the same twice).
    bool paced = false;
};

} // namespace player
