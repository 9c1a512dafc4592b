/*
 * Holds helpers shared by the game states. Each helper does nothing when its target component,
 * map, journal, quit state or engine is missing.
 */
#include "source/game/gamestates/GameStateSupport.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "source/game/IVornhelmMap.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/VornhelmJournal.h"

namespace gamestates {

void setTakesInput(engine::Component* component, bool takes)
{
    // Masked, so that the component's children stop taking input too; a
    // screen takes input again only as its stack and state allow.
    if (component)
        component->setInteractive(takes);
}

void setMapTakesInput(VornhelmGameMgr* manager, bool takes)
{
    if (IVornhelmMap* map = manager->map.get())
        setTakesInput(map->getMapItem(), takes);
}

void disconnectJournal(VornhelmGameMgr* manager, sigslot::HasSlots* listener)
{
    if (VornhelmJournal* journal = manager->journal.get()) {
        journal->closed.disconnect(listener);
        journal->opened.disconnect(listener);
        journal->closeRequested.disconnect(listener);
        journal->scrollUpRequested.disconnect(listener);
        journal->scrollDownRequested.disconnect(listener);
    }
}

void enterQuitConfirm(VornhelmGameMgr* manager)
{
    // Nothing happens without a manager or a quit-confirm state.
    if (manager && manager->quitConfirmState)
        manager->enterOverlay(manager->quitConfirmState.get());
}

void quitProgram()
{
    // Without an engine, nothing quits.
    if (engine::Engine* engine = engine::getEngine())
        engine->quit(0);
}

} // namespace gamestates
