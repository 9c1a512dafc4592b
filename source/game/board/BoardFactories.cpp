#include "source/game/board/BoardFactories.h"

#include "source/data/FactorySlot.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/PathIDPool.h"
#include "source/game/board/PathLengthMeter.h"

void registerBoardFactories()
{
    FactorySlot<GameboardClass>::fill(
        [](GameboardClass* boardClass, void*) -> AbstractClassInstance* { return new Gameboard(boardClass); });
    FactorySlot<CellSpawningPoolClass>::fill([](CellSpawningPoolClass* poolClass, void*) -> AbstractClassInstance* {
        return new CellSpawningPool(poolClass);
    });
    FactorySlot<PathIDPoolClass>::fill(
        [](PathIDPoolClass* poolClass, void*) -> AbstractClassInstance* { return new PathIDPool(poolClass); });
    FactorySlot<PathLengthMeterClass>::fill([](PathLengthMeterClass* meterClass, void*) -> AbstractClassInstance* {
        return new PathLengthMeter(meterClass);
    });
}
