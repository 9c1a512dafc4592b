// A screen showing a table of the best scores with the players' names: it
// highlights the entry just added and keeps the table in its persisted key,
// so the table survives restarts (and a crash in the middle of a save, which
// runs as one store transaction). The application owns one for timed and one
// for untimed games.
#pragma once

#include "source/data/HighScoreScreenClass.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "ui/GenericScreen.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class HighScoreScreen : public GenericScreen, public VornhelmPersistedClassInstance<HighScoreScreenClass> {
public:
    static constexpr int kPersistRoot = kPersistRootApp;

    // Score (highest first) -> the names holding it, in row order.
    using EntryMap = std::map<int, std::deque<std::string>, std::greater<int>>;
    struct Row {
        int score;
        std::string name;
    };

    // Loads the class's layout with the application's theme, hides the
    // class's hidden components, and reads the table from the key (the
    // class's default table the first time), saving it at once. Without a
    // key: fatal "NO PERSIST FOR HIGHSCORES!".
    HighScoreScreen(HighScoreScreenClass* dataClass, engine::PersistKey* key);
    ~HighScoreScreen() override;

    // Adds the name at the front of its score (before older equal scores),
    // highlights it when it stays in the table, and saves.
    void addScore(int score, const std::string& name);
    // Whether the score would enter the table: at least the lowest kept
    // score; any score enters an empty table that keeps rows.
    bool isHighScore(int score);
    // The lowest score the table keeps (after trimming), none when empty.
    std::optional<int> getLowestKeptScore();

    // Reads the stored rows in their stored order and trims.
    void load();
    // Writes every kept row, drops rows left over from a longer table and
    // seals, all in one store transaction; false (the stored table kept
    // whole) when the store fails.
    bool save();
    // Drops every entry beyond the class's row count.
    void trim();
    // Shows the kept rows in the layout's "name%d", "score%d" and
    // "rowhilight%d" items.
    void fillTable();

    const EntryMap& getEntries() const { return entries_; }
    // The kept entries in row order.
    std::vector<Row> getRows() const;
    int getMaxEntries() const;

private:
    struct Position {
        int score = 0;
        std::size_t index = 0;
    };

    EntryMap entries_;
    std::optional<Position> newEntry_;
    bool warnedMissingRow_ = false;
};
