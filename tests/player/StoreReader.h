// Reads a saved game out of the store, through the store's own code: the
// progress of a mode's current game (score, continues, stars, chapter) and
// the level its chapter record stands on. Keys are opened by their full
// path, so that reading creates nothing.
#pragma once

#include <string>
#include <vector>

namespace player {

class StoreReader {
public:
    struct SavedGame {
        bool present = false;
        int score = 0;
        int continues = 0;
        int stars = 0;
        std::string chapter;
        std::string chapterKey;
        std::string currentLevel;  // the chapter record's level ("" without one)
        bool continuing = false;   // the mode offers to continue it
        bool heroModeUnlocked = false;
    };

    // "<game key>\users\<player>": the player's key (the name encoded).
    static std::string playerPath(const std::string& gameKey, const std::string& player);
    // The saved game of the mode ("storymode", "heromode") in the store that
    // the process has open.
    static SavedGame read(const std::string& gameKey, const std::string& player, const std::string& modeId);
    // The same from the store below a home folder that no game has open.
    static SavedGame readFromHome(const std::string& home, const std::string& gameKey, const std::string& player,
                                  const std::string& modeId);
    // The scores the player holds in the untimed (or timed) high-score table.
    static std::vector<int> highScoresOf(const std::string& gameKey, const std::string& player, bool untimed);
};

} // namespace player
