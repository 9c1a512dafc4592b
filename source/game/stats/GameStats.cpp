/*
 * Keeps a map of named statistics built from the data class and mirrors their values to the
 * persist key as thousandths. load rebuilds every statistic from the data before laying the stored
 * values over them. save converts each value through toThousandths and writes the whole map inside
 * a transaction, sealing the key before the commit.
 */
#include "source/game/stats/GameStats.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/PersistKey.h"
#include "engine/PersistTransaction.h"

#include <cmath>
#include <limits>

GameStats::GameStats(GameStatsClass* statsClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<GameStatsClass>(key, statsClass)
{
    load();
    // Saving straight after loading brings the store in line with the data's current set, without
    // names the data no longer defines.
    save();
}

GameStats::~GameStats() = default;

void GameStats::updateStat(const std::string& name, float sample)
{
    if (name.empty())
        return;
    find(name).combine(sample);
}

float GameStats::getStat(const std::string& name)
{
    return find(name).getValue();
}

GameStat& GameStats::find(const std::string& name)
{
    auto it = stats_.find(name);
    if (it == stats_.end())
        engine::fatalError("ERROR REQUESTED INVALID GAME STAT %s", name.c_str());
    return *it->second;
}

void GameStats::load()
{
    stats_.clear();
    if (dataClass)
        for (const auto& [name, rule] : dataClass->statTypes)
            stats_[name] = new GameStat(rule);
    engine::PersistKey* key = getPersistKey();
    std::map<std::string, int> stored;
    // With no key or no stored map, every statistic keeps its rule's start value.
    if (!key || !key->getIntMap(kValueMap, stored))
        return;
    for (const auto& [name, thousandths] : stored) {
        auto it = stats_.find(name);
        // A statistic the data no longer defines has nothing to take it.
        if (it != stats_.end())
            it->second->setValue(static_cast<float>(thousandths * 0.001));
    }
}

void GameStats::save()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return;
    std::map<std::string, int> values;
    for (const auto& [name, stat] : stats_)
        values[name] = toThousandths(name, stat->getValue());
    engine::PersistTransaction transaction(key);
    key->setIntMap(kValueMap, values);
    key->seal();
    transaction.commit();
}

int GameStats::toThousandths(const std::string& name, float value)
{
    const double scaled = static_cast<double>(value) * 1000.0;
    constexpr double kHighest = std::numeric_limits<int>::max();
    constexpr double kLowest = std::numeric_limits<int>::min();
    // For example, 2.5 scales to 2500 and stays 2500, while -0.0019 scales to about -1.9 and
    // truncates to 0.
    if (scaled >= kLowest && scaled <= kHighest)
        return static_cast<int>(std::trunc(scaled));
    // insert reports true only the first time a name saturates, so each name is logged once per
    // instance.
    if (saturatedNames_.insert(name).second)
        engine::getEngine()->debugPrint("GAME STAT \"%s\" IS OUT OF THE STORED RANGE; KEPT AT ITS LIMIT\n",
                                        name.c_str());
    // NaN fails both range comparisons, so it reaches this point and is stored as 0.
    if (std::isnan(scaled))
        return 0;
    return scaled > 0.0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
