// Reads a saved game out of the store file through a read-only SQLite
// connection of its own (StoreFile), never through the game's store, whose
// connection would answer with writes that never reached the file: the
// progress of a mode's current game (score, continues, stars, chapter), the
// level its chapter record stands on, and whether the mode offers it.
#pragma once

#include "tests/player/StoreTree.h"

#include <optional>
#include <string>
#include <utility>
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
        std::string unreadable;  // why the store could not be read ("" when it was)

        // The same game progress: every field above but the player's unlock
        // (and the reading's error).
        bool sameProgress(const SavedGame& other) const;
        // One line of "name=value" words (blanks and '%' escaped), and back.
        std::string toText() const;
        static std::optional<SavedGame> fromText(const std::string& text);
    };

    // "<game key>\users\<player>": the player's key (the name encoded).
    static std::string playerPath(const std::string& gameKey, const std::string& player);
    // The saved game of the mode ("storymode", "heromode") in the file of the
    // store that the process uses.
    static SavedGame read(const std::string& gameKey, const std::string& player, const std::string& modeId);
    // The same from the store file below a home folder.
    static SavedGame readFromHome(const std::string& home, const std::string& gameKey, const std::string& player,
                                  const std::string& modeId);
    // The same from any key tree.
    static SavedGame readFrom(StoreTree& tree, const std::string& gameKey, const std::string& player,
                              const std::string& modeId);
    // A high-score table as the store file holds it: the rows it keeps at
    // most and its rows (score, player).
    struct HighScores {
        int kept = 0;
        std::vector<std::pair<int, std::string>> rows;

        // Whether the table takes the score, as the game decides: a table
        // without rows takes any when it keeps rows at all; else a score
        // that reaches its lowest row's.
        bool takes(int score) const;
        // "its lowest row 1000 of 10", "no row of 10".
        std::string text() const;
    };
    // The untimed (or timed) high-score table.
    static HighScores highScores(const std::string& gameKey, bool untimed);
    // The scores the player holds in the untimed (or timed) high-score table.
    static std::vector<int> highScoresOf(const std::string& gameKey, const std::string& player, bool untimed);
};

} // namespace player
