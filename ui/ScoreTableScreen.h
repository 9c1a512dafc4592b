// A screen showing a table of the best scores with the players' names: it
// highlights the entry just added and keeps the table in a store key, so the
// table survives restarts (and a crash in the middle of a save, which runs as
// one store transaction). It reads its layout, row count and first entries
// from settings that outlive it; the game's high-score tables are built on it.
#pragma once

#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "ui/GenericScreen.h"
#include "ui/ScoreTableSettings.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ScoreTableScreen : public GenericScreen {
public:
    // Score (highest first) -> the names holding it, in row order.
    using EntryMap = std::map<int, std::deque<std::string>, std::greater<int>>;
    struct Row {
        int score;
        std::string name;
    };

    // Loads the settings' layout with the application's theme, hides their
    // hidden components, and reads the table from the key (the settings'
    // default table the first time), saving it at once. Without a key: fatal
    // "NO PERSIST FOR HIGHSCORES!". The settings are not owned.
    ScoreTableScreen(const ScoreTableSettings* settings, engine::PersistKey* key);
    ~ScoreTableScreen() override;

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
    // Drops every entry beyond the settings' row count.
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

    const ScoreTableSettings* settings_;  // not owned
    RefPtr<engine::PersistKey> tableKey_;
    EntryMap entries_;
    std::optional<Position> newEntry_;
    bool warnedMissingRow_ = false;
};
