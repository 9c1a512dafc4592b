/*
 * Registers a factory that builds a GameStats from the data class, casting the untyped key to a
 * persist key.
 */
#include "source/game/stats/StatsFactories.h"

#include "engine/PersistKey.h"
#include "source/data/FactorySlot.h"
#include "source/data/GameStatsClass.h"
#include "source/game/stats/GameStats.h"

void registerStatsFactories()
{
    FactorySlot<GameStatsClass>::fill([](GameStatsClass* statsClass, void* key) -> AbstractClassInstance* {
        return new GameStats(statsClass, static_cast<engine::PersistKey*>(key));
    });
}
