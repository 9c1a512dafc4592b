// The data class of a set of game statistics (the "gamestats" element): the
// name of each statistic and how booked values combine into it. The game
// manager keeps one set for the whole game and one per chapter; the
// statistics are persisted with the game, so createInstance hands the key on.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/StatType.h"

#include <map>
#include <string>

namespace engine {
class Params;
}

class GameStatsClass : public engine::Object, public IBaseDataClass {
public:
    GameStatsClass() = default;
    ~GameStatsClass() override = default;

    // The statistics (count 0) bound to this class, keeping the key they
    // were given; null when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance(void* argument) override;

    // A "stat": the statistic of the trimmed "name" gets the type of
    // "type" (parseStatType: a missing or unknown type stops the load); a
    // nameless one is skipped.
    void parseStat(const engine::Params& attributes);

    std::map<std::string, StatType> statTypes;
};
