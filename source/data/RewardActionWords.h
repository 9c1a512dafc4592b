// The one table of the type words a cell reward's actions are named by, each
// with the slot of the maker that makes its action. The start-up check reads
// the words; the reward's timeline makes its actions through the makers,
// which the rewards library fills from its registration. The data layer only
// knows the actions as engine objects.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"

#include <array>
#include <functional>
#include <string>

class CellRewardActionClass;

class RewardActionWords {
public:
    // Makes the action of an entry: a new object with count 0.
    using Maker = std::function<engine::Object*(const CellRewardActionClass& entry)>;

    // The words, compared exactly.
    static constexpr std::array<const char*, 5> kWords = {"popcoin", "lightning", "frenzylightning", "star", "time"};

    static bool isWord(const std::string& word);
    // Puts the maker in the word's slot (an empty one empties it) and returns
    // what the slot held; a word outside the table is a fatal error.
    static Maker fill(const std::string& word, Maker maker);
    // A fatal error naming the first word whose slot is empty and the
    // registration that should have filled it: run at the end of that
    // registration, so that a word added to the table without its maker
    // stops the game's start, not its first pay-out.
    static void requireEveryMaker(const char* registration);
    // The entry's action, made by the maker of its "action" word; null for a
    // word outside the table or an empty slot.
    static RefPtr<engine::Object> make(const CellRewardActionClass& entry);
};
