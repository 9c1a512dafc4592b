/*
 * Asks whether to quit as a layout overlay. Entering stops the HUD timer and the frenzy meter,
 * stops a shown tooltip from taking input, and shows the dialog layout with a sky flag taken from
 * the camera's region. The action "quityes" quits, and any other action closes the layout. onDone
 * restarts the frenzy meter and gives the tooltip input back, but leaves the timer stopped, then
 * returns to the state below.
 */
#include "source/game/gamestates/QuitConfirmState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/VornhelmToolTip.h"
#include "source/game/gamestates/GameStateSupport.h"
#include "source/tools/VornhelmScene.h"

namespace gamestates {

void QuitConfirmState::enter()
{
    VornhelmGameMgr* manager = getOwner();
    if (IVornhelmHud* hud = manager->hud.get()) {
        hud->setTimerRunning(false);
        hud->setFrenzyMeterRunning(false);
    }
    setTooltipInput(false);
    // The camera's region: where the last slide went, else where it started.
    bool sky = false;
    if (VornhelmScene* scene = gameScene()) {
        // Example: a target region of "sky" sets the sky flag even while the current region is
        // still the land.
        const std::string& region =
            scene->getTargetRegion().empty() ? scene->getCurrentRegion() : scene->getTargetRegion();
        sky = region == "sky";
    }
    // Without a data class, the layout name passed is empty.
    showLayout(manager->dataClass ? manager->dataClass->inGameQuitConfirmDialog : std::string(), kCloseDelay,
               kFadeInSeconds, sky, true, true);
}

void QuitConfirmState::onAction(const std::string& action)
{
    if (action == "quityes") {
        quitProgram();
        return;
    }
    close();
}

void QuitConfirmState::onDone()
{
    VornhelmGameMgr* manager = getOwner();
    if (IVornhelmHud* hud = manager->hud.get())
        hud->setFrenzyMeterRunning(true);
    setTooltipInput(true);
    manager->returnFromOverlay(this);
}

void QuitConfirmState::requestQuit()
{
    // A second close request while the question is up quits at once.
    quitProgram();
}

void QuitConfirmState::setTooltipInput(bool takes)
{
    // Both the background and the content are switched, so the whole tooltip stops or resumes
    // taking the mouse.
    if (VornhelmTooltip* tooltip = getOwner()->shownTooltip.get()) {
        setTakesInput(tooltip->getBackground(), takes);
        setTakesInput(tooltip->getContent(), takes);
    }
}

} // namespace gamestates
