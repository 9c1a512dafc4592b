#include "source/game/board/BoardFactories.h"

#include "source/data/FactorySlot.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/PathIDPool.h"

void registerBoardFactories()
{
    FactorySlot<GameboardClass>::fill(
        [](GameboardClass* boardClass, void*) -> AbstractClassInstance* { return new Gameboard(boardClass); });
    FactorySlot<CellSpawningPoolClass>::fill([](CellSpawningPoolClass* poolClass, void*) -> AbstractClassInstance* {
        return new CellSpawningPool(poolClass);
    });
    FactorySlot<PathIDPoolClass>::fill(
        [](PathIDPoolClass* poolClass, void*) -> AbstractClassInstance* { return new PathIDPool(poolClass); });
}
