#include "source/game/cells/kinds/CNormalCell.h"

#include "source/data/CellClass.h"
#include "source/tools/VornhelmDebugManager.h"

CNormalCell::CNormalCell(CellClass* cellClass)
    : CPathedCell(cellClass), spawnSicknessTurns_(cellClass->attributes.getInt("spawnsicknessturns", 0))
{
}

bool CNormalCell::passSpawnSickness()
{
    const int old = spawnSicknessTurns_;
    spawnSicknessTurns_ = old - 1;
    return old < 1;
}

void CNormalCell::setPath(const PathID& id, const std::string& pathClass)
{
    if (dataClass->canHostPaths)
        createPath(id, pathClass);
}

bool CNormalCell::isDebugTrigger(bool rightButton)
{
    const VornhelmDebugManager* debug = getVornhelmDebugManager();
    return !rightButton && debug && debug->ctrlDown && debug->debugActionsAllowed;
}
