// What one run of the game player does: the game it plays (story or hero),
// the player's seed, where the game and its store live, how it plays, and,
// for the interruption runs, where it reports its phases and saves and what
// a resumed game must stand at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace player {

struct RunOptions {
    // The store key of the game's data ("vendorname" \ "gamekey").
    static constexpr const char* kGameKey = "Glimmerock\\Game";

    enum class Mode { Story, Hero };
    // Collector: greedy, and it lets the board stand whenever no special
    // cell is on it, so that the level drops them.
    enum class Style { Greedy, Random, Collector };

    // What the store file held when the game was killed: a resumed game
    // stands at it. A game killed before its first continue point (the end
    // of its first level) is not offered: the fresh process starts a new
    // game, which stands at the first level of the first chapter with a new
    // game's score, continues and stars.
    struct Resumed {
        int score = 0;
        int continues = 0;
        int stars = 0;
        std::string chapter;
        std::string level;  // the chapter record's level; "" for none (the chapter's first)
        bool offered = true;
    };

    Mode mode = Mode::Story;
    Style style = Style::Greedy;
    uint32_t seed = 1;
    std::string home;
    std::string dataDir;
    std::string archiveDir;  // when set, the game runs beside its archive
    std::string playerName = "Ann";

    // Interruptions: the file the game reports its phases and saves to as it
    // runs (SaveReports), and how long each save's report window stays open
    // before and after its commit.
    std::string reportFile;
    int holdSavesMs = 0;
    // The story, then (on the title it ends on) a hero game until its first
    // level has ended.
    bool heroAfterStory = false;
    // A greedy hero game ends once this level of the second chapter has
    // ended (won or lost); empty: once the first level it played there has.
    std::string heroUntilLevel;
    // The story's first bonus round, else played with care, is lost on
    // purpose: the player lets every gem go, so that the round comes back at
    // the next slot (a run that must lose a round).
    bool loseFirstRound = false;
    // Continue the saved game and check what it stands at.
    std::optional<Resumed> resumed;
    // Stop once the resumed game was checked.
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
