/*
 * Shows the end-game question as an overlay layout, and returns to the state below once the layout
 * reports it is done.
 */
#include "source/game/gamestates/EndGameConfirmState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/ITitleHost.h"
#include "source/game/gamestates/GameStateSupport.h"

namespace gamestates {

void EndGameConfirmState::enter()
{
    VornhelmGameMgr* manager = getOwner();
    showLayout(manager->dataClass ? manager->dataClass->endGameConfirmDialog : std::string(), kCloseDelay,
               kFadeInSeconds, true, true, true);
}

void EndGameConfirmState::onAction(const std::string& action)
{
    // Only "endgameyes" pops the menu screen and music and resets to the title. Every action
    // closes the layout, and onDone then returns from the overlay.
    if (action == "endgameyes") {
        if (IVornhelmApp* app = getVornhelmApp()) {
            app->requestPopScreen(getOwner()->menuScreen.get());
            app->popMusic();
        }
        if (ITitleHost* title = getTitleHost())
            title->resetToTitle(false);
    }
    close();
}

void EndGameConfirmState::onDone()
{
    getOwner()->returnFromOverlay(this);
}

void EndGameConfirmState::requestQuit()
{
    enterQuitConfirm(getOwner());
}

} // namespace gamestates
