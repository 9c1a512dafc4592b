/*
 * Connects each board data class to the code that builds its runtime object by filling that
 * class's FactorySlot with a function of the class and an unused void pointer. The path slot
 * chooses the concrete path from the class's type word. Every other slot always builds one fixed
 * type from its class.
 */
#include "source/game/board/BoardFactories.h"

#include "source/data/FactorySlot.h"
#include "source/data/PathClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/game/board/CComboPath.h"
#include "source/game/board/CEnergizingPath.h"
#include "source/game/board/CNormalPath.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/PathIDPool.h"
#include "source/game/board/PathLengthMeter.h"
#include "source/game/board/UnlockProcessor.h"

namespace {

// The segment of the path class's kind; the "type" word is matched exactly.
AbstractClassInstance* makePath(PathClass* pathClass, void*)
{
    const std::string& type = pathClass->type;
    if (type == "normal")
        return new CNormalPath(pathClass);
    if (type == "energizer")
        return new CEnergizingPath(pathClass);
    if (type == "combo")
        return new CComboPath(pathClass);
    // Any other word yields null, including a different case such as "Normal".
    return nullptr;
}

} // namespace

void registerBoardFactories()
{
    // makePath goes in as a plain function. The capture-less lambdas below fill their slots the
    // same way.
    FactorySlot<PathClass>::fill(&makePath);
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
    FactorySlot<UnlockProcessorClass>::fill(
        [](UnlockProcessorClass* processorClass, void*) -> AbstractClassInstance* {
            return new UnlockProcessor(processorClass);
        });
}
