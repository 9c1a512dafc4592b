/*
 * Builds the ordinary cell from its class attributes and gives the creature kinds their shared
 * helpers: counting down spawn sickness, passing a path on only to classes that host paths,
 * spotting the debug click and finding a scene layer.
 */
#include "source/game/cells/kinds/CNormalCell.h"

#include "engine/Container.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"

CNormalCell::CNormalCell(CellClass* cellClass)
    : CPathedCell(cellClass), spawnSicknessTurns_(cellClass->attributes.getInt("spawnsicknessturns", 0))
{
}

bool CNormalCell::passSpawnSickness()
{
    // Returns the count from before the decrement. With 2 turns the calls return false, false,
    // then true, and the count keeps falling below zero, so every later turn also returns true.
    const int old = spawnSicknessTurns_;
    spawnSicknessTurns_ = old - 1;
    return old < 1;
}

void CNormalCell::setPath(const PathID& id, const std::string& pathClass)
{
    if (dataClass->canHostPaths)
        createPath(id, pathClass);
}

bool CNormalCell::isCreatureDebugClick(bool rightButton)
{
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    // A right click never counts, and without a debug manager there is no debug click.
    return !rightButton && debug && debug->ctrlDown && debug->debugActionsAllowed;
}

engine::Container* CNormalCell::sceneLayer(const std::string& name)
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    return scene ? dynamic_cast<engine::Container*>(scene->getLayer(name)) : nullptr;
}
