/*
 * Shows the world map as an overlay over the in-game menu. enter stops the menu taking input,
 * opens the map and joins its two close signals. The map's closed signal returns from the overlay,
 * and exit leaves both signals and gives the menu its input back. While another overlay sits
 * above, only the map's input is switched off.
 */
#include "source/game/gamestates/InGameMapState.h"

#include "source/game/IVornhelmMap.h"
#include "source/game/gamestates/GameStateSupport.h"
#include "ui/GenericScreen.h"

namespace gamestates {

void InGameMapState::enter()
{
    VornhelmGameMgr* manager = getOwner();
    setTakesInput(manager->menuScreen.get(), false);
    if (IVornhelmMap* map = manager->map.get()) {
        map->open();
        // closing is joined, but its slot does nothing; only closed ends the state.
        map->closed.connect(this, &InGameMapState::onMapClosed);
        map->closing.connect(this, &InGameMapState::onMapClosing);
    }
}

void InGameMapState::exit()
{
    VornhelmGameMgr* manager = getOwner();
    if (IVornhelmMap* map = manager->map.get()) {
        map->closed.disconnect(this);
        map->closing.disconnect(this);
    }
    setTakesInput(manager->menuScreen.get(), true);
}

void InGameMapState::suspend()
{
    setMapTakesInput(getOwner(), false);
}

void InGameMapState::resume()
{
    setMapTakesInput(getOwner(), true);
}

void InGameMapState::requestQuit()
{
    enterQuitConfirm(getOwner());
}

void InGameMapState::onMapClosed()
{
    getOwner()->returnFromOverlay(this);
}

} // namespace gamestates
