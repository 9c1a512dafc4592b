/*
 * Implements the game's application object. configure reads the player's options into the window
 * settings. init builds the display, sound, scene and both menu stacks, connects the engine's
 * signals and enters the loading state. In each frame the engine's update signal runs
 * switchSceneForFrame, then the scene, then update. update settles music fades, quit requests,
 * queued screen pops and full-screen changes, then lets the current state run when the world may
 * update. Music is a stack of names whose top plays, with group names resolved once and
 * remembered; the frame rate drops while any throttle reason is set. shutdown saves the player and
 * the options, and the destructor releases each part in a fixed order.
 */
#include "source/game/app/VornhelmApp.h"

#include "source/game/app/LoadingState.h"
#include "source/game/app/AppPlayState.h"
#include "source/game/app/ResettingToTitleState.h"
#include "source/game/app/TitleState.h"

#include "engine/CmdLineParser.h"
#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/UpdateContext.h"
#include "engine/WindowConfig.h"
#include "music/BassMusicPlayer.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "simplesound/SimpleSoundDX.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/game/FadingLevels.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/mode/GameMode.h"
#include "source/game/options/VornhelmOptionScreen.h"
#include "source/game/options/VornhelmOptions.h"
#include "source/game/users/VornhelmUserDataFactory.h"
#include "source/game/users/VornhelmUserManager.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "ui/ButtonBase.h"
#include "ui/GenericScreen.h"
#include "source/tools/HighScoreScreen.h"
#include "ui/MenuStack.h"
#include "source/tools/MouseCursorMgr.h"
#include "ui/TextItem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

// Closing the window only sets the flag; handleQuitRequest acts on it at a later update, once pops
// and slides have finished.
void VornhelmApp::AppState::onCloseRequested()
{
    owner->quitRequested = true;
}

VornhelmApp::VornhelmApp(VornhelmAppClass* appClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<VornhelmAppClass>(key, appClass),
      currentPlayer(appClass->vendorName, appClass->gameKey),
      loadingState(std::make_unique<LoadingState>()),
      titleState(std::make_unique<TitleState>()),
      playState(std::make_unique<AppPlayState>()),
      resettingState(std::make_unique<ResettingToTitleState>()),
      states_(this)
{
    // The bottom data set of the stack, when there is one, gets the default user data before the
    // custom set is pushed over it.
    if (RefPtr<DataSet> rootSet = getDataSetStack().getBottom())
        VornhelmUserDataFactory::addDefault(*rootSet);
    // A data set of its own, pushed on top of the stack; getCustomTheme reads its theme, and the
    // destructor releases it after clearing the stack.
    customDataSet_ = new DataSet("__custom", false);
    customDataSet_->push();
}

VornhelmApp::~VornhelmApp()
{
    // A level still fading out has no other owner, and no update will come.
    FadingLevels::endAll();
    stopMusic();
    gameMode = nullptr;
    // The global title host and, at the end, the application pointer are cleared only while they
    // still point at this object, so another object registered there stays.
    if (getTitleHost() == this)
        setTitleHost(nullptr);
    // The debug manager's display lives in the scene; it goes with the application.
    releaseVornhelmDebugManager();
    userManager = nullptr;
    // Drops the current player's data under its own name; saving happens in shutdown, not here.
    currentPlayer.forget(currentPlayer.getName());
    scene = nullptr;
    optionScreen = nullptr;
    titleScreen = nullptr;
    creditsButton = nullptr;
    creditsBook = nullptr;
    highScoreBook = nullptr;
    timedHighScores = nullptr;
    untimedHighScores = nullptr;
    windowOverlay = nullptr;
    quitDialog = nullptr;
    skyStack = nullptr;
    landStack = nullptr;
    userNameText = nullptr;
    options = nullptr;
    musicPlayer = nullptr;
    // Every data set, the custom one included, leaves the stack before the custom set's own
    // reference is let go.
    if (DataSetStack* stack = findDataSetStack())
        stack->removeAll();
    customDataSet_ = nullptr;
    if (getVornhelmApp() == this)
        setVornhelmApp(nullptr);
}

Theme* VornhelmApp::getCustomTheme()
{
    // Null before the custom data set exists or after the destructor released it.
    return customDataSet_ ? customDataSet_->getTheme() : nullptr;
}

// --- start-up ------------------------------------------------------------------------

void VornhelmApp::configure(engine::WindowConfig& config)
{
    // The options are made and loaded here, before init, because the window's full-screen setting
    // is read from them just below.
    options = new VornhelmOptions(dataClass->vendorName, dataClass->gameKey);
    options->load();
    config.fullScreen = options->isFullScreen();
    config.title = dataClass->gameTitle + " " + dataClass->gameVersion;
    config.iconId = kIconId;
    config.targetFps = dataClass->targetFps;
    config.width = dataClass->screenDimensions.x;
    config.height = dataClass->screenDimensions.y;
    config.verticalSync = false;
}

void VornhelmApp::init(engine::Engine* engine)
{
    // Stored first: syncFullScreen returns at once without it, and connectEngineSignals calls
    // through it.
    engine_ = engine;
    engine->log("==========================\nINITIALIZING GAME \"%s\": Version %s.%d\n"
                "==========================\n",
                dataClass->gameTitle.c_str(), dataClass->gameVersion.c_str(), dataClass->gameBuild);
    setVornhelmApp(this);
    setTitleHost(this);

    // Full screen is asked for only when the options exist and want it; syncFullScreen then
    // records what the engine actually gave.
    engine->createDisplay(options && options->isFullScreen());
    syncFullScreen(engine->isFullScreen());

    initSound(engine);
    musicPlayer = BassMusicPlayer::instance();

    // The back surface is cleared first: the scene, once interactive, draws
    // itself from the same signal right after.
    engine->drawSignal.connect(this, &VornhelmApp::draw);
    // The scene comes from the class the app data names and may be null; the scene steps below are
    // then skipped and the engine's root becomes null.
    scene = instantiateClassRefAs<VornhelmScene>(dataClass->sceneClass);
    if (scene) {
        // The camera starts in "sky", the region the sky stack is bound to and the one the reset
        // to the title slides back to.
        scene->jumpToRegion("sky");
        // Interactive, the scene updates itself once a frame from the
        // engine's signal; its switch is set just before, for that frame.
        engine->updateSignal.connect(this, &VornhelmApp::switchSceneForFrame);
        scene->setInteractive(true);
    }

    engine->setRoot(scene.get());
    // Connected after switchSceneForFrame and after the scene became interactive, so in each frame
    // update runs after the scene.
    engine->updateSignal.connect(this, &VornhelmApp::update);

    // Each stack is bound to one scene region, "sky" or "land"; update calls checkRegion on both
    // every frame.
    skyStack = new MenuStack("skymenu", "skymenu_under", "darken_sky", "skymenupopup", "darken_skypopup");
    skyStack->setRegion("sky");
    landStack = new MenuStack("menu", "menu_under", "darken", "menupopup", "darkenpopup");
    landStack->setRegion("land");

    // With a debug manager, its debug actions follow the app data's flag; without one, only the
    // start-up logging setting is applied to the engine.
    if (VornhelmDebugManager* debug = instantiateClassAs<VornhelmDebugManager>("std"))
        debug->initDebugActions(dataClass->allowDebugActions);
    else
        engine->setLogging(VornhelmDebugManager::startUpLogging(dataClass->allowDebugActions));

    connectEngineSignals();

    // The cursor manager follows the options' custom-cursor switch each frame in update.
    cursorMgr = instantiateClassRefAs<MouseCursorMgr>("std");
    // Written back once at start-up, now holding the full-screen state syncFullScreen stored in
    // them.
    if (options)
        options->save();

    // The loading state is entered last, once every signal and part it may reach is in place.
    changeState(loadingState.get());
}

void VornhelmApp::connectEngineSignals()
{
    // Hover and mouse-button signals only drive cursor conditions; closing, activation, display
    // changes, fatal errors and keys each have their own handler.
    engine_->componentEnteredSignal.connect(this, &VornhelmApp::onHoverEnter);
    engine_->componentLeftSignal.connect(this, &VornhelmApp::onHoverLeave);
    engine_->leftDownSignal.connect(this, &VornhelmApp::onLeftDown);
    engine_->leftUpSignal.connect(this, &VornhelmApp::onLeftUp);
    engine_->rightDownSignal.connect(this, &VornhelmApp::onRightDown);
    engine_->rightUpSignal.connect(this, &VornhelmApp::onRightUp);
    engine_->displayChangeSignal.connect(this, &VornhelmApp::onDisplayChanged);
    engine_->closeRequestSignal.connect(this, &VornhelmApp::onCloseRequested);
    engine::fatalErrorSignal().connect(this, &VornhelmApp::onFatalError);
    engine_->activationSignal.connect(this, &VornhelmApp::onActivate);
    engine_->keyDownSignal.connect(this, &VornhelmApp::onKey);
}

void VornhelmApp::shutdown()
{
    // The engine stops calling the update and activation handlers first, so no frame runs while
    // the state and the player are torn down.
    if (engine_) {
        engine_->activationSignal.disconnectAll();
        engine_->updateSignal.disconnectAll();
        engine_->drawSignal.disconnect(this);
        // The engine's root is cleared only while it is still this scene.
        if (engine_->getRoot() == scene.get())
            engine_->setRoot(nullptr);
    }
    // No update comes any more to end the fade of a level that was let go
    // in the last second of play: it goes now, with its board.
    FadingLevels::endAll();
    // finish lets the current state end its own work before the player's data are saved.
    if (AppState* state = getCurrentState())
        state->finish();
    if (engine_)
        engine_->activationSignal.disconnect(this);
    // Every slot connected to activated is let go.
    activated.disconnectAll();
    // The time and turns played since the player's data were last saved
    // would be lost otherwise.
    currentPlayer.save();
    currentPlayer.forget(currentPlayer.getName());
    // Saved and released here, so the destructor's later release finds nothing left.
    if (options) {
        options->save();
        options = nullptr;
    }
}

// --- one frame ------------------------------------------------------------------------

void VornhelmApp::update(engine::UpdateContext* context)
{
    // A null context counts as a zero-second frame: the fade, the run time and the sound clock
    // stay where they are.
    const float seconds = context ? context->timeStep : 0.0f;
    fadeMusic(seconds);
    // Looked at before the pending pops run, so a quit request waits at least one frame while pops
    // remain.
    handleQuitRequest();
    popPendingScreens();
    // Full screen is synced again when the engine's state differs from the recorded one or
    // onDisplayChanged set its flag; the flag is consumed here.
    if (engine_ && (engine_->isFullScreen() != fullScreen_ || displayChanged_)) {
        syncFullScreen(engine_->isFullScreen());
        displayChanged_ = false;
    }
    // The custom-cursor switch is applied again from the options every frame, so a change on the
    // options screen takes effect without any further call.
    if (options && cursorMgr)
        cursorMgr->setCustomCursorEnabled(options->isCustomCursorOn());
    // Run time counts every frame, including frames where the world is held.
    runTime_ += seconds;
    AppState* state = getCurrentState();
    // Asked once, so the state's answer applies to the whole rest of this frame.
    const bool mayUpdate = worldMayUpdate();
    if (landStack)
        landStack->checkRegion();
    if (skyStack)
        skyStack->checkRegion();
    if (mayUpdate) {
        if (userManager)
            userManager->update();
        // The sound system takes whole milliseconds: a 0.0167-second frame passes 16, and the cast
        // drops the fraction.
        if (simplesounddx::SimpleSoundDX* sound = getSoundSystem())
            sound->update(static_cast<int32_t>(seconds * 1000.0f));
        if (musicPlayer)
            musicPlayer->update(context);
        if (state)
            state->update(seconds);
    }
    // Recorded last: fadeMusic compares active_ with it at the start of the next frame to spot a
    // focus change.
    wasActive_ = active_;
}

void VornhelmApp::switchSceneForFrame(engine::UpdateContext*)
{
    // enabled is rewritten every frame, so the scene resumes on the first frame the state allows
    // it.
    if (scene)
        scene->enabled = worldMayUpdate();
}

bool VornhelmApp::worldMayUpdate()
{
    AppState* state = getCurrentState();
    return !state || state->mayUpdate();
}

void VornhelmApp::draw(engine::DrawContext* context)
{
    // The draw state is pushed and popped so the black colour set for the clear does not carry
    // over into the scene's drawing.
    context->pushState();
    context->getState().color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    context->clear();
    context->popState();
}

void VornhelmApp::fadeMusic(float seconds)
{
    // Nothing to do while focus is unchanged and the volume has reached its target; a focus change
    // alone still passes, to mute or restore the player.
    if (!musicPlayer || (active_ == wasActive_ && musicVolume_ == musicTarget_))
        return;
    const float difference = musicTarget_ - musicVolume_;
    // The step is capped at the distance left, so the volume lands exactly on the target: going
    // from 0 toward 1 at 2.5 per second, a 0.1-second frame moves it 0.25.
    const float step = std::min(std::fabs(difference), seconds * kMusicFadeRate);
    musicVolume_ += difference < 0.0f ? -step : step;
    // While inactive the player is held silent, though the volume keeps moving toward its target.
    musicPlayer->setVolume(active_ ? musicVolume_ : 0.0f);
}

void VornhelmApp::handleQuitRequest()
{
    // The request waits, still set, while pops are pending or the scene is sliding, and is tried
    // again each frame.
    if (!quitRequested || !pendingPops_.empty() || (scene && scene->isSliding()))
        return;
    // The game mode answers first; only if it declines is the quit dialog pushed on the sky stack
    // as a pop-up with its own input layer; with neither, the engine quits with code 0.
    if (gameMode && gameMode->handleQuitRequest()) {
        // The game's own state took the request.
    } else if (quitDialog) {
        pushScreen(quitDialog.get(), true, true, true);
    } else if (engine_)
        engine_->quit(0);
    // Cleared in every case that got this far, so one request opens the dialog only once.
    quitRequested = false;
}

void VornhelmApp::popPendingScreens()
{
    // In the order asked, not by address: each pop changes what the stack
    // shows and starts transitions. A pop may release the last reference of
    // a screen that asks for more pops.
    std::vector<GenericScreen*> pops;
    // The swap empties pendingPops_ before any pop, so pops asked for during these pops wait for
    // the next frame instead of changing this loop's list.
    pops.swap(pendingPops_);
    for (GenericScreen* screen : pops)
        popScreenNow(screen);
}

// --- states -----------------------------------------------------------------------------

void VornhelmApp::changeState(AppState* state)
{
    if (state) {
        // Logged only while a debug manager exists; a null state is passed on without a log line.
        VornhelmDebugManager* debug = getVornhelmDebugManager();
        if (debug)
            debug->log("STATE app: %s\n", state->name());
    }
    states_.changeState(state);
}

VornhelmApp::AppState* VornhelmApp::getCurrentState() const
{
    return static_cast<AppState*>(states_.getCurrentState());
}

// --- throttle -----------------------------------------------------------------------------

void VornhelmApp::setThrottleReason(const std::string& reason, bool on)
{
    // Reasons form a set: turning one on twice and off once clears it, and turning off one that is
    // not there does nothing.
    if (on)
        throttleReasons_.insert(reason);
    else
        throttleReasons_.erase(reason);
    applyTargetFps();
}

void VornhelmApp::suppressThrottle(bool suppress)
{
    throttleSuppressed_ = suppress;
    applyTargetFps();
}

int VornhelmApp::getTargetFps() const
{
    // Any reason on with no suppression gives the low-priority rate; suppression restores the
    // normal rate without forgetting the reasons.
    return !throttleReasons_.empty() && !throttleSuppressed_ ? dataClass->lowPriorityTargetFps
                                                             : dataClass->targetFps;
}

void VornhelmApp::applyTargetFps()
{
    // Before init there is no engine to tell; the window already has the normal rate from
    // configure.
    if (engine_)
        engine_->setTargetFps(getTargetFps());
}

// --- activation, full screen, input -------------------------------------------------------

void VornhelmApp::onActivate(bool active)
{
    // Any component holding the mouse capture loses it on each focus change.
    if (scene)
        scene->setCapture(nullptr);
    // Listeners hear the new value before the throttle and active_ change.
    activated.emit(active);
    // Losing focus adds the "focus" throttle reason; regaining it removes it.
    setThrottleReason("focus", !active);
    active_ = active;
    updateHeroModeButtons();
}

void VornhelmApp::syncFullScreen(bool wanted)
{
    if (!engine_)
        return;
    // The engine may not honour the request, so the recorded value is read back from it rather
    // than taken from wanted.
    engine_->setFullScreen(wanted);
    fullScreen_ = engine_->isFullScreen();
    if (scene)
        scene->setFullscreen(fullScreen_);
    if (options)
        options->setFullScreen(fullScreen_);
    if (optionScreen)
        optionScreen->refreshFullScreen();
}

void VornhelmApp::onDisplayChanged()
{
    // Only flagged here; update syncs full screen again at the next frame.
    displayChanged_ = true;
}

void VornhelmApp::onCloseRequested()
{
    // The current state decides: by default it sets quitRequested, while the loading state quits
    // at once.
    if (AppState* state = getCurrentState())
        state->onCloseRequested();
}

void VornhelmApp::onFatalError(const char*, unsigned int, engine::ERROR_ACTION, const std::string&)
{
    // The options are saved, then released, so a later shutdown does not save them again.
    if (options) {
        options->save();
        options = nullptr;
    }
    if (engine_)
        engine_->setFullScreen(false);
}

void VornhelmApp::onKey(int key)
{
    if (key != kKeyOverdraw || !scene)
        return;
    // Control held with debug actions on; Shift picks the second switch (the
    // full debug modifier is Control and Shift, which would leave the first
    // switch out of reach).
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    if (!debug || !debug->debugActionsAllowed || !debug->ctrlDown)
        return;
    if (debug->shiftDown)
        scene->showBlitModes = !scene->showBlitModes;
    else
        scene->showOverdraw = !scene->showOverdraw;
}

void VornhelmApp::setCursorCondition(const void* owner, const std::string& condition, bool on)
{
    // Conditions are requested per owner: hover ones are held by the component, mouse-button ones
    // by the application. Without a cursor manager nothing happens.
    if (cursorMgr)
        cursorMgr->requestCursor(owner, on, condition);
}

void VornhelmApp::onHoverEnter(engine::Component* component)
{
    setCursorCondition(component, "overbutton", true);
    // Buttons add a second condition, "buttonname:" followed by the button's name.
    if (auto* button = dynamic_cast<ButtonBase*>(component))
        setCursorCondition(component, "buttonname:" + button->getName(), true);
}

void VornhelmApp::onHoverLeave(engine::Component* component)
{
    setCursorCondition(component, "overbutton", false);
    // Leaving drops both conditions the entry added; a component that is not a button only had the
    // first.
    if (auto* button = dynamic_cast<ButtonBase*>(component))
        setCursorCondition(component, "buttonname:" + button->getName(), false);
}

void VornhelmApp::onLeftDown(const engine::Vector2<int>&)
{
    setCursorCondition(this, "leftmousedown", true);
}

void VornhelmApp::onLeftUp(const engine::Vector2<int>&)
{
    setCursorCondition(this, "leftmousedown", false);
}

void VornhelmApp::onRightDown(const engine::Vector2<int>&)
{
    setCursorCondition(this, "rightmousedown", true);
}

void VornhelmApp::onRightUp(const engine::Vector2<int>&)
{
    setCursorCondition(this, "rightmousedown", false);
}

// --- sound and music -----------------------------------------------------------------------

void VornhelmApp::setMusicEnabled(bool on)
{
    // The target is 1 when on and 0 when off; fadeMusic moves the volume toward it at
    // kMusicFadeRate per second.
    musicTarget_ = on ? 1.0f : 0.0f;
    GenericApplication::setMusicEnabled(on);
}

simplesound::SoundHandle* VornhelmApp::playSound(const std::string& name, float volume, float pitch)
{
    // With sounds off or no options, nothing plays and soundPlayed is not emitted.
    if (!options || !options->isSoundOn())
        return nullptr;
    Theme* theme = getTheme();
    if (!theme)
        return nullptr;
    simplesound::SoundHandle* handle = theme->playSound(name, volume, pitch);
    // Emitted whenever the theme was asked, even if it returned no handle; an empty name is never
    // emitted.
    if (!name.empty())
        soundPlayed.emit(name);
    return handle;
}

Theme* VornhelmApp::getTheme()
{
    return getCurrentTheme();
}

void VornhelmApp::setMusic(const std::string& name)
{
    // Replaces the whole stack, so a later popMusic finds nothing beneath this name.
    musicStack_.clear();
    musicStack_.push_back(name);
    applyMusic();
}

void VornhelmApp::pushMusic(const std::string& name)
{
    musicStack_.push_back(name);
    applyMusic();
}

void VornhelmApp::popMusic()
{
    // Popping the only name empties the stack, and applyMusic then leaves the current music
    // playing.
    if (musicStack_.empty())
        return;
    musicStack_.pop_back();
    applyMusic();
}

bool VornhelmApp::stopMusic()
{
    // False without a player or without a playing state; true means stop was asked for.
    if (!musicPlayer || !musicPlayer->getState())
        return false;
    musicPlayer->getState()->stop();
    return true;
}

void VornhelmApp::clearMusicChoices()
{
    musicChoices_.clear();
}

void VornhelmApp::applyMusic()
{
    // Nothing changes while the top name is already current, so pushing the playing name again
    // does not restart it.
    if (musicStack_.empty() || musicStack_.back() == currentMusic_)
        return;
    currentMusic_ = musicStack_.back();
    // An empty name means silence.
    if (currentMusic_.empty()) {
        stopMusic();
        return;
    }
    Theme* theme = musicPlayer ? getTheme() : nullptr;
    if (!theme)
        return;
    GameMusicClip* clip = nullptr;
    // "__rand" picks a fresh random clip each time it becomes current and is never remembered.
    if (currentMusic_ == "__rand") {
        clip = theme->getRandomMusic();
    } else {
        // Other names go through musicChoices_: the first lookup stores the concrete name the
        // theme resolved, and later lookups reuse it, so a group keeps its clip until
        // clearMusicChoices.
        auto chosen = musicChoices_.find(currentMusic_);
        std::string concrete;
        if (chosen != musicChoices_.end()) {
            clip = theme->getMusic(chosen->second, concrete);
        } else {
            clip = theme->getMusic(currentMusic_, concrete);
            // Only a found clip is remembered; a name the theme cannot resolve is tried again next
            // time.
            if (clip)
                musicChoices_[currentMusic_] = concrete;
        }
    }
    // The old music stops even when no new clip was found.
    stopMusic();
    if (!clip)
        return;
    // A module plays from the player's own clips, under its file's name: it
    // joins them the first time the theme hands it out.
    const std::string& file = clip->getFile();
    const std::string::size_type dot = file.rfind('.');
    // The extension is taken after the last dot and lowercased: "theme.MOD" gives "mod", and a
    // name without a dot gives an empty one, which also counts as a module.
    std::string extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != "wav" && extension != "ogg" && extension != "mp3")
        musicPlayer->addClip(file, file);
    musicPlayer->play(clip);
}

bool VornhelmApp::isSoundAvailable()
{
    return getSoundSystem() != nullptr;
}

bool VornhelmApp::isMusicAvailable()
{
    return getSoundSystem() != nullptr;
}

// --- players -------------------------------------------------------------------------------

void VornhelmApp::setUserManager(VornhelmUserManager* manager)
{
    // The old manager's three signals are disconnected first, so it no longer calls this
    // application once replaced.
    if (userManager) {
        userManager->userChanged.disconnect(this);
        userManager->userDeleting.disconnect(this);
        userManager->done.disconnect(this);
    }
    userManager = manager;
    if (!manager)
        return;
    manager->userChanged.connect(this, &VornhelmApp::onUserChanged);
    manager->userDeleting.connect(this, &VornhelmApp::onUserDeleting);
    manager->done.connect(this, &VornhelmApp::onUserDone);
}

void VornhelmApp::setTitleScreen(GenericScreen* screen)
{
    titleScreen = screen;
}

void VornhelmApp::setQuitDialog(GenericScreen* dialog)
{
    quitDialog = dialog;
}

void VornhelmApp::setUserNameText(TextItem* text)
{
    userNameText = text;
}

void VornhelmApp::setHighScoreTables(HighScoreScreen* timed, HighScoreScreen* untimed)
{
    timedHighScores = timed;
    untimedHighScores = untimed;
}

void VornhelmApp::setOptions(VornhelmOptions* settings)
{
    options = settings;
}

void VornhelmApp::dropGameMode()
{
    gameMode = nullptr;
}

void VornhelmApp::setOptionScreen(VornhelmOptionScreen* screen)
{
    optionScreen = screen;
    if (!screen)
        return;
    screen->setHost(this, options.get());
    screen->refreshControls();
}

void VornhelmApp::onUserChanged(const std::string& name)
{
    // change turns down names that cannot be a player; nothing on screen is touched then.
    if (!currentPlayer.change(name))
        return;
    if (userNameText)
        userNameText->setString(name);
    showWelcome();
    if (optionScreen) {
        // The options screen is given the host and options again and its controls are refreshed
        // for the new player.
        optionScreen->setHost(this, options.get());
        optionScreen->refreshControls();
    }
    updateHeroModeButtons();
}

void VornhelmApp::onUserDeleting(const std::string& name)
{
    currentPlayer.forget(name);
}

void VornhelmApp::onUserDone()
{
    // Queued, not popped at once; the select screen leaves at the next update.
    if (userManager)
        requestPopScreen(userManager->getSelectScreen());
}

void VornhelmApp::showWelcome()
{
    if (!titleScreen || !currentPlayer.getData())
        return;
    titleScreen->showElement("welcome");
    titleScreen->hideElement("welcomeback");
}

void VornhelmApp::updateHeroModeButtons()
{
    VornhelmUserData* user = currentPlayer.getData();
    if (!titleScreen || !user)
        return;
    const bool heroMode = user->isHeroModeUnlocked();
    // showElement and hideElement return the element, so the enabled button is either shown and
    // made interactive, or hidden and made inert.
    engine::Component* enabled = heroMode ? titleScreen->showElement("heromodeenabled")
                                          : titleScreen->hideElement("heromodeenabled");
    if (enabled)
        enabled->setInteractive(heroMode);
    if (heroMode)
        titleScreen->hideElement("heromodedisabled");
    else
        titleScreen->showElement("heromodedisabled");
    // Once hero mode is unlocked, the timed table joins the high-score book; addTimedTableToBook
    // adds it only once.
    if (heroMode)
        addTimedTableToBook();
}

void VornhelmApp::openCredits()
{
    if (creditsBook) {
        pushTitlePopup(creditsBook.get());
        return;
    }
    if (engine_)
        engine_->debugPrint("CREDITS: NO CREDITS BOOK TO OPEN\n");
}

// --- menu stacks ---------------------------------------------------------------------------

bool VornhelmApp::pushScreen(GenericScreen* screen, bool sky, bool popup, bool newInputLayer)
{
    // The title and the in-game menu stay under the menus opened from them,
    // which darken them instead of hiding them.
    const IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // The title screen and the game manager's in-game menu are pushed as under screens; every
    // other screen is pushed plainly.
    const bool under = screen && (screen == titleScreen.get() || (manager && screen == manager->getInGameMenuScreen()));
    // sky picks the sky stack, otherwise the land stack; either is null before init.
    MenuStack* stack = sky ? skyStack.get() : landStack.get();
    // A pop asked for before this push (closing the title's pop-ups before
    // opening one of them) would take the screen straight off again.
    if (stack && screen)
        std::erase(pendingPops_, screen);
    // False with no stack, a null screen, or a push the stack refused.
    return stack && screen && stack->push(screen, under, popup, newInputLayer);
}

void VornhelmApp::requestPopScreen(GenericScreen* screen)
{
    // A screen is queued once; a null screen or one already waiting is ignored.
    if (screen && std::find(pendingPops_.begin(), pendingPops_.end(), screen) == pendingPops_.end())
        pendingPops_.push_back(screen);
}

bool VornhelmApp::popScreenNow(GenericScreen* screen)
{
    // Once off its stack the screen may go: a pop still waiting would name it.
    std::erase(pendingPops_, screen);
    // The sky stack is tried first; true means one of the stacks held the screen and removed it.
    if (skyStack && skyStack->remove(screen))
        return true;
    return landStack && landStack->remove(screen);
}

bool VornhelmApp::isTimerTextOn() const
{
    // False without options.
    return options && options->isTimerTextOn();
}

bool VornhelmApp::isInMenuStacks(GenericScreen* screen) const
{
    return (skyStack && skyStack->contains(screen)) || (landStack && landStack->contains(screen));
}

// --- effects ---------------------------------------------------------------------------------

ParticleSystem* VornhelmApp::spawnEffect(const std::string& name, engine::Container* layer)
{
    return startThemeEffect(getTheme(), scene.get(), name, layer);
}

void VornhelmApp::spawnEffectAt(const std::string& name, const engine::Vector2<float>& position)
{
    if (name.empty())
        return;
    // In a game the manager fires the named events at the position instead, with 0 and an empty
    // string as further arguments; only without a manager does a particle effect start here.
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        manager->fireEvents(name, position, 0, "");
        return;
    }
    if (ParticleSystem* effect = spawnEffect(name, nullptr))
        effect->setPosition(position);
}

// --- high scores ------------------------------------------------------------------------------

int VornhelmApp::roundHighScore(int score)
{
    // Zero, negatives and multiples of 10 come back unchanged: 130 stays 130, and -7 stays -7.
    if (score <= 0 || score % 10 == 0)
        return score;
    // Checked before adding, because rounding up a score above kHighestRoundedScore would pass the
    // largest int: 2147483645 gives 2147483640.
    if (score > kHighestRoundedScore)
        return kHighestRoundedScore;
    // Adds what is missing to reach the next multiple of 10: 123 % 10 is 3, so 123 + 7 gives 130.
    return score + (10 - score % 10);
}

void VornhelmApp::addHighScore(const std::string& userName, int score, bool untimed)
{
    // untimed picks the untimed table; with no table the score is dropped.
    HighScoreScreen* table = untimed ? untimedHighScores.get() : timedHighScores.get();
    if (table)
        table->addScore(roundHighScore(score), userName);
}

bool VornhelmApp::isHighScore(int score)
{
    // The table of the mode being played answers; an empty table takes a
    // score only when it keeps any rows at all.
    HighScoreScreen* table = gameMode && gameMode->isTimed() ? timedHighScores.get() : untimedHighScores.get();
    // Without a game mode the untimed table answers; with no table the answer is false.
    return table && table->isHighScore(score);
}

std::string VornhelmApp::formatVersionText() const
{
    char text[256];
    // snprintf cuts the text to fit the 256-byte buffer, so an overlong version string is
    // truncated.
    std::snprintf(text, sizeof text, "Game Version: %s.%d", dataClass->gameVersion.c_str(), dataClass->gameBuild);
    return text;
}
