// The game manager's screens and input, its state machine, the pause it
// holds for its holders and the in-game menu.
#include "source/game/VornhelmGameMgr.h"

#include "source/data/DataAccess.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmMap.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "ui/GenericScreen.h"
#include "source/game/options/VornhelmOptionScreen.h"
#include "ui/MenuStack.h"

namespace {

// The time of the slide back from the sky to the land region when the game resumes.
constexpr float kResumeSlideSeconds = 1.0f;
// The slide time that openInGameMenu uses once after a window restore, so the scene reaches the
// sky almost at once; openInGameMenu then sets pauseSlideTime back to 1.0.
constexpr float kRestoredPauseSlideSeconds = 0.0001f;
// One short update that runs right after a restore, with the pause already requested.
constexpr float kRestoredUpdateSeconds = 0.1f;

// True only when a debug manager exists, its Ctrl is down and its debug actions are allowed. Then
// onKeyDown sends keys to the debug table, and a left click also spawns an effect.
bool debugActionsOn()
{
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    return debug && debug->ctrlDown && debug->debugActionsAllowed;
}

} // namespace

// --- screens and input ---------------------------------------------------------------------

void VornhelmGameMgr::pushScreen(GenericScreen* screen)
{
    if (!screen)
        return;
    // Each pushed screen holds the pause under its own pointer until onScreenPopped releases it.
    holdPause(screen);
    if (IVornhelmApp* app = getVornhelmApp())
        app->pushScreen(screen, false, false, true);
    // Only the newest screen is listened to; onScreenPopped acts only for the screen held in
    // pushedScreen.
    if (pushedScreen)
        pushedScreen->actionSignal.disconnect(this);
    pushedScreen = screen;
    screen->actionSignal.connect(this, &VornhelmGameMgr::onPushedScreenButton);
}

void VornhelmGameMgr::onPushedScreenButton(const std::string& action)
{
    // Both close actions only ask the app to pop the screen; the pause is released later, in
    // onScreenPopped.
    if ((action == "closemodal" || action == "ok") && pushedScreen)
        if (IVornhelmApp* app = getVornhelmApp())
            app->requestPopScreen(pushedScreen.get());
}

void VornhelmGameMgr::onScreenPopped(GenericScreen* screen)
{
    if (!screen || screen != pushedScreen.get())
        return;
    screen->actionSignal.disconnect(this);
    releasePause(screen);
    pushedScreen = nullptr;
}

void VornhelmGameMgr::onLeftMouseDown(const engine::Vector2<int>& position)
{
    // With debug actions on, a left click also spawns bonusFx at the click point before the state
    // receives the click. Button index 0 is left and 1 is right.
    if (debugActionsOn())
        if (IVornhelmApp* app = getVornhelmApp())
            app->spawnEffectAt("bonusFx", {static_cast<float>(position.x), static_cast<float>(position.y)});
    if (GameState* state = getCurrentState())
        state->mouseDown(position.x, position.y, 0);
}

void VornhelmGameMgr::onRightMouseDown(const engine::Vector2<int>& position)
{
    if (GameState* state = getCurrentState())
        state->mouseDown(position.x, position.y, 1);
}

void VornhelmGameMgr::onMouseWheel(const engine::Vector2<int>& position, int delta)
{
    if (GameState* state = getCurrentState())
        state->mouseWheel(position.x, position.y, delta);
}

void VornhelmGameMgr::onMouseMove(const engine::Vector2<int>& position)
{
    // Mouse moves go to the level, not to the state machine.
    if (IGameLevel* level = currentLevel())
        level->onMouseMove(position);
}

void VornhelmGameMgr::onKeyDown(int key)
{
    if (debugActionsOn()) {
        onDebugKeyDown(key);
        return;
    }
    // Outside debug mode only Escape and Space do anything, and they only ask for a pause; a
    // current pause state ignores them.
    if (key != kKeyEscape && key != kKeySpace)
        return;
    GameState* state = getCurrentState();
    if (!state || !state->isPauseState())
        requestPause();
}

void VornhelmGameMgr::onFocusChanged(bool focused)
{
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    const bool debugAllowed = debug && debug->debugActionsAllowed;
    // Losing focus sets focusLost only when the data class enables auto-pause on blur and debug
    // actions are not allowed; regaining focus always clears it.
    focusLost = !focused && dataClass && dataClass->autoPauseOnBlur && !debugAllowed;
}

void VornhelmGameMgr::onWindowRestored()
{
    // The scene's region transition is finished before a new pause is asked for.
    if (VornhelmScene* current = gameScene())
        current->finishRegionTransition();
    IVornhelmApp* app = getVornhelmApp();
    const bool menuUp = app && menuScreen && app->isInMenuStacks(menuScreen.get());
    GameState* state = getCurrentState();
    // No pause is requested when the in-game menu is already on a menu stack or the state can't
    // pause; requestPause checks the same two things.
    if (menuUp || !state || !state->canPause())
        return;
    // Makes the next openInGameMenu slide to the sky in 0.0001 s instead of the usual 1 s.
    pauseSlideTime = kRestoredPauseSlideSeconds;
    requestPause();
    update(kRestoredUpdateSeconds);
}

// --- states, pause and the in-game menu ---------------------------------------------------

void VornhelmGameMgr::changeState(GameState* state)
{
    if (state)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE gamemgr: %s\n", state->name());
    stateMachine.changeState(state);
}

VornhelmGameMgr::GameState* VornhelmGameMgr::getCurrentState() const
{
    return static_cast<GameState*>(stateMachine.getCurrentState());
}

// The overlay becomes current above its suspended parent; returnFromOverlay later hands control
// back to that parent.
void VornhelmGameMgr::enterOverlay(OverlayState* overlay)
{
    GameState* parent = getCurrentState();
    if (!overlay || !parent)
        return;
    overlay->setParent(parent);
    parent->suspend();
    if (VornhelmDebugManager* debug = getVornhelmDebugManager())
        debug->log("STATE gamemgr: %s\n", overlay->name());
    stateMachine.enterOver(overlay);
}

void VornhelmGameMgr::returnFromOverlay(OverlayState* overlay)
{
    // Only the current overlay can return, so a stale overlay, or one already left, is ignored.
    if (!overlay || getCurrentState() != overlay)
        return;
    GameState* parent = overlay->parent;
    overlay->exit();
    if (parent)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE gamemgr: %s\n", parent->name());
    stateMachine.returnTo(parent);
}

// The pause state keeps one hold per holder pointer; releasePause drops that holder's hold from
// the same pause state.
void VornhelmGameMgr::holdPause(const void* holder)
{
    if (!getCurrentState())
        return;
    // A dialog over the pause (the quit question) leaves the holder to the
    // pause below it: the pause is never entered twice.
    GameState* pause = activePauseState();
    // The pause overlay is entered only when no pause state lies in the overlay chain; with no
    // current state, nothing is held at all.
    if (!pause && pauseState) {
        enterOverlay(pauseState.get());
        pause = getCurrentState();
    }
    if (pause)
        pause->holdPause(holder);
}

void VornhelmGameMgr::releasePause(const void* holder)
{
    if (GameState* pause = activePauseState())
        pause->releasePause(holder);
}

VornhelmGameMgr::GameState* VornhelmGameMgr::activePauseState() const
{
    GameState* state = getCurrentState();
    // Walks the parent links of overlays. With the quit question over the pause, the walk steps
    // from the question to the pause and returns the pause. A state that is neither an overlay nor
    // a pause ends the walk with null.
    while (state && !state->isPauseState()) {
        auto* overlay = dynamic_cast<OverlayState*>(state);
        state = overlay ? overlay->parent : nullptr;
    }
    return state;
}

void VornhelmGameMgr::requestPause()
{
    IVornhelmApp* app = getVornhelmApp();
    // Only raises pauseRequested, which openInGameMenu clears when the menu opens. The request is
    // ignored while the menu screen is on a menu stack or when the current state can't pause.
    if (app && menuScreen && app->isInMenuStacks(menuScreen.get()))
        return;
    GameState* state = getCurrentState();
    if (!state || !state->canPause())
        return;
    pauseRequested = true;
}

void VornhelmGameMgr::openInGameMenu()
{
    // Opening the menu answers both a pending request and a lost focus, so both flags are cleared.
    focusLost = false;
    pauseRequested = false;
    holdPause(this);
    if (VornhelmScene* current = gameScene())
        current->slideToRegion(pauseSlideTime, "sky");
    // The short restore slide time applies to one menu opening only.
    pauseSlideTime = 1.0f;
    if (IVornhelmApp* app = getVornhelmApp())
        app->pushScreen(menuScreen.get(), true, false, true);
    if (IVornhelmApp* app = getVornhelmApp())
        app->pushMusic(dataClass ? dataClass->inGameMenuMusic : std::string());
    if (IGameLevel* level = currentLevel())
        if (INormalGameLevel* normal = level->asNormalLevel())
            normal->resetBoardBounds();
}

void VornhelmGameMgr::showInGameMap()
{
    if (getCurrentState() && inGameMapState)
        enterOverlay(inGameMapState.get());
}

void VornhelmGameMgr::resumeGame()
{
    VornhelmScene* current = gameScene();
    // Resumes only once the scene has fully reached the sky region; a press during the slide up
    // does nothing.
    if (!current || current->getRegionDistance("sky") != 0.0f)
        return;
    if (IVornhelmApp* app = getVornhelmApp()) {
        app->requestPopScreen(menuScreen.get());
        app->popMusic();
    }
    current->slideToRegion(kResumeSlideSeconds, "land");
    // Releases the hold made under this pointer in openInGameMenu.
    releaseMenuPause();
}

void VornhelmGameMgr::releaseMenuPause()
{
    releasePause(this);
    if (IGameLevel* level = currentLevel())
        level->dropPendingMusic();
}

void VornhelmGameMgr::onMenuButton(const std::string& action)
{
    if (action == "optionsmenu") {
        // The option screen is reached only through the concrete VornhelmApp; any other
        // IVornhelmApp shows nothing.
        VornhelmApp* app = dynamic_cast<VornhelmApp*>(getVornhelmApp());
        if (VornhelmOptionScreen* screen = app ? app->getOptionScreen() : nullptr) {
            screen->refreshControls();
            screen->refreshFullScreen();
            app->pushScreen(screen, true, false, true);
        }
    } else if (action == "quitgame") {
        if (endGameConfirmState)
            enterOverlay(endGameConfirmState.get());
    } else if (action == "resumegame") {
        resumeGame();
    } else if (action == "showmap") {
        showInGameMap();
    }
}
