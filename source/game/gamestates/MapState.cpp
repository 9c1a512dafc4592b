/*
 * Runs the world map as a game state. Entering connects the map's shown, building-revealed and
 * closed signals to this state, resets the map keypoint to the current chapter's name, then opens
 * the map. Once the map is shown, the state asks for the building reveal. The reveal drops the
 * current chapter and loads the next one, and closing the map switches to the chapter intro state.
 * Exit disconnects all three signals.
 */
#include "source/game/gamestates/MapState.h"

#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmMap.h"
#include "source/game/gamestates/GameStateSupport.h"

namespace gamestates {

void MapState::enter()
{
    VornhelmGameMgr* manager = getOwner();
    IVornhelmMap* map = manager->map.get();
    // With no map, nothing is connected or opened, and exit later finds nothing to disconnect.
    if (!map)
        return;
    map->shown.connect(this, &MapState::onMapShown);
    map->buildingRevealed.connect(this, &MapState::onBuildingRevealed);
    map->closed.connect(this, &MapState::onMapClosed);
    // The keypoint is reset only when a chapter is current; without one, the map opens on whatever
    // keypoint it already has.
    if (IVornhelmChapter* chapter = manager->chapter.get())
        map->resetChapterKeypoint(chapter->getName());
    map->open();
}

void MapState::exit()
{
    if (IVornhelmMap* map = getOwner()->map.get()) {
        map->shown.disconnect(this);
        map->buildingRevealed.disconnect(this);
        map->closed.disconnect(this);
    }
}

void MapState::suspend()
{
    setMapTakesInput(getOwner(), false);
}

void MapState::resume()
{
    setMapTakesInput(getOwner(), true);
}

void MapState::requestQuit()
{
    enterQuitConfirm(getOwner());
}

void MapState::onMapShown()
{
    if (IVornhelmMap* map = getOwner()->map.get())
        map->revealBuilding();
}

void MapState::onBuildingRevealed()
{
    VornhelmGameMgr* manager = getOwner();
    if (IVornhelmMap* map = manager->map.get())
        map->buildingRevealed.disconnect(this);
    // The old chapter is dropped before loadChapter is called.
    manager->chapter = nullptr;
    manager->loadChapter();
}

void MapState::onMapClosed()
{
    VornhelmGameMgr* manager = getOwner();
    manager->changeState(manager->chapterIntroState.get());
}

} // namespace gamestates
