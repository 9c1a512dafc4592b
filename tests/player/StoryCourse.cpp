/*
 * Builds the level list a story must play from the loaded data and checks the levels concluded
 * during play against it. fromData resolves the mode class to its default difficulty's game class,
 * then each chapter that game class lists. The constructor and every bonusRoundPlayed call rerun
 * walk, which rebuilds expected_ from the campaign and the round outcomes so far; levelWon only
 * records. concluded_ and concludedRounds_ grow together, one entry per concluded level, and
 * verifyEnd names the first place where concluded_ and expected_ part.
 */
#include "tests/player/StoryCourse.h"

#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameModeClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"

#include <algorithm>

namespace player {

namespace {

// Marks a bonus slot in a chapter's level list, and in expected_ stands for a slot whose level is
// not yet known.
constexpr const char* kBonusSlot = "__bonus";

std::string listText(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "(none)" : text;
}

// The item of class T under the name in the set's chain, without a report
// when it is missing.
template <class T>
T* itemIn(DataSet& set, const std::string& name)
{
    // Null when the chain has no item under that key or the item is of another class.
    return dynamic_cast<T*>(set.findItem(dataItemKey<T>(name)));
}

} // namespace

// why is set only on failure, and the first missing item (mode, game class or any chapter) ends
// the build.
std::optional<StoryCourse::Campaign> StoryCourse::fromData(const std::string& modeClass, std::string& why)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    if (!top) {
        why = "no data is loaded";
        return std::nullopt;
    }
    const GameModeClass* mode = itemIn<GameModeClass>(*top, modeClass);
    if (!mode) {
        why = "the data has no game mode \"" + modeClass + "\"";
        return std::nullopt;
    }
    const std::string gameClass = mode->findGameClass(mode->defaultDiffMode);
    const VornhelmGameMgrClass* game = itemIn<VornhelmGameMgrClass>(*top, gameClass);
    if (!game) {
        why = "the data has no game class \"" + gameClass + "\" for the mode \"" + modeClass + "\"";
        return std::nullopt;
    }
    Campaign campaign;
    campaign.bonusLevels = game->bonusLevelProgression;
    for (const std::string& name : game->chapterProgression) {
        const VornhelmChapterClass* chapter = itemIn<VornhelmChapterClass>(*top, name);
        if (!chapter) {
            why = "the data has no chapter \"" + name + "\" of the game class \"" + gameClass + "\"";
            return std::nullopt;
        }
        campaign.chapters.emplace_back(name, chapter->levelProgression);
    }
    return campaign;
}

StoryCourse::StoryCourse(Campaign campaign) : campaign_(std::move(campaign))
{
    walk();
}

// Example: chapters ch1 {a, b, __bonus, c} and ch2 {d, __bonus, e, f} with bonus levels {x, y}.
// With no outcomes, ch1's slot takes x and its round is unplayed, so ch2's slot stands as
// "ch2/__bonus". After a lost round the cursor stays at 0 and ch2's slot takes x again; after a
// won round it moves to 1 and takes y.
void StoryCourse::walk()
{
    expected_.clear();
    std::size_t bonusCursor = 0;
    std::size_t round = 0;
    bool known = true;  // the bonus cursor is known: every round before was played
    for (const auto& [chapter, levels] : campaign_.chapters)
        for (const std::string& entry : levels) {
            if (entry != kBonusSlot) {
                expected_.push_back(chapter + "/" + entry);
                continue;
            }
            // Once an outcome is missing, every later slot is a placeholder, even one the list
            // might turn out not to fill.
            if (!known) {
                expected_.push_back(chapter + "/" + kBonusSlot);
                continue;
            }
            // A slot after the game's last bonus level is passed.
            if (bonusCursor >= campaign_.bonusLevels.size())
                continue;
            // round counts only slots that offered a level, matching the order in which
            // bonusRoundPlayed appends to outcomes_.
            expected_.push_back(chapter + "/" + campaign_.bonusLevels[bonusCursor]);
            // A round won moves the game's bonus cursor on, a round lost leaves it.
            if (round < outcomes_.size())
                bonusCursor += outcomes_[round++] ? 1 : 0;
            else
                known = false;
        }
}

// A normal level does not move the bonus cursor, so expected_ is not rebuilt.
void StoryCourse::levelWon(const std::string& chapter, const std::string& level)
{
    concluded_.push_back(chapter + "/" + level);
    concludedRounds_.push_back(std::nullopt);
}

void StoryCourse::bonusRoundPlayed(const std::string& chapter, const std::string& level, bool won)
{
    concluded_.push_back(chapter + "/" + level);
    concludedRounds_.push_back(won);
    outcomes_.push_back(won);
    // The new outcome can turn the next placeholder into a level or remove a slot, so the walk is
    // run again.
    walk();
}

int StoryCourse::bonusRoundsWon() const
{
    return static_cast<int>(std::count(outcomes_.begin(), outcomes_.end(), true));
}

// concludedRounds_[i] belongs to concluded_[i]; an empty optional marks a normal level, which
// roundsOnly leaves out.
std::string StoryCourse::concludedText(bool roundsOnly) const
{
    std::string text;
    for (std::size_t i = 0; i < concluded_.size(); ++i)
        if (!roundsOnly || concludedRounds_[i])
            text += (text.empty() ? "" : ", ") + concluded_[i] +
                    (concludedRounds_[i] ? (*concludedRounds_[i] ? " won" : " lost") : "");
    return text.empty() ? "(none)" : text;
}

std::string StoryCourse::roundsText() const
{
    return concludedText(true);
}

// same is the length of the common prefix; since the lists differ, at least one of them has an
// entry at index same.
std::optional<std::string> StoryCourse::verifyEnd() const
{
    if (concluded_ == expected_)
        return std::nullopt;
    std::size_t same = 0;
    while (same < concluded_.size() && same < expected_.size() && concluded_[same] == expected_[same])
        ++same;
    std::string first;
    // An entry is a round when its part after '/' is the placeholder or one of the data's bonus
    // levels.
    const auto isRound = [&](const std::string& entry) {
        const std::string level = entry.substr(entry.find('/') + 1);
        return level == kBonusSlot || std::find(campaign_.bonusLevels.begin(), campaign_.bonusLevels.end(), level) !=
                                          campaign_.bonusLevels.end();
    };
    // A round was played where a round was expected, so the message lists the rounds before it
    // that set the cursor; for example ch2/bonus1 played where ch1/bonus1 won gives ch2/bonus2.
    if (same < expected_.size() && same < concluded_.size() && concludedRounds_[same] && isRound(expected_[same])) {
        // A bonus round at the slot, not the one the rounds before it give.
        std::string before;
        for (std::size_t i = 0; i < same; ++i)
            if (concludedRounds_[i])
                before += (before.empty() ? "" : ", ") + concluded_[i] + (*concludedRounds_[i] ? " won" : " lost");
        first = "the bonus round played at the slot after " + std::to_string(same) + " levels as expected was " +
                concluded_[same] + ", the data's bonus levels (" + listText(campaign_.bonusLevels) +
                ") and the rounds before it (" + (before.empty() ? "none" : before) + ") give " + expected_[same];
    } else if (same < expected_.size() && same < concluded_.size())
        first = "the level concluded after " + std::to_string(same) + " as expected was " + concluded_[same] +
                ", the data gives " + expected_[same];
    else if (same < expected_.size())
        first = "the story ended before " + expected_[same];
    else
        first = "the story went on to " + concluded_[same] + " after the data's last level";
    return "the story's levels are not those its data gives: " + first + " (expected: " + listText(expected_) +
           "; concluded: " + concludedText(false) + ")";
}

} // namespace player
