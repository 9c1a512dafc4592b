/*
 * Keeps a score table in entries_, where scores run from highest down and each score has names in
 * row order, and mirrors it in a persist key. The key holds the values "new", "count", "score:N"
 * and "user:N". The constructor seeds the table from settings on first use or loads it, then saves
 * and fills the layout. addScore inserts a name, trims, fills with that row highlighted, drops the
 * highlight and saves. trim enforces the row count everywhere the table changes.
 */
#include "ui/ScoreTableScreen.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/PersistTransaction.h"
#include "engine/StringUtil.h"
#include "resources/IEffectHost.h"
#include "ui/TextItem.h"

#include <algorithm>
#include <set>

namespace {

const char* const kNewValue = "new";
const char* const kCountValue = "count";
const char* const kScorePrefix = "score:";
const char* const kUserPrefix = "user:";

// rowValue("score:", 3) gives "score:3".
std::string rowValue(const char* prefix, std::size_t row)
{
    return prefix + std::to_string(row);
}

// The row number of a "score:%u" or "user:%u" value name, or -1.
long rowOfValueName(const std::string& name)
{
    for (const char* prefix : {kScorePrefix, kUserPrefix}) {
        const std::string p = prefix;
        // The name must be longer than the prefix, so "score:" alone gives -1. At most 9 digits
        // keeps stol within range: "user:12" gives 12 and "user:1x" gives -1.
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) {
            const std::string digits = name.substr(p.size());
            if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return -1;
            return std::stol(digits);
        }
    }
    return -1;
}

} // namespace

ScoreTableScreen::ScoreTableScreen(const ScoreTableSettings* settings, engine::PersistKey* key)
    : settings_(settings), tableKey_(key)
{
    IEffectHost* host = getEffectHost();
    loadLayout(settings_->layout, host ? host->getTheme() : nullptr);
    for (const std::string& name : settings_->hideComponents)
        hideElement(name);
    if (!tableKey_)
        engine::fatalError("NO PERSIST FOR HIGHSCORES!");

    // A key without "new" reads as 1, so a fresh key takes the settings' table; save then writes
    // 0.
    if (static_cast<int32_t>(tableKey_->getInt(kNewValue, 1)) != 0) {
        // The settings keep equal scores with the entry written last first,
        // the row order of the table.
        for (const auto& [score, names] : settings_->defaultEntries)
            entries_[score] = names;
        trim();
    } else {
        load();
    }
    save();
    fillTable();
}

ScoreTableScreen::~ScoreTableScreen()
{
    entries_.clear();
}

int ScoreTableScreen::getMaxEntries() const
{
    // A negative row count is treated as 0.
    return std::max(settings_->maxEntries, 0);
}

std::vector<ScoreTableScreen::Row> ScoreTableScreen::getRows() const
{
    std::vector<Row> rows;
    for (const auto& [score, names] : entries_)
        for (const std::string& name : names)
            rows.push_back({score, name});
    return rows;
}

void ScoreTableScreen::load()
{
    entries_.clear();
    newEntry_.reset();
    const int maxEntries = getMaxEntries();
    // A count from a damaged or foreign store is only trusted within the
    // table's size.
    const int stored = static_cast<int32_t>(tableKey_->getInt(kCountValue, static_cast<uint32_t>(maxEntries)));
    // A missing count reads as the table size. A stored 50 with 10 rows becomes 10, and a negative
    // count becomes 0.
    const int count = std::clamp(stored, 0, maxEntries);

    std::vector<std::string> names;
    tableKey_->getValueNames(names);
    std::set<std::string> present;
    for (const std::string& name : names)
        present.insert(toLowerCopy(name));

    for (int row = 0; row < count; ++row) {
        const std::string scoreName = rowValue(kScorePrefix, static_cast<std::size_t>(row));
        const std::string userName = rowValue(kUserPrefix, static_cast<std::size_t>(row));
        // A row the table never wrote is no entry.
        if (!present.count(scoreName) && !present.count(userName))
            continue;
        const int score = static_cast<int32_t>(tableKey_->getInt(scoreName, 0));
        // Stored rows come back in their stored order.
        entries_[score].push_back(tableKey_->getString(userName, ""));
    }
    trim();
}

bool ScoreTableScreen::save()
{
    // Returning before commit leaves the transaction uncommitted.
    engine::PersistTransaction transaction(tableKey_.get());
    const int maxEntries = getMaxEntries();
    bool ok = tableKey_->setInt(kNewValue, 0);
    // Each write runs before && ok, so every write is attempted even after one fails.
    ok = tableKey_->setInt(kCountValue, static_cast<uint32_t>(maxEntries)) && ok;
    std::size_t row = 0;
    for (const Row& entry : getRows()) {
        // Afterwards, row holds the number of rows written.
        if (row >= static_cast<std::size_t>(maxEntries))
            break;
        ok = tableKey_->setInt(rowValue(kScorePrefix, row), static_cast<uint32_t>(entry.score)) && ok;
        ok = tableKey_->setString(rowValue(kUserPrefix, row), entry.name) && ok;
        ++row;
    }
    // Rows of an earlier, longer table would come back as entries.
    std::vector<std::string> names;
    tableKey_->getValueNames(names);
    for (const std::string& name : names) {
        const long stale = rowOfValueName(toLowerCopy(name));
        // When a 10-row table is saved as 8 rows, score:8, score:9, user:8 and user:9 are deleted.
        if (stale >= 0 && static_cast<std::size_t>(stale) >= row)
            ok = tableKey_->deleteValue(name) && ok;
    }
    tableKey_->seal();
    if (!ok) {
        engine::getEngine()->debugPrint("HIGH SCORES \"%s\" COULD NOT BE SAVED; THE STORED TABLE IS KEPT\n",
                                        tableKey_->getName().c_str());
        return false;
    }
    return transaction.commit();
}

void ScoreTableScreen::trim()
{
    const std::size_t maxEntries = static_cast<std::size_t>(getMaxEntries());
    std::size_t row = 0;
    for (auto group = entries_.begin(); group != entries_.end();) {
        std::deque<std::string>& names = group->second;
        std::size_t index = 0;
        // row counts entries across all groups. An erased name is replaced by the next one at the
        // same index, so index only moves on when nothing was erased. With 3 rows kept, {100: a,
        // b; 90: c, d} keeps a, b and c.
        while (index < names.size()) {
            if (row >= maxEntries) {
                if (newEntry_ && newEntry_->score == group->first && newEntry_->index == index)
                    newEntry_.reset();
                names.erase(names.begin() + static_cast<std::ptrdiff_t>(index));
            } else {
                ++index;
            }
            ++row;
        }
        group = names.empty() ? entries_.erase(group) : std::next(group);
    }
    // The highlight pointed past what was kept.
    if (newEntry_) {
        auto group = entries_.find(newEntry_->score);
        if (group == entries_.end() || newEntry_->index >= group->second.size())
            newEntry_.reset();
    }
}

std::optional<int> ScoreTableScreen::getLowestKeptScore()
{
    // Trims first so that the answer reflects only the kept rows.
    trim();
    if (entries_.empty())
        return std::nullopt;
    // The map is ordered by greater<int>, so the last key is the lowest score.
    return entries_.rbegin()->first;
}

bool ScoreTableScreen::isHighScore(int score)
{
    const std::optional<int> lowest = getLowestKeptScore();
    if (!lowest)
        return getMaxEntries() > 0;
    // A tie enters the table. It goes in front of the older equal score, which then falls out of a
    // full table.
    return score >= *lowest;
}

void ScoreTableScreen::addScore(int score, const std::string& name)
{
    entries_[score].push_front(name);
    // push_front puts the new name at index 0 of its score.
    newEntry_ = Position{score, 0};
    trim();
    fillTable();
    // The highlight lasts only for this fill, so later fills show none.
    newEntry_.reset();
    save();
}

void ScoreTableScreen::fillTable()
{
    const int maxEntries = getMaxEntries();
    int row = 0;
    for (const auto& [score, names] : entries_) {
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (row >= maxEntries)
                return;
            // Layout rows are numbered from 1. A row is counted before its items are looked up, so
            // a missing row still uses up its number.
            ++row;
            TextItem* nameItem = findTextItem("name" + std::to_string(row));
            TextItem* scoreItem = findTextItem("score" + std::to_string(row));
            if (!nameItem || !scoreItem) {
                // Warns once per screen, not once per row.
                if (!warnedMissingRow_) {
                    warnedMissingRow_ = true;
                    engine::getEngine()->debugPrint(
                        "HIGH SCORE LAYOUT \"%s\" HAS NO \"name%d\" OR \"score%d\"; SUCH ROWS ARE NOT SHOWN\n",
                        getName().c_str(), row, row);
                }
                continue;
            }
            nameItem->setString(names[index]);
            scoreItem->setNumber(score, "");
            if (engine::Component* highlight = findComponent("rowhilight" + std::to_string(row))) {
                const bool isNew = newEntry_ && newEntry_->score == score && newEntry_->index == index;
                // The new entry's highlight gets the opposite mask setting from every other row's.
                if (isNew)
                    highlight->clearMaskFlags(FLAG_VISIBLE);
                else
                    highlight->setMaskFlags(FLAG_VISIBLE);
            }
        }
    }
}
