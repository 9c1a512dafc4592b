// One action on a cell reward's timeline: its type word ("popcoin",
// "lightning", "frenzylightning", "star", "time") and every attribute of its
// "action" element, which the runtime action reads its settings from.
#pragma once

#include "engine/Object.h"
#include "engine/Params.h"

#include <algorithm>
#include <array>
#include <string>

class CellRewardActionClass : public engine::Object {
public:
    // The type words the game makes actions of (compared exactly); the
    // start-up check refuses any other before play meets it.
    static constexpr std::array<const char*, 5> kTypeWords = {"popcoin", "lightning", "frenzylightning", "star",
                                                              "time"};

    ~CellRewardActionClass() override = default;

    static bool isTypeWord(const std::string& word)
    {
        return std::any_of(kTypeWords.begin(), kTypeWords.end(), [&](const char* known) { return word == known; });
    }

    std::string action;
    engine::Params params;
};
