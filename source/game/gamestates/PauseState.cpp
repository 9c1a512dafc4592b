/*
 * Pauses play as an overlay over the running state. Entering clears old holders, stops the HUD
 * timer, marks the board busy, gives the frenzy meter one small step and sends the paused signal;
 * exit sends unpaused. Each update reapplies the chapter's building darkness. It returns to the
 * parent once no holder is left and the scene's land distance is zero, or there is no scene.
 */
#include "source/game/gamestates/PauseState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/gamestates/GameStateSupport.h"
#include "source/tools/VornhelmScene.h"

namespace gamestates {

namespace {

// The time passed to the frenzy meter's single update on entry.
constexpr float kMeterStepSeconds = 0.01f;

} // namespace

void PauseState::enter()
{
    // A pause entered anew starts without the holders of an earlier one.
    holders_.clear();
    VornhelmGameMgr* manager = getOwner();
    if (IVornhelmHud* hud = manager->hud.get()) {
        hud->setTimerRunning(false);
        hud->setBoardIdle(false);
        hud->updateFrenzyMeter(kMeterStepSeconds);
    }
    manager->paused(true);
}

void PauseState::exit()
{
    getOwner()->paused(false);
}

void PauseState::update(float)
{
    VornhelmGameMgr* manager = getOwner();
    if (IVornhelmChapter* chapter = manager->chapter.get())
        chapter->applyBuildingDarkness();
    VornhelmScene* scene = gameScene();
    // Holders are a set, so a holder added twice is gone after one release.
    if (holders_.empty() && (!scene || scene->getRegionDistance("land") == 0.0f))
        manager->returnFromOverlay(this);
}

void PauseState::requestQuit()
{
    enterQuitConfirm(getOwner());
}

void PauseState::mouseDown(int x, int y, int button)
{
    // With no parent, the press is dropped.
    if (parent)
        parent->mouseDown(x, y, button);
}

} // namespace gamestates
