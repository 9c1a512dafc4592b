// The game's own data from start to title on the headless engine with real
// surfaces, as loose files and from the archive (the loading screen then
// read loose beside it): the screens the title builds, the command table,
// the quit dialog, the window overlay, the hero buttons and the high-score
// book, and the way back from a game.

#include "dxdriver/RegistryKey.h"
#include "engine/Container.h"
#include "engine/PersistKey.h"
#include "engine/WindowConfig.h"
#include "music/BassMusicPlayer.h"
#include "platform/Audio.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "engine/SoundHandle.h"
#include "source/data/PersistRootMap.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/app/CreateVornhelmApp.h"
#include "source/game/app/LoadingState.h"
#include "source/game/app/AppPlayState.h"
#include "source/game/app/TitleState.h"
#include "source/game/factories/GameFactories.h"
#include "source/game/mode/GameMode.h"
#include "source/game/users/VornhelmUserData.h"
#include "source/game/options/VornhelmOptionScreen.h"
#include "source/game/options/VornhelmOptions.h"
#include "source/game/users/VornhelmUserManager.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/game/StandInBuildingRegistry.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInMap.h"
#include "tests/support/TempStore.h"
#include "ui/GenericScreen.h"
#include "source/tools/HighScoreScreen.h"
#include "ui/MenuStack.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// Each test runs twice: the bool parameter picks the data directory in the constructor, false for
// the loose files and true for the archive, and the suite names at the end call the two runs
// LooseFiles and Archive.
class VornhelmAppTitleTest : public testsupport::RealSurfaceTest, public ::testing::WithParamInterface<bool> {
protected:
    VornhelmAppTitleTest()
    {
        registerGameFactories();
        // A mode starts its game over stand-ins of what later parts fill in.
        testsupport::StandInGameMgr::fillSlot(slots);
        testsupport::StandInMap::fillSlot(slots);
        testsupport::StandInBuildingRegistry::fillSlot(slots);
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        engine().setBaseDirectory(GetParam() ? VH_GAMEDATA_ARCHIVE_DIR : VH_GAMEDATA_DIR);
        engine().getCmdLineParser()->parse("-log");
    }
    // Some tests already shut the app down and null it, so the teardown only drops the mode and
    // shuts down when an app is still held. The game mode is dropped before shutdown. Afterwards
    // both persist roots are cleared and the archive is forgotten, so the next test's start
    // rebuilds them.
    ~VornhelmAppTitleTest() override
    {
        if (app) {
            app->dropGameMode();
            app->shutdown();
        }
        app = nullptr;
        releaseVornhelmDebugManager();
        BassMusicPlayer::destroyInstance();
        setPersistRoot(VornhelmApp::kPersistRoot, nullptr);
        setPersistRoot(kPersistRootPlayer, nullptr);
        forgetGameArchive();
    }

    // Start to the first update that finds the loader done: the loading
    // screen then says "Initializing Game". The loader's thread may finish
    // during any frame, so the test waits for what the state saw, not for
    // the thread.
    void startToInitializing()
    {
        bootstrap.reset();  // the last start's stack goes before the next is made
        bootstrap = std::make_unique<testsupport::ScopedRootBootstrap>();
        app = createVornhelmApp();
        ASSERT_NE(app, nullptr);
        engine::WindowConfig config;
        app->configure(config);
        app->init(&engine());
        ASSERT_EQ(app->getCurrentState(), app->getLoadingState());
        ILoadingThread* loader = app->getLoadingState()->getLoader();
        ASSERT_NE(loader, nullptr);
        // The loop allows at most 3000 frames, with a 2 ms sleep after each frame that began with
        // the loader still busy, so a stuck loader fails the asserts below after roughly six
        // seconds of sleeping. Once the loader reports done, frames run without sleeping until the
        // state shows the text.
        for (int i = 0; i < 3000 && !showsInitializing(); ++i) {
            // isDone is read before the frame, so the sleep decision uses what was true going into
            // that update. A thread that finishes mid-frame still gets one more frame without a
            // sleep.
            const bool done = loader->isDone();
            frame(0.01f);
            if (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // If the loop ran out, these asserts fail the test here, so callers can rely on the
        // loading state sitting at "Initializing Game".
        ASSERT_TRUE(loader->isDone());
        ASSERT_TRUE(showsInitializing());
    }

    // This returns false rather than crashing while the loading screen or its "job" text item does
    // not exist yet.
    bool showsInitializing() const
    {
        GenericScreen* loading = app->getLoadingState()->getScreen();
        TextItem* job = loading ? loading->findTextItem("job") : nullptr;
        return job && job->getString() == "Initializing Game";
    }

    // The frame after "Initializing Game" builds the title's screens and switches to the title
    // state. The first test shows the title screen is still null one frame earlier.
    void startToTitle()
    {
        startToInitializing();
        frame();  // the screens
        ASSERT_EQ(app->getCurrentState(), app->getTitleState());
    }

    // A current player (its key as root 502), with or without hero mode.
    void play(const std::string& name, bool heroMode)
    {
        // The hero flag is written straight into the user data, so updateHeroModeButtons must
        // follow to refresh the title's hero buttons and the timed table in the high-score book.
        app->onUserChanged(name);
        ASSERT_NE(app->getUserData(), nullptr);
        app->getUserData()->setHeroModeUnlocked(heroMode);
        app->updateHeroModeButtons();
    }

    // Each call is one engine update with a default step of 0.05 seconds. Tests that wait on the
    // camera or on deferred screen changes count these steps.
    void frame(float seconds = 0.05f) { engine().emitUpdate(seconds); }

    // A null screen counts as not in the sky stack, which lets the command loop test its
    // "previous" screen on the first pass, before one exists.
    bool inSky(GenericScreen* screen) const { return screen && app->getSkyStack()->contains(screen); }

    // Members are destroyed in reverse order, so the temporary store and the factory slots outlive
    // the bootstrap and the app.
    testsupport::TempStore store;
    testsupport::ScopedFactorySlots slots;
    std::unique_ptr<testsupport::ScopedRootBootstrap> bootstrap;
    RefPtr<VornhelmApp> app;
};

TEST_P(VornhelmAppTitleTest, TheLoadEndsInOneInitializingFrameThenTheTitleWithItsScreens)
{
    startToInitializing();
    GenericScreen* loading = app->getLoadingState()->getScreen();
    // One frame after the load ends the title's screens still do not exist; the next frame builds
    // them.
    EXPECT_EQ(app->getTitleScreen(), nullptr) << "the screens wait a frame behind \"Initializing Game\"";

    frame();
    EXPECT_EQ(app->getCurrentState(), app->getTitleState());
    // The log check accepts the Title state line either right after a Loading line or on its own.
    EXPECT_TRUE(engine().logContains("STATE app: Loading\nSTATE app: Title\n") ||
                engine().logContains("STATE app: Title\n"));
    EXPECT_GE(loading->getState(), GenericScreen::STATE_HIDE_DELAY) << "the loading screen fades out";
    EXPECT_TRUE(inSky(app->getTitleScreen()));
    EXPECT_EQ(app->getMusicStack().back(), "title");
    EXPECT_EQ(app->getTargetFps(), 60) << "the loading throttle is gone";

    ASSERT_NE(app->getWindowOverlay(), nullptr);
    EXPECT_EQ(app->getWindowOverlay()->getParent(), app->getScene()->getLayer("windowoverlay"));
    EXPECT_TRUE(app->getWindowOverlay()->isModal());
    EXPECT_NE(app->getCreditsButton(), nullptr);
    EXPECT_NE(app->getUserNameText(), nullptr);
    EXPECT_EQ(app->getTitleScreen()->findTextItem("dbgbuild")->getString(), "Game Version: 1.0.1");
    EXPECT_EQ(app->getOptionScreen()->findTextItem("revNumber")->getString(), "Game Version: 1.0.1");
    ASSERT_NE(app->getCreditsBook(), nullptr);
    EXPECT_EQ(app->getCreditsBook()->getPages().size(), 1u);
    ASSERT_NE(app->getHighScoreBook(), nullptr);
    EXPECT_TRUE(app->getHighScoreBook()->containsPage(app->getUntimedHighScores()));
    // Ann-style players without hero mode never see the timed table; only a hero-mode player adds
    // it to the book.
    EXPECT_FALSE(app->getHighScoreBook()->containsPage(app->getTimedHighScores())) << "no player with hero mode yet";

    // Both tables are remembered by id in the application's key.
    engine::PersistKey* key = app->getPersistKey();
    EXPECT_EQ(key->getString(VornhelmApp::kTimedTableValue, ""), app->getTimedHighScores()->getPersistKey()->getName());
    EXPECT_EQ(key->getString(VornhelmApp::kUntimedTableValue, ""),
              app->getUntimedHighScores()->getPersistKey()->getName());
    // The options record 1.0 as the last version once the title is up.
    EXPECT_FLOAT_EQ(app->getOptions()->getLastVersion(), 1.0f);

    // A second frame on the title opens the name entry, because no current player is set.
    frame();
    EXPECT_TRUE(inSky(app->getUserManager()->getEntryScreen())) << "nobody to play: the name entry opens";
    EXPECT_FALSE(engine().logContains("WARNING")) << engine().getLog();
}

// The shipped theme's "tiersparks" through the application: in the scene's
// "fx" layer at (0, 0), at full size and opacity, started and going once
// finished; at a position without a game manager; nothing for an empty or
// unknown name.
TEST_P(VornhelmAppTitleTest, EffectsStartInTheFxLayerAndAnEmptyNameSpawnsNothing)
{
    startToTitle();
    auto* fx = dynamic_cast<engine::Container*>(app->getScene()->getLayer("fx"));
    ASSERT_NE(fx, nullptr);
    const int before = fx->getChildCount();

    // An empty name at a position and an unknown name both add no child, so the fx layer's count
    // stays at its starting value.
    app->spawnEffectAt("", engine::Vector2<float>(5.0f, 5.0f));
    EXPECT_EQ(app->spawnEffect("nosuch", nullptr), nullptr);
    EXPECT_EQ(fx->getChildCount(), before);

    ParticleSystem* effect = app->spawnEffect("tiersparks", nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), fx);
    EXPECT_EQ(effect->getPosition(), engine::Vector2<float>(0.0f, 0.0f));
    EXPECT_EQ(effect->getScale(), engine::Vector2<float>(1.0f, 1.0f));
    EXPECT_EQ(effect->getAlpha(), 1.0f);
    EXPECT_NE(effect->getOwnFlags() & engine::Component::FLAG_DELETE_WHEN_FINISHED, 0u);
    EXPECT_TRUE(effect->isPlaying());

    // The name differs only in case, yet a second effect is made. If the layer starts with n
    // children, "tiersparks" sits at index n and this one at n + 1, giving n + 2 in all.
    app->spawnEffectAt("TierSparks", engine::Vector2<float>(120.0f, 80.0f));
    ASSERT_EQ(fx->getChildCount(), before + 2);
    EXPECT_NE(fx->getChild(before + 1), effect);
    EXPECT_EQ(fx->getChild(before + 1)->getPosition(), engine::Vector2<float>(120.0f, 80.0f));
}

// The shipped theme's "menuclick" through the application: its play handle
// comes back while sounds are on (the pool's other voice the second time);
// nothing plays and no handle comes back for a sound the theme lacks or with
// sounds off.
TEST_P(VornhelmAppTitleTest, RegressionPlaySoundHandsBackThePlayHandle)
{
    // The manual audio is made shared before the start, so the app's sounds go through it.
    std::shared_ptr<plat::Audio> audio = plat::Audio::createManual();
    plat::Audio::setShared(audio);
    startToTitle();
    ASSERT_NE(app->getOptions(), nullptr);
    // Sound is switched on explicitly so the first calls do not depend on the stored options.
    app->getOptions()->setSoundOn(true);

    simplesound::SoundHandle* handle = app->playSound("menuclick", 1.0f, 1.0f);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->isPlaying());
    simplesound::SoundHandle* second = app->playSound("menuclick", 1.0f, 1.0f);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, handle) << "the pool's other voice";
    EXPECT_EQ(app->playSound("nosuch", 1.0f, 1.0f), nullptr);
    app->getOptions()->setSoundOn(false);
    EXPECT_EQ(app->playSound("menuclick", 1.0f, 1.0f), nullptr);
    // The app is shut down and nulled before the shared audio is cleared, which also makes the
    // fixture's teardown skip its own shutdown.
    app->shutdown();
    app = nullptr;
    plat::Audio::setShared(nullptr);
}

TEST_P(VornhelmAppTitleTest, TheNextStartRestoresTheSameTables)
{
    startToTitle();
    // A score added by this call ends up in the untimed table, as its front row shows after the
    // restart.
    app->addHighScore("Ann", 123456, true);
    const std::string id = app->getUntimedHighScores()->getPersistKey()->getName();
    app->shutdown();
    app = nullptr;
    // Reopening the store simulates a new process. The second startToTitle drops the old bootstrap
    // first and then builds a fresh app over the same stored data.
    testsupport::TempStore::reopen();

    startToTitle();
    EXPECT_EQ(app->getUntimedHighScores()->getPersistKey()->getName(), id);
    EXPECT_EQ(app->getUntimedHighScores()->getRows().front().name, "Ann");
}

TEST_P(VornhelmAppTitleTest, ACommandsScreenStaysThoughThePopsClosingTheOthersComeLater)
{
    startToTitle();
    play("Ann", false);
    frame();
    struct Case {
        const char* command;
        GenericScreen* opens;
    };
    const Case cases[] = {
        {"optionsmenu", app->getOptionScreen()},
        {"highscores", app->getHighScoreBook()},
        {"credits", app->getCreditsBook()},
        {"manageusers", app->getUserManager()->getSelectScreen()},
    };
    GenericScreen* previous = nullptr;
    // Each command shows its screen at once. The screen from the previous command leaves the sky
    // only during the next frame, so the new screen is checked both before and after that frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        app->onTitleCommand(c.command);
        EXPECT_TRUE(inSky(c.opens));
        frame();
        EXPECT_TRUE(inSky(c.opens));
        EXPECT_FALSE(inSky(previous)) << "the command closed the screen before";
        previous = c.opens;
    }
    // A trailing space or a different case matches no command: after the frame the select screen
    // opened last is still up and the credits book stays closed.
    app->onTitleCommand("manageusers ");  // names compare exactly
    app->onTitleCommand("Credits");
    frame();
    EXPECT_TRUE(inSky(previous));
    EXPECT_FALSE(inSky(app->getCreditsBook()));

    app->onTitleCommand("credits");
    frame();
    // "creditsdone" closes the credits book at the next frame, like the book's own ok.
    app->onTitleCommand("creditsdone");
    frame();
    EXPECT_FALSE(inSky(app->getCreditsBook()));
}

TEST_P(VornhelmAppTitleTest, TheBooksCloseOnOkFromTheBookOrItsPages)
{
    startToTitle();
    // Hero mode is on so the timed table is a page of the book and its own ok can be tried.
    play("Ann", true);
    frame();
    app->onTitleCommand("credits");
    frame();
    app->getCreditsBook()->fireAction("ok");
    frame();
    EXPECT_FALSE(inSky(app->getCreditsBook()));

    app->onTitleCommand("highscores");
    frame();
    app->getTimedHighScores()->fireAction("ok");
    frame();
    EXPECT_FALSE(inSky(app->getHighScoreBook())) << "a table's own ok closes the book";
    app->onTitleCommand("highscores");
    frame();
    app->getHighScoreBook()->fireAction("closejournal");
    frame();
    EXPECT_FALSE(inSky(app->getHighScoreBook()));

    app->onTitleCommand("optionsmenu");
    frame();
    app->getOptionScreen()->fireAction("optionsDone");
    frame();
    EXPECT_FALSE(inSky(app->getOptionScreen()));
}

TEST_P(VornhelmAppTitleTest, QuitOpensTheDialogAtTheNextUpdateAndOnlyQuitYesQuits)
{
    startToTitle();
    play("Ann", false);
    frame();
    app->onTitleCommand("quit");
    // The request is only recorded here; the dialog joins the sky at the next update, and that
    // update clears the flag.
    EXPECT_TRUE(app->isQuitRequested());
    EXPECT_FALSE(inSky(app->getQuitDialog()));
    frame();
    EXPECT_TRUE(inSky(app->getQuitDialog()));
    EXPECT_FALSE(app->isQuitRequested());

    app->getQuitDialog()->fireAction("quitno");
    frame();
    EXPECT_FALSE(inSky(app->getQuitDialog()));
    EXPECT_FALSE(engine().hasQuit());

    // The engine's close-request signal goes through the same deferred path as the "quit" command,
    // so one frame later the dialog is up again.
    engine().closeRequestSignal.emit();  // the window's close asks the same
    frame();
    ASSERT_TRUE(inSky(app->getQuitDialog()));
    // "quityes" makes the engine quit at once, with exit code 0 and no further frame.
    app->getQuitDialog()->fireAction("quityes");
    EXPECT_TRUE(engine().hasQuit());
    EXPECT_EQ(engine().getExitCode(), 0);
}

TEST_P(VornhelmAppTitleTest, AnotherCommandClosesTheDialogAndClearsARequestStillWaiting)
{
    startToTitle();
    play("Ann", false);
    frame();
    app->onTitleCommand("quit");
    // A second command before the next update clears the waiting quit request, so that frame opens
    // the high-score book and no dialog.
    app->onTitleCommand("highscores");
    EXPECT_FALSE(app->isQuitRequested());
    frame();
    EXPECT_FALSE(inSky(app->getQuitDialog()));
    EXPECT_TRUE(inSky(app->getHighScoreBook()));
}

TEST_P(VornhelmAppTitleTest, HeroButtonsAndTheTimedTableFollowThePlayer)
{
    startToTitle();
    engine::Component* enabled = app->getTitleScreen()->findComponent("heromodeenabled");
    engine::Component* disabled = app->getTitleScreen()->findComponent("heromodedisabled");
    ASSERT_TRUE(enabled && disabled);
    const uint32_t visible = engine::Component::FLAG_VISIBLE;

    // Without hero mode the "heromodeenabled" button is visible but not interactive and
    // "heromodedisabled" is hidden. With hero mode the visibility swaps and "heromodeenabled"
    // becomes interactive.
    play("Ann", false);
    EXPECT_TRUE(enabled->getMaskFlags() & visible);
    EXPECT_FALSE(enabled->isInteractive());
    EXPECT_FALSE(disabled->getMaskFlags() & visible);
    EXPECT_FALSE(app->getHighScoreBook()->containsPage(app->getTimedHighScores()));

    play("Bob", true);
    EXPECT_FALSE(enabled->getMaskFlags() & visible);
    EXPECT_TRUE(enabled->isInteractive());
    EXPECT_TRUE(disabled->getMaskFlags() & visible);
    EXPECT_TRUE(app->getHighScoreBook()->containsPage(app->getTimedHighScores()));
    // A repeated refresh leaves two pages, the untimed and the timed table, so the timed table is
    // never added twice.
    app->updateHeroModeButtons();
    EXPECT_EQ(app->getHighScoreBook()->getPages().size(), 2u) << "the timed table is added once";

    play("Ann", false);
    EXPECT_TRUE(enabled->getMaskFlags() & visible);
}

TEST_P(VornhelmAppTitleTest, TheBookOpensAtTheTableOfTheLastModePlayed)
{
    startToTitle();
    play("Ann", true);
    frame();
    VornhelmJournal* book = app->getHighScoreBook();
    // last is the scroll offset that shows the bottom of the book, content height minus view
    // height. The timed table's page top sits exactly there, and the untimed table sits at 0.
    const float last = book->getContentHeight() - book->getViewHeight();
    ASSERT_GT(last, 0.0f);
    ASSERT_EQ(book->getPageTop(app->getTimedHighScores()), static_cast<int>(last));

    struct Case {
        bool story;
        float position;
    };
    // Story mode opens the book at 0 and the other mode at last. The third case returns to last,
    // so the position follows the current mode each time the book opens.
    for (const Case c : {Case{false, last}, Case{true, 0.0f}, Case{false, last}}) {
        SCOPED_TRACE(c.story);
        app->setStoryMode(c.story);
        app->onTitleCommand("highscores");
        // Position and target are equal straight after the command, so the book jumps to the page
        // instead of scrolling there.
        EXPECT_FLOAT_EQ(book->getScrollPosition(), c.position);
        EXPECT_FLOAT_EQ(book->getScrollTarget(), c.position);
        EXPECT_TRUE(inSky(book));
        frame();
    }
}

TEST_P(VornhelmAppTitleTest, TheWindowOverlayRestoresAWindowAndClosesTheGame)
{
    startToTitle();
    play("Ann", false);
    // The app goes full screen first so that "fsrestore" has a window to restore. Restoring also
    // clears the full-screen flag in the options.
    app->syncFullScreen(true);
    ASSERT_TRUE(engine().isFullScreen());
    app->getWindowOverlay()->fireAction("fsrestore");
    EXPECT_FALSE(engine().isFullScreen());
    EXPECT_FALSE(app->getOptions()->isFullScreen());

    engine::Component* restore = app->getWindowOverlay()->findComponent("restore");
    ASSERT_NE(restore, nullptr);
    // While full screen is forced, the restore button shows but cannot be pressed. Once forcing
    // ends, the app is already windowed, and the button hides.
    engine().setFullScreenForced(true);
    app->refreshWindowButtons();
    EXPECT_TRUE(restore->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    EXPECT_FALSE(restore->isInteractive());
    engine().setFullScreenForced(false);
    app->refreshWindowButtons();
    EXPECT_FALSE(restore->getMaskFlags() & engine::Component::FLAG_VISIBLE);

    // "fsclose" only records a quit request, like the title's "quit" command.
    app->getWindowOverlay()->fireAction("fsclose");
    EXPECT_TRUE(app->isQuitRequested());
    frame();  // the title's own pop of the dialog goes first
    frame();
    EXPECT_TRUE(inSky(app->getQuitDialog()));
}

TEST_P(VornhelmAppTitleTest, AGameModeStartsForThePlayerAndTheTitleIgnoresCommandsWhileItExists)
{
    startToTitle();
    app->onTitleCommand("startstorymode");
    // Without a current player the command starts no mode.
    EXPECT_EQ(app->getGameMode(), nullptr) << "no player, no game";

    play("Ann", false);
    frame();
    // Story mode is set to false beforehand, so the isStoryMode check below shows that the command
    // itself turned it on.
    app->setStoryMode(false);
    app->onTitleCommand("startstorymode");
    ASSERT_NE(app->getGameMode(), nullptr);
    EXPECT_EQ(app->getGameMode()->getName(), "story");
    EXPECT_TRUE(app->isStoryMode());
    EXPECT_EQ(app->getCurrentState(), app->getPlayState());
    EXPECT_TRUE(app->getCurrentState()->isInGame());

    app->onTitleCommand("optionsmenu");
    app->onTitleCommand("startheromode");
    // A zero-length update runs any deferred work without advancing time. The options screen stays
    // closed and the story mode is not replaced, because title commands are ignored while a game
    // mode exists.
    frame(0.0f);
    EXPECT_FALSE(inSky(app->getOptionScreen()));
    EXPECT_EQ(app->getGameMode()->getName(), "story");
}

TEST_P(VornhelmAppTitleTest, ATimedModesScoreIsJudgedByTheTimedTable)
{
    startToTitle();
    play("Ann", true);
    frame();
    // Twelve untimed rows of 100000 push the untimed table's rows above 99990, so that score no
    // longer qualifies there.
    for (int i = 0; i < 12; ++i)
        app->addHighScore("Bo", 100000, true);
    EXPECT_FALSE(app->isHighScore(99990)) << "the untimed table is full of better scores";

    app->onTitleCommand("startheromode");
    ASSERT_NE(app->getGameMode(), nullptr);
    ASSERT_TRUE(app->getGameMode()->isTimed());
    // Once a timed mode runs, isHighScore compares against the timed table instead, where 99990
    // still beats a starting row.
    EXPECT_TRUE(app->isHighScore(99990)) << "the timed table holds only its lower starting rows";
}

TEST_P(VornhelmAppTitleTest, ResetToTitleSlidesBackDropsTheModeAndOpensTheScoresWhenAsked)
{
    startToTitle();
    play("Ann", false);
    frame();
    app->onTitleCommand("startstorymode");
    ASSERT_NE(app->getGameMode(), nullptr);
    // The camera is moved to "land" so the reset has a slide back to the sky to wait for.
    app->getScene()->jumpToRegion("land");
    app->resetToTitle(true);
    EXPECT_NE(app->getGameMode(), nullptr) << "kept until the camera is home";
    // At 0.05 seconds per frame, 100 frames give the camera at most five seconds of game time to
    // reach the sky and hand over to the title state.
    for (int i = 0; i < 100 && app->getCurrentState() != app->getTitleState(); ++i)
        frame();
    EXPECT_EQ(app->getCurrentState(), app->getTitleState());
    EXPECT_EQ(app->getGameMode(), nullptr);
    EXPECT_EQ(app->getScene()->getCurrentRegion(), "sky");
    EXPECT_TRUE(inSky(app->getHighScoreBook())) << "opened as the title starts";
    // The request to show scores is used up when the title opens the book, so the flag reads false
    // afterwards.
    EXPECT_FALSE(app->showsHighScoresOnTitle());
}

// The false run reads the loose data directory and the true run the archive directory, with
// readable names for each run.
INSTANTIATE_TEST_SUITE_P(Sources, VornhelmAppTitleTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Archive" : "LooseFiles";
                         });

} // namespace
