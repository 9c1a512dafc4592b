// The application object on the headless engine, with a small dataset of its
// own (the game scene's menu and effect layers, the debug manager and the
// cursor manager): window configuration, init, the frame's order, the
// throttle, the music stack and fade, quit requests, cursor conditions, the
// debug key, fatal errors, high-score rounding and destruction.

#include "dxdriver/RegistryKey.h"
#include "engine/FatalError.h"
#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/PersistKey.h"
#include "engine/SoundSystem.h"
#include "engine/UpdateContext.h"
#include "engine/WindowConfig.h"
#include "music/BassMusicPlayer.h"
#include "music/GameMusicClip.h"
#include "resources/RandMusicGroup.h"
#include "resources/Theme.h"
#include "music/TavroBassInstance.h"
#include "platform/Audio.h"
#include "platform/MusicBackend.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/HighScoreScreenClass.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "tests/source/game/factories/app/VornhelmAppFixture.h"
#include "source/game/FadingLevels.h"
#include "source/game/IFadingLevel.h"
#include "source/game/StateTemplates.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/factories/GameFactories.h"
#include "source/game/options/VornhelmOptions.h"
#include "source/game/users/CurrentPlayer.h"
#include "source/game/users/VornhelmUserData.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TestSurface.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/TempStore.h"
#include "tests/support/game/StandInGameMgr.h"
#include "source/tools/HighScoreScreen.h"
#include "ui/ImageButton.h"
#include "ui/TextButton.h"
#include "ui/GenericScreen.h"
#include "ui/MenuStack.h"
#include "source/tools/MouseCursorMgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The fixture is used as it is: each test starts from the application made but not yet configured.
class VornhelmAppTest : public apptest::VornhelmAppFixture {};

// A component that counts its updates, and asks for one every frame.
class UpdateCounter : public engine::Container {
public:
    UpdateCounter() { setFlags(FLAG_NEEDS_UPDATE); }
    void update(engine::UpdateContext* context) override
    {
        ++updates;
        engine::Container::update(context);
        // The flag is set again after the base update, so the layer's update reaches this
        // component on every frame and the count equals the number of scene updates.
        setFlags(FLAG_NEEDS_UPDATE);
    }
    int updates = 0;
};

using ScreenList = MenuStack::ScreenList;

// The screens a menu stack lets go, in order.
struct RemovedScreens : sigslot::HasSlots {
    // Connected to a stack's screenRemoved signal; keeps the screens in the order the stack
    // removed them.
    void onRemoved(GenericScreen* screen) { screens.push_back(screen); }
    std::vector<GenericScreen*> screens;
};

TEST_F(VornhelmAppTest, ConfigureAsksForTheTitledWindowOfTheClass)
{
    engine::WindowConfig config;
    // The title is gameTitle and gameVersion joined by a space ("Glimmerock" + "1.0"). Size and
    // frame rate come from the class's 800x600 and 60.
    app->configure(config);
    EXPECT_EQ(config.title, "Glimmerock 1.0");
    EXPECT_EQ(config.iconId, 203);
    EXPECT_EQ(config.width, 800);
    EXPECT_EQ(config.height, 600);
    EXPECT_EQ(config.targetFps, 60);
    EXPECT_FALSE(config.verticalSync);
}

TEST_F(VornhelmAppTest, TheWindowIsFullScreenAsTheStoredOptionsSay)
{
    testsupport::TempStore store;
    engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        {
            // The key is closed at the end of this scope, before the fresh application reads
            // "FullScreen" at configure.
            RefPtr<engine::PersistKey> key(testsupport::TempStore::openUserKey("V\\G"));
            ASSERT_TRUE(key);
            key->setInt("FullScreen", stored ? 1 : 0);
        }
        RefPtr<VornhelmApp> fresh = new VornhelmApp(appClass.get(), nullptr);
        engine::WindowConfig config;
        fresh->configure(config);
        EXPECT_EQ(config.fullScreen, stored);
        // Each fresh application drops its options before the next round writes the store again.
        fresh->setOptions(nullptr);
    }
}

TEST_F(VornhelmAppTest, AFatalErrorSavesTheOptionsBeforeLeavingFullScreen)
{
    testsupport::TempStore store;
    engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
    start();
    app->getOptions()->setMusicOn(false);  // changed, not saved yet
    engine::fatalErrorSignal().emit("here", 1, engine::ERROR_ACTION_NONE, "broken");
    EXPECT_EQ(app->getOptions(), nullptr);
    RefPtr<engine::PersistKey> key(testsupport::TempStore::openUserKey("V\\G"));
    // The default is 1, so reading 0 proves the unsaved change was written before the options
    // went.
    EXPECT_EQ(key->getInt("MusicEnabled", 1), 0u);
}

TEST_F(VornhelmAppTest, TimePlayedSinceTheLastSaveIsKeptAtQuit)
{
    testsupport::TempStore store;
    engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
    start();
    ASSERT_TRUE(app->getCurrentPlayer().change("Ada"));
    // 12.5 seconds of play that no save has yet written.
    app->getCurrentPlayer().getData()->addUserTime(12.5);
    app->shutdown();
    EXPECT_EQ(app->getCurrentPlayer().getData(), nullptr) << "shutdown lets the player's data go";

    CurrentPlayer next("V", "G");
    ASSERT_TRUE(next.change("Ada"));
    EXPECT_DOUBLE_EQ(next.getData()->getUserTime(), 12.5);
    // Removes "Ada" again, so her data stay only as long as this test.
    next.forget("Ada");
}

TEST_F(VornhelmAppTest, InitLogsTheBannerAndBuildsSceneStacksAndCursor)
{
    // An output that is there (the mixer pulled by hand): the sound engine
    // starts whatever the machine has.
    struct ManualOutput {
        // A manual audio device is shared for this test only. The destructor clears it, so later
        // tests see no output.
        ManualOutput() { plat::Audio::setShared(plat::Audio::createManual()); }
        ~ManualOutput() { plat::Audio::setShared(nullptr); }
    } output;
    EXPECT_EQ(getVornhelmApp(), nullptr) << "the application is not global before init";
    start();
    // "1.0.1" is gameVersion "1.0" and gameBuild 1 joined by a dot.
    EXPECT_TRUE(engine().logContains("==========================\nINITIALIZING GAME \"Glimmerock\": Version 1.0.1\n"
                                     "==========================\n"));
    EXPECT_EQ(getVornhelmApp(), app.get());
    EXPECT_EQ(getGenericApplication(), app.get());
    ASSERT_NE(app->getScene(), nullptr);
    // The scene starts in "sky", though the fixture's default region is "land".
    EXPECT_EQ(app->getScene()->getCurrentRegion(), "sky");
    EXPECT_EQ(app->getSkyStack()->getRegion(), "sky");
    EXPECT_EQ(app->getLandStack()->getRegion(), "land");
    EXPECT_NE(app->getMouseCursorMgr(), nullptr);
    EXPECT_NE(getVornhelmDebugManager(), nullptr);
    EXPECT_NE(app->getCurrentState(), nullptr);
    EXPECT_TRUE(engine().logContains("Sound Engine initialized.\n")) << engine().getLog();
    EXPECT_FALSE(engine().logContains("Sound Engine failed to initialize.\n"));
    ASSERT_NE(app->getSoundSystem(), nullptr);
    EXPECT_EQ(engine::getSoundSystem(), app->getSoundSystem()) << "the engine plays through it";
}

// The scene was connected to the engine's frame and updated once more by the
// application's frame handler: every fade, slide, particle, coin flight and
// shake ran twice as fast as the level.
TEST_F(VornhelmAppTest, RegressionTheSceneIsUpdatedOncePerFrame)
{
    start();
    leaveLoading();
    auto* layer = dynamic_cast<engine::Container*>(app->getScene()->getLayer("skymenu"));
    ASSERT_NE(layer, nullptr);
    RefPtr<UpdateCounter> counter = new UpdateCounter;
    layer->addChild(counter.get());
    // Three frames of a tenth: the counter must read 3, one update per frame.
    for (int i = 0; i < 3; ++i)
        frame(0.1f);
    EXPECT_EQ(counter->updates, 3);
}

TEST_F(VornhelmAppTest, RegressionASlideOfOneSecondTakesTenFramesOfATenth)
{
    start();
    leaveLoading();
    VornhelmScene* scene = app->getScene();
    // 1.0 s of slide at 0.1 s a frame ends in 10 frames. The cap of 30 stops the loop if the slide
    // never ends.
    scene->slideToRegion(1.0f, "land");
    int frames = 0;
    for (; frames < 30 && scene->isSliding(); ++frames)
        frame(0.1f);
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(scene->getCurrentRegion(), "land");
}

// The switch was set after the scene's own update had run, so the scene
// went on for one frame after a job began to hold the world, and stood
// still for one frame after it ended.
TEST_F(VornhelmAppTest, TheScenesSwitchHoldsItsShakeInTheFrameTheWorldIsHeld)
{
    start();
    VornhelmScene* scene = app->getScene();
    // With a decay of 10 per second, one frame of 0.1 s takes the shake from 10 to 9.
    scene->shakeMagnitude = 10.0f;
    scene->shakeDecay = 10.0f;
    frame(0.1f);
    EXPECT_FLOAT_EQ(scene->shakeMagnitude, 9.0f);
    // The fake loader holds the world. In that same frame the scene is switched off and the shake
    // stays 9; once released, the next frame takes it to 8.
    loader->mayUpdate = false;
    frame(0.1f);
    EXPECT_FALSE(scene->enabled);
    EXPECT_FLOAT_EQ(scene->shakeMagnitude, 9.0f);
    loader->mayUpdate = true;
    frame(0.1f);
    EXPECT_FLOAT_EQ(scene->shakeMagnitude, 8.0f);
}

TEST_F(VornhelmAppTest, TheSceneIsDrawnOncePerFrameOverTheClearedBackSurface)
{
    start();
    auto* layer = dynamic_cast<engine::Container*>(app->getScene()->getLayer("skymenu"));
    ASSERT_NE(layer, nullptr);
    // The only image in the scene: one blit means the scene was drawn once.
    layer->addChild(new engine::Image(new testsupport::TestSurface(8, 8, "mark")));
    testsupport::RecordingDrawContext context;
    // The draw signal is emitted by hand with a recording context, which keeps each clear and blit
    // in order.
    engine().drawSignal.emit(&context);
    const auto& ops = context.ops();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, testsupport::RecordingDrawContext::Kind::Clear);
    EXPECT_EQ(context.ops(testsupport::RecordingDrawContext::Kind::Clear).size(), 1u);
    EXPECT_EQ(context.blits().size(), 1u);
}

TEST_F(VornhelmAppTest, DebugActionsAndLoggingFollowTheDataFlagAndTheCommandLine)
{
    struct Case {
        bool dataFlag;
        const char* commandLine;
        bool debugActions;
        bool logging;
    };
    // Debug actions come on with the data flag or "-quorbelt". Logging comes on with either of
    // those or with "-log" alone.
    const Case cases[] = {
        {false, "", false, false},          {true, "", true, true},
        {false, "-quorbelt", true, true},   {false, "-log", false, true},
        {false, "-log -quorbelt", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        engine().getCmdLineParser()->parse(c.commandLine);
        appClass->allowDebugActions = c.dataFlag;
        RefPtr<VornhelmApp> fresh = new VornhelmApp(appClass.get(), nullptr);
        // A fresh application needs the fixture's loader too, or init would start a real load.
        useFakeLoader(fresh.get());
        fresh->init(&engine());
        VornhelmDebugManager* debug = getVornhelmDebugManager();
        ASSERT_NE(debug, nullptr);
        EXPECT_EQ(debug->debugActionsAllowed, c.debugActions);
        EXPECT_EQ(debug->logging, c.logging);
        EXPECT_EQ(engine().isLogging(), c.logging);
        EXPECT_EQ(engine().logContains("STATE app: Loading\n"), c.logging);
        fresh->shutdown();
        fresh = nullptr;
        engine().clearLog();
        // Shutting down and letting go the application empties the dataset stack, so the fixture's
        // data go back on before the next case.
        pushFixtureData();
    }
}

TEST_F(VornhelmAppTest, FocusLossThrottlesUnlessSuppressed)
{
    start();
    leaveLoading();
    app->onActivate(false);
    // Losing focus drops the engine to lowPriorityTargetFps (10). Suppressing brings back
    // targetFps (60) without regaining focus.
    EXPECT_EQ(engine().getTargetFps(), 10);
    app->suppressThrottle(true);
    EXPECT_EQ(engine().getTargetFps(), 60);
    app->suppressThrottle(false);
    EXPECT_EQ(engine().getTargetFps(), 10);
    app->onActivate(true);
    EXPECT_EQ(engine().getTargetFps(), 60);
    app->setThrottleReason("loading", true);
    // The same reason set twice counts once, so a single false clears it and 60 returns.
    app->setThrottleReason("loading", true);
    EXPECT_EQ(engine().getTargetFps(), 10);
    app->setThrottleReason("loading", false);
    EXPECT_EQ(engine().getTargetFps(), 60);
}

TEST_F(VornhelmAppTest, ActivationIsSignalled)
{
    start();
    struct Listener : sigslot::HasSlots {
        void on(bool active) { seen.push_back(active); }
        std::vector<bool> seen;
    } listener;
    app->activated.connect(&listener, &Listener::on);
    // Two engine activation events arrive at the listener in order, false then true.
    engine().activationSignal.emit(false);
    engine().activationSignal.emit(true);
    EXPECT_EQ(listener.seen, (std::vector<bool>{false, true}));
}

TEST_F(VornhelmAppTest, MusicFadesAtTwoAndAHalfPerSecondAndIsSilentWhileInactive)
{
    start();
    ASSERT_NE(app->getMusicPlayer(), nullptr);
    std::vector<int> volumes;
    // Records each stream volume the application sends to the backend, on a 0 to 100 scale (0.75
    // is sent as 75).
    app->getMusicPlayer()->getBass()->fn.setConfig = [&](int option, int value) {
        if (option == plat::MusicBackend::kConfigStreamVolume)
            volumes.push_back(value);
        return true;
    };
    frame(0.1f);
    // Fading at 2.5 per second: 0.1 s moves the volume from 0 to 0.25.
    EXPECT_FLOAT_EQ(app->getMusicVolume(), 0.25f);
    app->onActivate(false);
    frame(0.1f);
    // While inactive, the stored volume goes on to 0.5 but the backend is sent 0.
    EXPECT_FLOAT_EQ(app->getMusicVolume(), 0.5f) << "the stored volume keeps moving";
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back(), 0) << "the player is silent at once";
    app->onActivate(true);
    frame(0.1f);
    EXPECT_FLOAT_EQ(app->getMusicVolume(), 0.75f);
    EXPECT_EQ(volumes.back(), 75);
    // 0.75 + 2.5 × 1.0 would pass 1, so the volume stops at the target 1.0.
    frame(1.0f);
    EXPECT_FLOAT_EQ(app->getMusicVolume(), 1.0f);
    app->setMusicEnabled(false);
    EXPECT_FLOAT_EQ(app->getMusicTarget(), 0.0f);
    frame(0.2f);
    // Target 0: 0.2 s × 2.5 takes 1.0 down to 0.5.
    EXPECT_FLOAT_EQ(app->getMusicVolume(), 0.5f);
}

TEST_F(VornhelmAppTest, MusicStackKeepsThePlayingNameAndStopsOnAnEmptyTop)
{
    start();
    // The stack is traced as follows. setMusic twice leaves [title]. push/pop title gives
    // [title,title] then [title]; push/pop map gives [title,map] then [title]. push "" gives
    // [title,""]. Two pops empty it and the third does nothing.
    app->setMusic("title");
    EXPECT_EQ(app->getCurrentMusic(), "title");
    app->setMusic("title");
    EXPECT_EQ(app->getMusicStack().size(), 1u);
    app->pushMusic("title");
    EXPECT_EQ(app->getCurrentMusic(), "title");
    app->popMusic();
    EXPECT_EQ(app->getCurrentMusic(), "title");
    app->pushMusic("map");
    EXPECT_EQ(app->getCurrentMusic(), "map");
    app->popMusic();
    EXPECT_EQ(app->getCurrentMusic(), "title");
    app->pushMusic("");
    EXPECT_EQ(app->getCurrentMusic(), "");
    app->popMusic();
    app->popMusic();
    app->popMusic();  // popping an empty stack does nothing
    EXPECT_TRUE(app->getMusicStack().empty());
    EXPECT_EQ(app->getCurrentMusic(), "title") << "an empty stack leaves the music as it is";
}

// The fixture's theme with three short tracks and the group "title" of two.
void addMusic(Theme& theme)
{
    // Three tracks "a", "b" and "c", with "a" and "b" weighted equally in the random group
    // "title".
    for (const char* name : {"a", "b", "c"})
        theme.addMusic(name, std::string("music/") + name + ".ogg", 0.0f, 0.0f, 1.0f, 0, true);
    RandMusicGroup group;
    group.tracks.add("a", 1.0f);
    group.tracks.add("b", 1.0f);
    theme.addRandMusic(group, "title");
}

// The file of the track the theme last handed to the player.
std::string chosenFile(Theme& theme)
{
    GameMusicClip* clip = theme.getCurrentMusic();
    // An empty file name stands for no clip handed to the player.
    return clip ? clip->getFile() : std::string();
}

TEST_F(VornhelmAppTest, RandomMusicNeverPlaysTheSameTrackTwiceInARow)
{
    addMusic(*data->getTheme());
    start();
    std::string last;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // "__rand" picks again each round, because setMusic("") clears the music between rounds.
        // The first round compares against the empty string.
        app->setMusic("__rand");
        const std::string file = chosenFile(*data->getTheme());
        ASSERT_FALSE(file.empty());
        EXPECT_NE(file, last);
        last = file;
        app->setMusic("");
    }
}

TEST_F(VornhelmAppTest, AGroupsTrackIsKeptUntilTheChoicesAreCleared)
{
    addMusic(*data->getTheme());
    start();
    app->setMusic("title");
    const std::string first = chosenFile(*data->getTheme());
    // The group picks "a" or "b"; which one is left to chance.
    ASSERT_TRUE(first == "music/a.ogg" || first == "music/b.ogg") << first;
    for (int round = 0; round < 10; ++round) {
        app->pushMusic("c");
        EXPECT_EQ(chosenFile(*data->getTheme()), "music/c.ogg");
        app->popMusic();
        // Ten rounds of covering the group with "c" and uncovering it must each bring back the
        // first pick.
        EXPECT_EQ(chosenFile(*data->getTheme()), first) << "the group's track is remembered";
    }
    // Cleared, the group picks anew and avoids its last pick.
    bool changed = false;
    // With two tracks and the last pick avoided, one clear should already change the track. The
    // loop allows up to five tries.
    for (int round = 0; round < 5 && !changed; ++round) {
        app->clearMusicChoices();
        app->pushMusic("c");
        app->popMusic();
        changed = chosenFile(*data->getTheme()) != first;
    }
    EXPECT_TRUE(changed);
}

TEST_F(VornhelmAppTest, AnEmptyTopStopsThePlayingMusic)
{
    addMusic(*data->getTheme());
    start();
    app->setMusic("a");
    ASSERT_NE(app->getMusicPlayer()->getState(), nullptr);
    EXPECT_TRUE(app->getMusicPlayer()->getState()->isPlaying());
    app->pushMusic("");
    // Five seconds gives the fade to silence ample time.
    frame(5.0f);
    EXPECT_FALSE(app->getMusicPlayer()->getState()->isPlaying());
    app->popMusic();
    EXPECT_EQ(app->getCurrentMusic(), "a");
    EXPECT_TRUE(app->getMusicPlayer()->getState()->isPlaying()) << "the track under it plays again";
}

TEST_F(VornhelmAppTest, AModuleOfTheThemeJoinsThePlayersClipsAndPlays)
{
    data->getTheme()->addMusic("bonus", "music/bonus.MOD", 0.0f, 0.0f, 1.0f, 0, true);
    start();
    std::vector<std::string> loaded;
    // The module load is caught and answered with a made-up handle, so no file is read.
    app->getMusicPlayer()->getBass()->fn.musicLoad = [&](const std::string& file, uint32_t) {
        loaded.push_back(file);
        return TavroBassInstance::Handle(7);
    };
    engine().clearLog();
    app->setMusic("bonus");
    frame(0.1f);
    // Two frames give the player time to load and start the module.
    frame(0.1f);
    EXPECT_EQ(loaded, std::vector<std::string>{"music/bonus.MOD"});
    EXPECT_FALSE(engine().logContains("failed to find a clip")) << engine().getLog();
    // Played again, it is the clip already there.
    app->setMusic("");
    app->setMusic("bonus");
    frame(0.1f);
    // Played again, it loads nothing new: the count stays 1.
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(VornhelmAppTest, AQuitRequestWaitsForPendingPopsThenOpensTheDialog)
{
    start();
    leaveLoading();
    RefPtr<GenericScreen> menu = new GenericScreen;
    app->setQuitDialog(new GenericScreen);
    ASSERT_TRUE(app->pushScreen(menu.get(), false, false, true));
    // The menu's pop is only queued. The close request arrives while it is pending.
    app->requestPopScreen(menu.get());
    engine().closeRequestSignal.emit();
    EXPECT_TRUE(app->isQuitRequested());
    // The first frame runs the pending pop and holds back the dialog. The second opens it on the
    // sky stack and clears the request without quitting.
    frame();
    EXPECT_FALSE(app->isInMenuStacks(menu.get())) << "the pop ran in this update";
    EXPECT_FALSE(app->isInMenuStacks(app->getQuitDialog()));
    frame();
    EXPECT_TRUE(app->getSkyStack()->contains(app->getQuitDialog()));
    EXPECT_FALSE(app->isQuitRequested());
    EXPECT_FALSE(engine().hasQuit());
}

TEST_F(VornhelmAppTest, AQuitRequestWaitsForTheRegionSlideToEnd)
{
    start();
    leaveLoading();
    app->setQuitDialog(new GenericScreen);
    app->getScene()->slideToRegion(1.0f, "land");
    ASSERT_TRUE(app->getScene()->isSliding());
    engine().closeRequestSignal.emit();
    // The request stays pending while the slide runs. The frame after the slide ends opens the
    // dialog.
    frame(0.1f);
    EXPECT_TRUE(app->isQuitRequested());
    EXPECT_FALSE(app->isInMenuStacks(app->getQuitDialog()));
    for (int step = 0; step < 30 && app->getScene()->isSliding(); ++step)
        frame(0.1f);
    ASSERT_FALSE(app->getScene()->isSliding());
    frame(0.1f);
    EXPECT_TRUE(app->getSkyStack()->contains(app->getQuitDialog()));
    EXPECT_FALSE(app->isQuitRequested());
}

TEST_F(VornhelmAppTest, AQuitRequestWithoutADialogQuitsAtOnce)
{
    start();
    leaveLoading();
    // With no quit dialog set, the next frame quits the engine with exit code 0.
    engine().closeRequestSignal.emit();
    frame();
    EXPECT_TRUE(engine().hasQuit());
    EXPECT_EQ(engine().getExitCode(), 0);
}

TEST_F(VornhelmAppTest, ScreensGoOnTheStackTheyAskFor)
{
    start();
    RefPtr<GenericScreen> sky = new GenericScreen;
    RefPtr<GenericScreen> land = new GenericScreen;
    EXPECT_TRUE(app->pushScreen(sky.get(), true, false, true));
    EXPECT_TRUE(app->pushScreen(land.get(), false, true, true));
    EXPECT_TRUE(app->getSkyStack()->contains(sky.get()));
    EXPECT_TRUE(app->getLandStack()->contains(land.get()));
    // popScreenNow returns true only when it removed the screen, so a second call on the same
    // screen gives false.
    EXPECT_TRUE(app->popScreenNow(land.get()));
    EXPECT_FALSE(app->popScreenNow(land.get()));
    app->requestPopScreen(land.get());  // on no stack: nothing happens
    frame();
    // A pop asked for a screen on no stack is not kept in the queue.
    EXPECT_TRUE(app->getPendingPops().empty());
}

// Screens asked to leave in one frame leave in the order asked: each removal
// shows the next top screen again and starts its transitions. They left in
// the order of their addresses; here the one asked first lies higher.
TEST_F(VornhelmAppTest, RegressionScreensAskedToLeaveInOneFrameLeftInTheOrderOfTheirAddresses)
{
    start();
    RefPtr<GenericScreen> one = new GenericScreen;
    RefPtr<GenericScreen> other = new GenericScreen;
    ASSERT_TRUE(app->pushScreen(one.get(), true, false, true));
    ASSERT_TRUE(app->pushScreen(other.get(), true, false, true));
    // std::less gives a total order even on unrelated pointers. first is the screen at the higher
    // address of the two, whichever was pushed first.
    const bool oneHigher = std::less<GenericScreen*>()(other.get(), one.get());
    GenericScreen* first = oneHigher ? one.get() : other.get();
    GenericScreen* second = oneHigher ? other.get() : one.get();
    RemovedScreens removed;
    app->getSkyStack()->screenRemoved.connect(&removed, &RemovedScreens::onRemoved);
    app->requestPopScreen(first);
    app->requestPopScreen(second);
    app->requestPopScreen(first);  // asked twice: one pop, in its first place
    // The repeated request adds nothing; the queue keeps first and second in the order asked.
    EXPECT_EQ(app->getPendingPops(), (std::vector<GenericScreen*>{first, second}));
    frame();
    EXPECT_EQ(removed.screens, (std::vector<GenericScreen*>{first, second}));
    EXPECT_TRUE(app->getPendingPops().empty());
}

// Options opened from the in-game menu go over it: the menu stays shown under
// them, darkened by the sky's darkening layer, and takes input again once
// they close. The title stays under its menus the same way.
TEST_F(VornhelmAppTest, RegressionTheInGameMenuIsDarkenedUnderTheMenusOpenedFromIt)
{
    start();
    RefPtr<testsupport::StandInGameMgr> manager = new testsupport::StandInGameMgr;
    RefPtr<GenericScreen> inGameMenu = new GenericScreen;
    RefPtr<GenericScreen> title = new GenericScreen;
    manager->inGameMenu = inGameMenu.get();
    app->setTitleScreen(title.get());
    // The same checks run with the in-game menu and then with the title under the options.
    for (GenericScreen* under : {inGameMenu.get(), title.get()}) {
        SCOPED_TRACE(under == title.get() ? "the title" : "the in-game menu");
        RefPtr<GenericScreen> options = new GenericScreen;
        ASSERT_TRUE(app->pushScreen(under, true, false, true));
        frame();
        ASSERT_TRUE(app->pushScreen(options.get(), true, false, true));
        frame();
        frame();
        const ScreenList unders{RefPtr<GenericScreen>(under)};
        EXPECT_EQ(app->getSkyStack()->getUnderMenus(), unders);
        EXPECT_EQ(under->getState(), GenericScreen::STATE_SHOWN) << "not hidden";
        // 0.5 is the darkenOpacity the fixture gives every darkening layer. Here the sky's
        // darkening layer aims at it while a menu lies under another, and at 0 once it is alone
        // again.
        EXPECT_EQ(app->getScene()->getDarkenLayer("darken_sky")->target, 0.5f);
        EXPECT_FALSE(app->getScene()->isInputAllowed(under));
        EXPECT_TRUE(app->getScene()->isInputAllowed(options.get()));

        EXPECT_TRUE(app->popScreenNow(options.get()));
        frame();
        EXPECT_EQ(app->getScene()->getDarkenLayer("darken_sky")->target, 0.0f);
        EXPECT_TRUE(app->getScene()->isInputAllowed(under));
        EXPECT_TRUE(app->popScreenNow(under));
        frame();
    }
    app->setTitleScreen(nullptr);
}

namespace bubble {

// The smallest owner and layout state that can show a screen; onDone does nothing, so only exit()
// takes the screen away.
class Owner;
class OwnerState : public StaticState<Owner> {};
class BubbleState : public LayoutState<OwnerState> {
public:
    void onDone() override {}
};

} // namespace bubble

// The level's "Level complete!" bubble goes on the land stack as the level's
// cool-down shows it; the game is then left while it shows (the level's state
// exits before its time-out): the bubble leaves the stack with its input
// layer, and the scene deletes it.
TEST_F(VornhelmAppTest, RegressionALayoutStateLeftWhileItsScreenShowsTakesItOffItsMenuStack)
{
    start();
    // The bubble's layout is read from the shipped game data, not from the fixture.
    engine().setBaseDirectory(VH_GAMEDATA_DIR);
    VornhelmScene* scene = app->getScene();
    auto* menuLayer = dynamic_cast<engine::Container*>(scene->getLayer("menu"));
    ASSERT_NE(menuLayer, nullptr);
    const int inputLayers = scene->getInputLayerCount();

    bubble::BubbleState state;
    state.showLayout("config/screens/levelcompletebubble.xml", 0.3f, 0.5f, false, false, true);
    GenericScreen* shown = state.screen.get();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(app->getLandStack()->contains(shown));
    EXPECT_EQ(scene->getInputLayerCount(), inputLayers + 1);
    // The bubble is the menu layer's only child.
    EXPECT_EQ(menuLayer->getChildCount(), 1);
    frame();

    // exit() takes the screen off the land stack at once, with its input layer. The scene deletes
    // it at the next frame.
    state.exit();
    EXPECT_FALSE(app->getLandStack()->contains(shown));
    EXPECT_EQ(scene->getInputLayerCount(), inputLayers);
    EXPECT_TRUE(app->getLandStack()->getMenus().empty());
    EXPECT_TRUE(app->getLandStack()->getPopups().empty());
    EXPECT_TRUE(app->getLandStack()->getUnderMenus().empty());
    frame();
    EXPECT_EQ(menuLayer->getChildCount(), 0) << "the scene deleted the bubble";
}

// A table that keeps no rows takes no score, empty or not; an empty table
// that keeps rows takes any. Both tables answer the same way through the
// application (the untimed one without a game mode).
TEST_F(VornhelmAppTest, RegressionTheApplicationAndItsTableAgreeWhetherAScoreIsAHighScore)
{
    testsupport::TempStore store;
    engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
    RefPtr<engine::PersistKey> root(testsupport::TempStore::openUserKey("V\\G"));
    ASSERT_NE(root, nullptr);
    struct Case {
        int maxEntries;
        bool high;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.maxEntries);
        RefPtr<HighScoreScreenClass> tableClass = new HighScoreScreenClass;
        tableClass->maxEntries = c.maxEntries;
        // Each case gets its own key ("untimed0", "untimed3"), so no rows carry over between
        // cases.
        RefPtr<engine::PersistKey> key(engine().openChildKey(root.get(), "untimed" + std::to_string(c.maxEntries)));
        // Only an untimed table is set; the timed table is null.
        app->setHighScoreTables(nullptr, new HighScoreScreen(tableClass.get(), key.get()));
        ASSERT_TRUE(app->getUntimedHighScores()->getRows().empty());
        EXPECT_EQ(app->getUntimedHighScores()->isHighScore(100), c.high);
        EXPECT_EQ(app->isHighScore(100), c.high);
        app->setHighScoreTables(nullptr, nullptr);
    }
}

TEST_F(VornhelmAppTest, HighScoresRoundUpToTheNextTenWithoutOverflow)
{
    const std::pair<int, int> cases[] = {
        {1234, 1240}, {1240, 1240}, {1, 10}, {0, 0}, {-5, -5}, {2147483640, 2147483640},
        {2147483641, 2147483640}, {2147483645, 2147483640}, {INT_MAX, 2147483640},
    };
    // Worked values: 1234 gives 1240, 1 gives 10, and 0 and -5 stay as they are. Near INT_MAX
    // (2147483647), the next ten, 2147483650, would not fit, so 2147483641 to INT_MAX give
    // 2147483640.
    for (const auto& [score, rounded] : cases)
        EXPECT_EQ(VornhelmApp::roundHighScore(score), rounded) << score;
}

TEST_F(VornhelmAppTest, HighScoresGoRoundedIntoTheTableOfTheirMode)
{
    testsupport::TempStore store;
    engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
    RefPtr<engine::PersistKey> root(testsupport::TempStore::openUserKey("V\\G"));
    ASSERT_NE(root, nullptr);
    RefPtr<HighScoreScreenClass> tableClass = new HighScoreScreenClass;
    tableClass->maxEntries = 3;
    RefPtr<engine::PersistKey> timedKey(engine().openChildKey(root.get(), "timed"));
    RefPtr<engine::PersistKey> untimedKey(engine().openChildKey(root.get(), "untimed"));
    app->setHighScoreTables(new HighScoreScreen(tableClass.get(), timedKey.get()),
                            new HighScoreScreen(tableClass.get(), untimedKey.get()));

    // true sends "Ada" to the untimed table and false sends "Bo" to the timed one; each score is
    // rounded first (1234 to 1240, 2147483645 to 2147483640).
    app->addHighScore("Ada", 1234, true);
    app->addHighScore("Bo", 2147483645, false);
    const auto untimed = app->getUntimedHighScores()->getRows();
    const auto timed = app->getTimedHighScores()->getRows();
    ASSERT_EQ(untimed.size(), 1u);
    EXPECT_EQ(untimed[0].score, 1240);
    EXPECT_EQ(untimed[0].name, "Ada");
    ASSERT_EQ(timed.size(), 1u);
    EXPECT_EQ(timed[0].score, 2147483640);
    EXPECT_TRUE(app->isHighScore(1240)) << "the untimed table answers without a game mode";
    EXPECT_FALSE(app->isHighScore(1239));

    app->setHighScoreTables(nullptr, nullptr);
}

// Without a theme nothing starts: the success path runs on the shipped
// theme in the title suite.
TEST_F(VornhelmAppTest, EffectsStartInTheFxLayerAndAnEmptyNameSpawnsNothing)
{
    start();
    // An empty name spawns nothing, so the fx layer stays empty.
    app->spawnEffectAt("", engine::Vector2<float>(5.0f, 5.0f));
    auto* fx = dynamic_cast<engine::Container*>(app->getScene()->getLayer("fx"));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getChildCount(), 0);
    EXPECT_EQ(app->spawnEffect("nosuch", nullptr), nullptr) << "the fixture has no theme";
}

TEST_F(VornhelmAppTest, HoverAndButtonsFeedTheCursorConditions)
{
    start();
    RefPtr<ButtonBase> button = new TextButton;
    button->setName("play");
    // A reference to the manager's live set: every check below sees the state just after each
    // emitted event.
    const std::set<std::string>& states = app->getMouseCursorMgr()->getActiveStates();
    engine().componentEnteredSignal.emit(button.get());
    // Entering a button sets "overbutton" and "buttonname:" followed by the button's name.
    EXPECT_TRUE(states.count("overbutton"));
    EXPECT_TRUE(states.count("buttonname:play"));
    engine().leftDownSignal.emit(engine::Vector2<int>(1, 1));
    engine().rightDownSignal.emit(engine::Vector2<int>(1, 1));
    EXPECT_TRUE(states.count("leftmousedown"));
    EXPECT_TRUE(states.count("rightmousedown"));
    engine().componentLeftSignal.emit(button.get());
    engine().leftUpSignal.emit(engine::Vector2<int>(1, 1));
    engine().rightUpSignal.emit(engine::Vector2<int>(1, 1));
    EXPECT_FALSE(states.count("overbutton"));
    EXPECT_FALSE(states.count("buttonname:play"));
    EXPECT_FALSE(states.count("leftmousedown"));
    EXPECT_FALSE(states.count("rightmousedown"));
}

// A button under the pointer that leaves the scene, because its screen is
// emptied (its last reference then the scene's) or because it is taken out
// while something else keeps it, ends its hover at the next frame: the
// cursor conditions it asked for are withdrawn without the pointer moving.
TEST_F(VornhelmAppTest, RegressionAHoveredButtonThatLeavesTheSceneWithdrawsItsCursorConditions)
{
    start();
    const std::set<std::string>& states = app->getMouseCursorMgr()->getActiveStates();
    // A 40x20 face placed at (100,100), so the pointer at (110,105) falls inside the button.
    RefPtr<testsupport::TestSurface> face = new testsupport::TestSurface(40, 20, "face");
    for (const bool keptElsewhere : {false, true}) {
        SCOPED_TRACE(keptElsewhere ? "taken out, kept elsewhere" : "its screen emptied");
        RefPtr<GenericScreen> screen = new GenericScreen;
        RefPtr<ImageButton> button = new ImageButton;
        button->setName("play");
        ASSERT_TRUE(button->setImages(face.get(), nullptr, nullptr));
        button->setPosition(100.0f, 100.0f);
        screen->addChild(button.get());
        ASSERT_TRUE(app->pushScreen(screen.get(), true, false, true));
        // Two frames let the pushed screen show before the pointer moves onto the button.
        frame();
        frame();
        engine().mouseMoveSignal.emit(engine::Vector2<int>(110, 105));
        ASSERT_EQ(button->getState(), ButtonBase::STATE_OVER);
        ASSERT_TRUE(states.count("overbutton"));
        ASSERT_TRUE(states.count("buttonname:play"));

        // A plain pointer kept for the check below. It is read only in the kept-elsewhere case,
        // where the button still exists.
        ButtonBase* watched = button.get();
        if (keptElsewhere) {
            screen->removeChild(button.get());
        } else {
            screen->removeAllChildren();
            // Drops the test's own reference, leaving the scene's the last one.
            button = nullptr;
        }
        // No pointer movement follows: this frame alone must end the hover.
        frame();
        EXPECT_FALSE(states.count("overbutton"));
        EXPECT_FALSE(states.count("buttonname:play"));
        EXPECT_EQ(app->getScene()->getHover(), nullptr);
        if (keptElsewhere) {
            EXPECT_EQ(watched->getState(), ButtonBase::STATE_UP);
        }
        EXPECT_TRUE(app->popScreenNow(screen.get()));
        frame();
    }
}

TEST_F(VornhelmAppTest, KeyOFlipsTheSceneDebugSwitchesOnlyWithDebugActions)
{
    start();
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    VornhelmScene* scene = app->getScene();
    // Ctrl is held throughout. Without debug actions the key does nothing; with them, ctrl flips
    // overdraw, and ctrl with shift flips blit modes while leaving overdraw as it was.
    debug->ctrlDown = true;
    app->onKey(VornhelmApp::kKeyOverdraw);
    EXPECT_FALSE(scene->showOverdraw) << "debug actions are off";
    debug->debugActionsAllowed = true;
    app->onKey(VornhelmApp::kKeyOverdraw);
    EXPECT_TRUE(scene->showOverdraw);
    EXPECT_FALSE(scene->showBlitModes);
    debug->shiftDown = true;
    app->onKey(VornhelmApp::kKeyOverdraw);
    EXPECT_TRUE(scene->showBlitModes);
    EXPECT_TRUE(scene->showOverdraw);
    // A different key leaves the switches as they are.
    app->onKey(VornhelmApp::kKeyOverdraw + 1);
    EXPECT_TRUE(scene->showBlitModes);
}

TEST_F(VornhelmAppTest, AFatalErrorLeavesFullScreen)
{
    start();
    engine().setFullScreen(true);
    // The frame lets the application see the engine's full-screen state before the error.
    frame();
    EXPECT_TRUE(app->isFullScreen());
    engine::fatalErrorSignal().emit("here", 1, engine::ERROR_ACTION_NONE, "broken");
    EXPECT_FALSE(engine().isFullScreen());
}

// No update comes after the application's shutdown: a level let go in the
// last second of play, still fading out, is ended there (the story's own
// level ends its fade and goes in StoryLevelContent's regression).
TEST_F(VornhelmAppTest, ShutdownEndsTheFadesOfLevelsStillFadingOut)
{
    struct RecordingFade : IFadingLevel {
        int ended = 0;
        // Removes itself from FadingLevels as a real level does when its fade ends. Without that,
        // the list would still hold it after shutdown.
        void endFadeNow() override
        {
            ++ended;
            FadingLevels::remove(this);
        }
    };
    RecordingFade first, second;
    start();
    FadingLevels::add(&first);
    FadingLevels::add(&second);
    app->shutdown();
    EXPECT_EQ(first.ended, 1);
    EXPECT_EQ(second.ended, 1);
    // Both fades end exactly once and the list is left empty.
    EXPECT_EQ(FadingLevels::count(), 0u);
}

TEST_F(VornhelmAppTest, DestructionEmptiesTheDatasetStackAndTheGlobals)
{
    start();
    // After start() the stack holds data, including the fixture's own dataset.
    EXPECT_FALSE(stack->isEmpty());
    app->shutdown();
    // Letting go the last reference destroys the application. The stack and the three globals must
    // all be empty after it.
    app = nullptr;
    EXPECT_TRUE(stack->isEmpty());
    EXPECT_EQ(getVornhelmApp(), nullptr);
    EXPECT_EQ(getGenericApplication(), nullptr);
    EXPECT_EQ(getVornhelmDebugManager(), nullptr) << "the debug manager goes with the application";
}

} // namespace
