// The game manager's states over stand-in chapters, HUD and maps with the
// real journal, store and scene: the campaign from the first chapter to the
// title, the chapter intro and outro with their journal pages and statistics
// screens, the game over, the quit and end-game questions, the pause and the
// in-game map.

#include "engine/Component.h"
#include "resources/Theme.h"
#include "source/data/GameModeClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/gamestates/ChapterOutroState.h"
#include "source/game/gamestates/GameStates.h"
#include "source/game/gamestates/PauseState.h"
#include "source/game/mode/GameMode.h"
#include "source/game/mode/ModeFactories.h"
#include "source/game/stats/GameStats.h"
#include "source/tools/VornhelmDebugManager.h"
#include "ui/GenericScreen.h"
#include "tests/source/game/GameMgrStoreFixture.h"
#include "tests/support/RecordingTitleHost.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/StandInStatsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::StandInChapter;
using testsupport::StandInMap;
using testsupport::StandInStatsScreen;

// The component's input is not switched off (its children's neither).
bool takesInput(const engine::Component* component)
{
    // A set FLAG_INTERACTIVE bit in the mask means input is masked off, so only a clear bit counts
    // as taking input.
    return (component->getMaskFlags() & engine::Component::FLAG_INTERACTIVE) == 0;
}

// Records the manager's paused signal.
struct PausedLog : public sigslot::HasSlots {
    // Appends each signal in order, so a pause and its end read as {true, false}.
    void onPaused(bool on) { seen.push_back(on); }
    std::vector<bool> seen;
};

// Fixture over the store fixture. The two stats-screen classes "chapter" and "postchapter" match
// the "__statscreen/chapter" and "__statscreen/postchapter" outro pages. The 300-pixel-high
// "parch" surface makes each journal page 300 high. Zero fade and open times, plus a huge scroll
// speed, let the journal finish within a few frames.
class GameStatesTest : public testsupport::GameMgrStoreTest {
protected:
    GameStatesTest()
    {
        registerGameStates();
        StandInStatsScreen::fillSlot(slots);
        for (const char* name : {"chapter", "postchapter"})
            fixtureData->addItem(dataItemKey<GameStatsScreenClass>(name), new GameStatsScreenClass);
        // A book with a 300-pixel view that opens, pages and closes at once.
        app.theme = theme.get();
        theme->addSurface("parch", parch.get());
        journalClass->backingImage = "parch";
        journalClass->fadeTime = 0.0f;
        journalClass->openCloseTime = 0.0f;
        journalClass->scrollMinSpeed = 1000000.0f;
        for (const char* page : {"intro1.xml", "intro2.xml", "outro.xml"})
            write(page, "<screen/>");
        for (const char* dialog : {"quit.xml", "endgame.xml", "config/screens/menus/gameover.xml",
                                   "config/screens/menus/gameovernohs.xml"})
            write(dialog, "<screen/>");
        managerClass->inGameQuitConfirmDialog = "quit.xml";
        managerClass->endGameConfirmDialog = "endgame.xml";
        debugClass = new VornhelmDebugManagerClass;
        // The debug manager is reached afterwards through getVornhelmDebugManager and released in
        // the destructor.
        new VornhelmDebugManager(debugClass.get());
        getVornhelmDebugManager()->logging = true;
    }
    // The manager is released first, while the debug manager still exists. The states maker is
    // cleared so registerGameStates does not carry over into other tests.
    ~GameStatesTest() override
    {
        manager = nullptr;
        releaseVornhelmDebugManager();
        VornhelmGameMgr::setStatesMaker(nullptr);
    }

    // A new game, begun: the first chapter's intro has started.
    void startGame()
    {
        // make, start, then begin: after begin the first chapter's intro has already started
        // loading.
        make();
        manager->start(nullptr);
        manager->begin();
    }
    // A new game key of its own (a table's row starts a game afresh).
    void freshKey()
    {
        // The counter is shared across tests, so each call opens a new key (game1, game2, …). A
        // table row never sees an earlier row's saved game.
        static int games = 0;
        key = KeyRef(testsupport::TempStore::openUserKey("V\\G\\game" + std::to_string(++games)));
        ASSERT_TRUE(key);
    }
    testsupport::StandInHud* hud() { return testsupport::StandInHud::made(); }
    std::string state() const
    {
        // Empty when the manager has no current state.
        VornhelmGameMgr::GameState* current = manager->getCurrentState();
        return current ? current->name() : "";
    }
    void frame(float seconds = 0.01f) { manager->update(seconds); }
    // The running slide ends (the camera at its target).
    void arrive() { gameScene->finishRegionTransition(); }
    // Frames of the journal alone (it lives in the scene, not in the manager).
    void journalFrames()
    {
        // Four 0.1 s journal updates are enough, given the zero times and huge scroll speed the
        // constructor set.
        engine::UpdateContext context;
        context.timeStep = 0.1f;
        for (int i = 0; i < 4; ++i)
            manager->journal->update(&context);
    }
    // From a new game to play in the first chapter.
    void playFirstChapter()
    {
        startGame();
        frame();
        arrive();
        ASSERT_EQ(state(), "Play");
    }
    // The current chapter wins; the next frame ends its play.
    void winChapter()
    {
        StandInChapter::made()->succeed();
        frame();
    }
    // The state's dialog or screen: the last one pushed.
    GenericScreen* lastPushed() { return app.pushedScreens.empty() ? nullptr : app.pushedScreens.back().screen; }
    // Frames until a closed dialog's delay has run out.
    void closeDelay()
    {
        // Three 0.05 s frames, 0.15 s in all.
        for (int i = 0; i < 3; ++i)
            frame(0.05f);
    }
    gamestates::ChapterOutroState* outro()
    {
        // chapterOutroState holds the base state type; the outro's screen accessors need the
        // concrete class.
        return static_cast<gamestates::ChapterOutroState*>(manager->chapterOutroState.get());
    }
    std::vector<std::string> savedPages()
    {
        std::vector<std::string> names;
        // With no persist key the list stays empty.
        if (engine::PersistKey* journalKey = manager->journal->getPersistKey())
            journalKey->getStringVector("savedpages", names);
        return names;
    }

    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> parch = new testsupport::TestSurface(200, 300, "parch");
    RefPtr<VornhelmDebugManagerClass> debugClass;
    testsupport::RecordingTitleHost title;
};

// --- the campaign --------------------------------------------------------------------------

TEST_F(GameStatesTest, TwoChaptersRunFromTheStartThroughTheMapToTheTitleWithTheBook)
{
    // Start, then one frame and the camera's arrival reach Play. Winning passes through the outro;
    // the map acts at once, so the second chapter's intro follows directly.
    startGame();
    frame();
    arrive();
    winChapter();
    EXPECT_EQ(manager->progress.currentChapter, "quarry");
    EXPECT_EQ(StandInChapter::made()->className, "quarry") << "the map loaded the next chapter";
    EXPECT_EQ(state(), "ChapterIntro");
    frame();
    arrive();
    EXPECT_TRUE(StandInChapter::made()->started);
    manager->addScore(1200);
    winChapter();

    // Collects the name after each "STATE gamemgr: " entry up to its newline. 15 is that prefix's
    // length.
    std::string flow;
    const std::string log = engine().getLog();
    for (std::size_t at = log.find("STATE gamemgr: "); at != std::string::npos;
         at = log.find("STATE gamemgr: ", at + 1))
        flow += log.substr(at + 15, log.find('\n', at) - at - 15) + " ";
    // No state follows the second outro: the last chapter's end hands the game to the title.
    EXPECT_EQ(flow, "GameInit ChapterIntro Play ChapterOutro Map ChapterIntro Play ChapterOutro ");
    EXPECT_EQ(title.calls, std::vector<std::string>{"reset scores"});
    ASSERT_EQ(app.highScores.size(), 1u);
    EXPECT_EQ(app.highScores[0].score, 1200);
    EXPECT_EQ(manager->progress.currentChapter, VornhelmGameMgr::kEndName);
}

TEST_F(GameStatesTest, ALostChapterEndsInTheGameOver)
{
    playFirstChapter();
    StandInChapter::made()->fail();
    frame();
    EXPECT_EQ(state(), "GameOver");
}

// The down event comes first, then the wheel, so these are the chapter's last two calls in that
// order.
TEST_F(GameStatesTest, PlayCountsThePlayersTimeAndPassesTheMouseToTheChapter)
{
    playFirstChapter();
    manager->onLeftMouseDown({10, 20});
    manager->onMouseWheel({10, 20}, -120);
    EXPECT_EQ(StandInChapter::made()->calls.back(), "mouseWheel -120");
    EXPECT_EQ(StandInChapter::made()->calls[StandInChapter::made()->calls.size() - 2], "mouseDown 10,20 0");
    EXPECT_TRUE(manager->getCurrentState()->isPlaying());
    EXPECT_TRUE(manager->getCurrentState()->canPause());
}

// --- the chapter intro --------------------------------------------------------------------

TEST_F(GameStatesTest, TheIntroShowsItsPagesOnlyAtTheChaptersFirstLevelAndGoesToTheLandWhenReady)
{
    // One row per kind of chapter start. afterLoad is the state expected once the chapter's data
    // is loaded.
    struct Row {
        const char* what;
        std::vector<std::string> pages;
        bool atFirstLevel;
        bool atEnd;
        bool bookOpens;        // the player reads and closes it first
        const char* afterLoad;  // the state once the chapter's data is in
    };
    const Row rows[] = {
        {"no pages", {}, true, false, false, "ChapterIntro"},
        {"pages at the first level", {"intro1.xml", "intro2.xml"}, true, false, true, "ChapterIntro"},
        {"pages of a resumed chapter", {"intro1.xml"}, false, false, false, "ChapterIntro"},
        // Resumed after its last level it once stayed on the sky, its intro
        // dialog out of sight on the land, and the game stood still.
        {"a chapter at its end", {}, true, true, false, "ChapterIntro"},
    };
    // Each row clears music calls, opens a fresh key and starts a new game, so rows do not share
    // progress.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StandInChapter::script().introPages = row.pages;
        StandInChapter::script().atFirstLevel = row.atFirstLevel;
        StandInChapter::script().atEnd = row.atEnd;
        app.musicCalls.clear();
        freshKey();
        startGame();
        StandInChapter* chapter = StandInChapter::made();
        EXPECT_EQ(chapter->calls, (std::vector<std::string>{"beginLoading", "beginDataLoading", "showLoadingScreen"}));
        // 300 per intro page, from the parch surface's height: 0 with no pages, 600 with two.
        EXPECT_EQ(manager->journal->getContentHeight(), 300.0f * static_cast<float>(row.pages.size()));
        // With no pages the camera gets no target; with pages it targets the sky, where the book
        // is.
        EXPECT_EQ(gameScene->getTargetRegion(), row.pages.empty() ? "" : "sky");
        EXPECT_EQ(manager->journal->getState() != GenericScreen::STATE_NEW, row.bookOpens);
        // The open book is paged down by exactly one page (300), then back to 0, and then closed.
        // Loading finishes only after the book has rolled up.
        if (row.bookOpens) {
            frame();
            EXPECT_EQ(gameScene->getTargetRegion(), "sky") << "the book is still being read";
            journalFrames();
            manager->journal->fireAction("scrolldown");
            EXPECT_EQ(manager->journal->getScrollTarget(), 300.0f);
            journalFrames();
            manager->journal->fireAction("scrollup");
            EXPECT_EQ(manager->journal->getScrollTarget(), 0.0f);
            journalFrames();
            manager->journal->fireAction("ok");
            frame();
            EXPECT_NE(chapter->calls.back(), "finishLoading") << "the book still rolls up";
            journalFrames();
        }
        // Without an open book, a single frame finishes loading and sends the camera to the land.
        frame();
        EXPECT_EQ(state(), row.afterLoad);
        EXPECT_EQ(chapter->calls.back(), "finishLoading");
        // Even a chapter at its end goes to the land, where its dialogs stand.
        EXPECT_EQ(gameScene->getTargetRegion(), "land");
        frame();
        EXPECT_EQ(state(), "ChapterIntro") << "the slide runs";
        arrive();
        EXPECT_EQ(state(), "Play");
        EXPECT_TRUE(chapter->started);
        EXPECT_EQ(app.musicCalls, std::vector<std::string>{"stop"});
        EXPECT_TRUE(manager->multipliersEnabled);
        // The manager is dropped and the camera put back on land, so the next row starts like the
        // first.
        manager = nullptr;
        gameScene->jumpToRegion("land");
    }
}

// The first data arrives only after two loading updates. Those updates come before
// beginDataLoading and the loading screen.
TEST_F(GameStatesTest, TheIntroWaitsForTheChaptersFirstDataBeforeItsLoadingScreen)
{
    StandInChapter::script().preDataLoaded = false;
    StandInChapter::script().preDataLoadedAfterUpdates = 2;
    startGame();
    const std::vector<std::string> expected = {"beginLoading", "loading update", "loading update",
                                               "beginDataLoading", "showLoadingScreen"};
    EXPECT_EQ(StandInChapter::made()->calls, expected);
}

// While the chapter's data is missing, the camera gets no target. The frame after the data
// arrives, it targets the land.
TEST_F(GameStatesTest, TheIntroSlidesToTheLandOnlyOnceTheChaptersDataIsIn)
{
    StandInChapter::script().dataLoaded = false;
    startGame();
    frame();
    EXPECT_EQ(gameScene->getTargetRegion(), "");
    StandInChapter::made()->setup.dataLoaded = true;
    frame();
    EXPECT_EQ(gameScene->getTargetRegion(), "land");
}

// --- the chapter outro --------------------------------------------------------------------

class ChapterOutroTest : public GameStatesTest {
protected:
    // One intro page; an outro of one layout page and two statistics screens named by the
    // "__statscreen/" prefix plus a screen class. The chapter's stats and description are what the
    // first screen shows.
    ChapterOutroTest()
    {
        chapterStats = new GameStats(nullptr, nullptr);
        StandInChapter::script().stats = chapterStats.get();
        StandInChapter::script().description = "The Meadow";
        StandInChapter::script().introPages = {"intro1.xml"};
        StandInChapter::script().outroPages = {"outro.xml", "__statscreen/chapter", "__statscreen/postchapter"};
    }
    // Play to the outro of the first chapter, the book open.
    void reachOutro()
    {
        // The intro's book is closed with "ok" before play. Once the chapter is won, the journal
        // frames open the outro book. chapterScreen is the outro's current screen, gameScreen the
        // last one made, and the two must differ.
        startGame();
        manager->journal->fireAction("ok");
        journalFrames();
        frame();
        arrive();
        winChapter();
        ASSERT_EQ(state(), "ChapterOutro");
        journalFrames();
        chapterScreen = dynamic_cast<StandInStatsScreen*>(outro()->getCurrentScreen());
        gameScreen = StandInStatsScreen::made();
        ASSERT_TRUE(chapterScreen && gameScreen && chapterScreen != gameScreen);
    }

    RefPtr<GameStats> chapterStats;
    StandInStatsScreen* chapterScreen = nullptr;
    StandInStatsScreen* gameScreen = nullptr;
};

TEST_F(ChapterOutroTest, StatisticsScreensCountTheChapterUnderItsTitleThenTheWholeGame)
{
    // 1200 is four pages of 300.
    reachOutro();
    EXPECT_EQ(gameScene->getTargetRegion(), "sky");
    // The intro's page, the outro's and the two screens.
    EXPECT_EQ(manager->journal->getContentHeight(), 1200.0f);
    EXPECT_TRUE(manager->journal->containsPage(chapterScreen->getPage()));
    EXPECT_TRUE(manager->journal->containsPage(gameScreen->getPage()));
    EXPECT_EQ(chapterScreen->stats, chapterStats.get());
    EXPECT_EQ(chapterScreen->title, "The Meadow");
    EXPECT_EQ(gameScreen->stats, manager->gameStats.get());
    EXPECT_EQ(gameScreen->title, "");
    EXPECT_FALSE(manager->multipliersEnabled) << "the open book stops the multipliers";

    // The chapter's screen has counted: the whole game's takes its turn.
    chapterScreen->running = false;
    // finished, as well as not running, is what lets the outro move on to the queued screen.
    chapterScreen->finished = true;
    frame();
    EXPECT_EQ(outro()->getCurrentScreen(), gameScreen);
    EXPECT_EQ(outro()->getQueuedScreenCount(), 0u);
}

// Paging down while the screen counts raises its speed but leaves the scroll target alone. The
// frame after counting stops, the target moves one 300-pixel page down.
TEST_F(ChapterOutroTest, PagingForwardWaitsWhileAScreenCountsAndHurriesIt)
{
    reachOutro();
    const float top = manager->journal->getScrollTarget();
    manager->journal->fireAction("scrolldown");
    EXPECT_FLOAT_EQ(chapterScreen->speed, gamestates::ChapterOutroState::kHurriedCountingSpeed);
    frame();
    EXPECT_EQ(manager->journal->getScrollTarget(), top) << "the screen still counts";

    chapterScreen->running = false;
    frame();
    EXPECT_EQ(manager->journal->getScrollTarget(), top + 300.0f);
    journalFrames();
    manager->journal->fireAction("scrollup");
    EXPECT_EQ(manager->journal->getScrollTarget(), top) << "paging back waits for no screen";
}

// "ok" with a screen still queued pages forward. Once the last screen rests, "ok" scrolls its page
// back into view and waits. The outro ends only after that screen is finished, and the map then
// takes the game to the next chapter's intro.
TEST_F(ChapterOutroTest, CloseWaitsForTheLastScreenThenTheMapTakesOver)
{
    reachOutro();
    // The journal keeps the page of a screen the outro has let go.
    const RefPtr<engine::Component> chapterPage = chapterScreen->getPage();
    // With a screen still queued, the close pages forward.
    manager->journal->fireAction("ok");
    chapterScreen->running = false;
    chapterScreen->finished = true;
    frame();
    ASSERT_EQ(outro()->getCurrentScreen(), gameScreen);

    // The last screen at rest: the close brings its page up and waits.
    gameScreen->running = false;
    manager->journal->scrollToPage(chapterPage.get());
    manager->journal->fireAction("ok");
    frame();
    EXPECT_EQ(state(), "ChapterOutro");
    EXPECT_EQ(manager->journal->getScrollTarget(), static_cast<float>(manager->journal->getPageTop(gameScreen->getPage())));

    gameScreen->running = true;
    frame();
    EXPECT_EQ(state(), "ChapterOutro") << "counting";
    gameScreen->running = false;
    gameScreen->finished = true;
    frame();
    EXPECT_EQ(manager->progress.currentChapter, "quarry");
    EXPECT_EQ(state(), "ChapterIntro") << "through the map, which acts at once";
}

// An early close advances to the next chapter. A further frame must not advance again.
TEST_F(ChapterOutroTest, ClosingTheBookEarlyStillAdvancesOnce)
{
    reachOutro();
    manager->journal->close();
    journalFrames();
    EXPECT_EQ(manager->progress.currentChapter, "quarry");
    EXPECT_EQ(state(), "ChapterIntro");
    frame();
    EXPECT_EQ(manager->progress.currentChapter, "quarry");
}

// Only layout pages are saved: the two "__statscreen/" pages are left out.
TEST_F(ChapterOutroTest, TheBookKeepsTheChaptersLayoutPagesButNoStatisticsScreens)
{
    reachOutro();
    manager->journal->close();
    journalFrames();
    EXPECT_EQ(savedPages(), (std::vector<std::string>{"intro1.xml", "outro.xml"}));
}

// Cursor 1 with the current chapter set to "quarry" makes this win the last chapter's. No outro
// pages means no book to wait on.
TEST_F(ChapterOutroTest, TheLastChapterEndsTheGameOnTheTitleWithTheBook)
{
    StandInChapter::script().outroPages.clear();
    startGame();
    manager->progress.currentChapter = "quarry";
    manager->chapterCursor = 1;
    manager->journal->fireAction("ok");
    journalFrames();
    frame();
    arrive();
    winChapter();
    EXPECT_EQ(manager->progress.currentChapter, VornhelmGameMgr::kEndName);
    EXPECT_EQ(title.calls, std::vector<std::string>{"reset scores"});
    EXPECT_EQ(app.highScores.size(), 1u);
}

// --- the game over ------------------------------------------------------------------------

TEST_F(GameStatesTest, TheGameOverOffersTheBookOnlyToAHighScoreAndKeepsTheSavedGame)
{
    // A lowest high score of 0 lets 25004 qualify; 30000 does not, which picks the "nohs" layout.
    // Only "gameoverpost" posts the score, giving "reset scores" and one entry; "ok" gives plain
    // "reset".
    struct Row {
        int lowestHighScore;
        const char* action;
        const char* layout;
        bool posted;
    };
    for (const Row& row : {Row{0, "gameoverpost", "config/screens/menus/gameover.xml", true},
                           Row{0, "ok", "config/screens/menus/gameover.xml", false},
                           Row{30000, "ok", "config/screens/menus/gameovernohs.xml", false}}) {
        SCOPED_TRACE(row.action + std::to_string(row.lowestHighScore));
        app.lowestHighScore = row.lowestHighScore;
        app.highScores.clear();
        app.playedSounds.clear();
        title.calls.clear();
        freshKey();
        playFirstChapter();
        manager->addScore(25004);
        StandInChapter::made()->fail();
        frame();
        ASSERT_EQ(state(), "GameOver");
        ASSERT_NE(lastPushed(), nullptr);
        EXPECT_EQ(lastPushed()->getName(), row.layout);
        EXPECT_FALSE(app.pushedScreens.back().sky);
        ASSERT_FALSE(app.playedSounds.empty());
        EXPECT_EQ(app.playedSounds.back(), "gameover");
        EXPECT_FALSE(hud()->timerRunning);

        lastPushed()->fireAction(row.action);
        closeDelay();
        EXPECT_EQ(title.calls, std::vector<std::string>{row.posted ? "reset scores" : "reset"});
        EXPECT_EQ(app.highScores.size(), row.posted ? 1u : 0u);
        if (row.posted) {
            EXPECT_EQ(app.highScores[0].score, 25004);
        }
        // The saved game stays at the lost chapter's start.
        EXPECT_EQ(key->getString("currentchapter", ""), "meadow");
        // The score saved at the chapter's start, 0, not the 25004 earned since.
        EXPECT_EQ(key->getInt("score", -1), 0);
        EXPECT_EQ(manager->progress.chapterPersistName, "");
        manager = nullptr;
    }
}

// --- the quit and end-game questions ----------------------------------------------------------

TEST_F(GameStatesTest, TheQuitQuestionOverPlayQuitsOnYesOrASecondRequestAndElseReturns)
{
    // Three ways out of the question; an empty answer stands for a second quit request.
    struct Row {
        const char* answer;  // "" = a second close request
        bool quits;
    };
    for (const Row& row : {Row{"quityes", true}, Row{"", true}, Row{"no", false}}) {
        SCOPED_TRACE(row.answer);
        engine().clearQuit();
        freshKey();
        playFirstChapter();
        hud()->frenzyMeterRunning = true;
        // The question stops the timer and the frenzy meter while it is up.
        manager->requestQuit();
        ASSERT_EQ(state(), "QuitConfirm");
        EXPECT_EQ(lastPushed()->getName(), "quit.xml");
        EXPECT_FALSE(app.pushedScreens.back().sky) << "the camera is on the land";
        EXPECT_TRUE(app.pushedScreens.back().popup);
        EXPECT_FALSE(hud()->timerRunning);
        EXPECT_FALSE(hud()->frenzyMeterRunning);
        if (*row.answer)
            lastPushed()->fireAction(row.answer);
        else
            manager->requestQuit();
        closeDelay();
        EXPECT_EQ(engine().hasQuit(), row.quits);
        // A quit stays in QuitConfirm. "no" returns to Play and restarts the frenzy meter.
        EXPECT_EQ(state(), row.quits ? "QuitConfirm" : "Play");
        if (!row.quits) {
            EXPECT_TRUE(hud()->frenzyMeterRunning);
        }
        manager = nullptr;
    }
}

// Over the pause menu the dialog is pushed on the sky, and "no" returns to Pause.
TEST_F(GameStatesTest, TheQuitQuestionOverTheMenuAsksOnTheSkyAndReturnsToThePause)
{
    playFirstChapter();
    manager->requestPause();
    frame();
    ASSERT_EQ(state(), "Pause");
    manager->requestQuit();
    EXPECT_TRUE(app.pushedScreens.back().sky);
    lastPushed()->fireAction("no");
    closeDelay();
    EXPECT_EQ(state(), "Pause");
    EXPECT_FALSE(engine().hasQuit());
}

// "endgameyes" resets the title, pops the dialog and then the menu, and pops the music. "no" pops
// only the dialog. The state stays Pause either way.
TEST_F(GameStatesTest, EndingTheGameFromTheMenuLeavesForTheTitle)
{
    struct Row {
        const char* answer;
        std::vector<std::string> title;
    };
    for (const Row& row : {Row{"endgameyes", {"reset"}}, Row{"no", {}}}) {
        SCOPED_TRACE(row.answer);
        title.calls.clear();
        app.musicCalls.clear();
        app.popRequests.clear();
        freshKey();
        playFirstChapter();
        manager->requestPause();
        frame();
        manager->onMenuButton("quitgame");
        ASSERT_EQ(state(), "EndGameConfirm");
        EXPECT_EQ(lastPushed()->getName(), "endgame.xml");
        EXPECT_TRUE(app.pushedScreens.back().sky);
        lastPushed()->fireAction(row.answer);
        closeDelay();
        EXPECT_EQ(title.calls, row.title);
        const bool yes = row.answer == std::string("endgameyes");
        EXPECT_EQ(app.popRequests.size(), yes ? 2u : 1u);  // the dialog, then the menu
        if (yes) {
            EXPECT_EQ(app.popRequests[0], manager->menuScreen.get());
            EXPECT_EQ(app.musicCalls.back(), "pop");
        }
        EXPECT_EQ(state(), "Pause") << "the title takes the game away later";
        manager = nullptr;
    }
}

// --- the pause and the in-game map --------------------------------------------------------------

TEST_F(GameStatesTest, ThePauseHoldsUntilItsLastHolderGoesAndTheCameraIsBackOnTheLand)
{
    // Two holders hold the pause; the paused signal fires true once. Releasing the first holder
    // keeps the pause. Releasing the second while the camera slides back still waits for its
    // arrival; only then do Play, paused false and the chapter's darkness follow.
    playFirstChapter();
    PausedLog paused;
    manager->paused.connect(&paused, &PausedLog::onPaused);
    testsupport::StandInHud* hud = this->hud();
    hud->boardIdle = true;
    int first = 0;
    int second = 0;
    manager->holdPause(&first);
    manager->holdPause(&second);
    ASSERT_EQ(state(), "Pause");
    EXPECT_FALSE(hud->timerRunning);
    EXPECT_FALSE(hud->boardIdle);
    EXPECT_EQ(paused.seen, std::vector<bool>{true});

    manager->releasePause(&first);
    frame();
    EXPECT_EQ(state(), "Pause");
    gameScene->slideToRegion(1.0f, "sky");
    arrive();
    manager->releasePause(&second);
    gameScene->slideToRegion(1.0f, "land");
    frame();
    EXPECT_EQ(state(), "Pause") << "the camera is still sliding back";
    arrive();
    frame();
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(paused.seen, (std::vector<bool>{true, false}));
    EXPECT_GT(StandInChapter::made()->darknessApplied, 0);
}

TEST_F(GameStatesTest, InThePauseClicksReachThePlayAndTheWheelIsDropped)
{
    playFirstChapter();
    // Any pointer can serve as a holder key; the test object is used here.
    manager->holdPause(this);
    StandInChapter::made()->calls.clear();
    manager->onLeftMouseDown({5, 6});
    manager->onMouseWheel({5, 6}, 120);
    EXPECT_EQ(StandInChapter::made()->calls, std::vector<std::string>{"mouseDown 5,6 0"});
    // 27 is the Escape key code.
    manager->onKeyDown(27);
    EXPECT_FALSE(manager->pauseRequested) << "Esc in the pause does nothing";
}

// With actsAtOnce off, the map stays open until it signals closed. While it is open, the menu's
// input is masked and the state counts as a pause; closing returns to Pause and unmasks the menu.
TEST_F(GameStatesTest, TheInGameMapTakesTheMenusInputUntilItCloses)
{
    playFirstChapter();
    manager->requestPause();
    frame();
    StandInMap* map = StandInMap::made();
    map->actsAtOnce = false;
    manager->menuScreen->setModal(true, true, false, false);  // as its menu stack does
    ASSERT_TRUE(takesInput(manager->menuScreen.get()));
    manager->onMenuButton("showmap");
    ASSERT_EQ(state(), "InGameMap");
    EXPECT_TRUE(manager->getCurrentState()->isPauseState());
    EXPECT_EQ(map->opened, 1);
    EXPECT_FALSE(takesInput(manager->menuScreen.get()));
    map->closed.emit();
    EXPECT_EQ(state(), "Pause");
    EXPECT_TRUE(takesInput(manager->menuScreen.get()));
}

// --- a game over in the player's game mode -------------------------------------------------------

// The player's story mode runs the real game manager (made through the
// "gameoptions" slot and kept as the mode's saved game) with its states.
class GameOverInModeTest : public GameStatesTest {
protected:
    // The mode factories replace the emptied GameModeClass slot. The manager slot builds a real
    // VornhelmGameMgr on the given key. The story class maps "medium" to "std". A map class and an
    // ask-new-game layout are added, and the player's key becomes the player persist root.
    GameOverInModeTest()
    {
        slots.empty<GameModeClass>();
        registerModeFactories();
        slots.fill<VornhelmGameMgrClass>([](VornhelmGameMgrClass* gameClass, void* key) -> AbstractClassInstance* {
            return new VornhelmGameMgr(gameClass, static_cast<engine::PersistKey*>(key));
        });
        RefPtr<GameModeClass> modeClass = new GameModeClass;
        modeClass->diffModes["medium"] = "std";
        fixtureData->addItem(dataItemKey<GameModeClass>("story"), modeClass.get());
        fixtureData->addItem(dataItemKey<VornhelmMapClass>(GameMode::kMapClass), new VornhelmMapClass);
        write(GameMode::kAskNewGameLayout, "<screen name='asknewgame'/>");
        player = KeyRef(testsupport::TempStore::openUserKey("V\\G\\users\\ann"));
        setPersistRoot(kPersistRootPlayer, player.get());
    }
    // The manager goes before the mode that holds it.
    ~GameOverInModeTest() override
    {
        manager = nullptr;
        mode = nullptr;
    }

    // The title starts the story mode; once it plays, manager is its game.
    void startMode()
    {
        mode = GameMode::restore(GameMode::kStoryInstanceId, "story");
        ASSERT_TRUE(mode);
        mode->start();
    }
    void playing()
    {
        // One mode update must reach the play state. The manager is then read from the mode, and a
        // failed cast stops the test.
        mode->update(0.02f);
        ASSERT_EQ(mode->getCurrentState(), &mode->playState);
        manager = dynamic_cast<VornhelmGameMgr*>(mode->getGameMgr());
        ASSERT_TRUE(manager);
    }
    std::vector<std::string> savedChildren()
    {
        std::vector<std::string> names;
        manager->getPersistKey()->getChildNames(names);
        return names;
    }

    KeyRef player;
    RefPtr<GameMode> mode;
};

// The first chapter is won with 12000 points. The second is lost with 13004 more after a continue
// point is saved. The saved game must stay at the second chapter's start, with its score and
// continues, and with neither the lost chapter's record nor its checkpoint left.
TEST_F(GameOverInModeTest, TheSavedGameStaysAtTheLostChaptersStartAndContinuingPlaysItAgain)
{
    startMode();
    playing();
    frame();
    arrive();
    manager->addScore(12000);
    winChapter();
    ASSERT_EQ(manager->progress.currentChapter, "quarry");
    const int continuesAtStart = manager->progress.continues;
    frame();
    arrive();
    ASSERT_EQ(state(), "Play");
    mode->saveContinuePoint("quarry");  // as the chapter does after each level
    manager->addScore(13004);
    StandInChapter::made()->fail();
    frame();
    ASSERT_EQ(state(), "GameOver");
    lastPushed()->fireAction("ok");
    closeDelay();
    EXPECT_EQ(title.calls.back(), "reset");

    EXPECT_EQ(mode->getSavedGame(), "vornhelmgamemgr:currentgame");
    EXPECT_TRUE(mode->isContinuing());
    EXPECT_TRUE(mode->isAlwaysChapterSelect());
    engine::PersistKey* saved = manager->getPersistKey();
    EXPECT_EQ(saved->getString("currentchapter", ""), "quarry");
    EXPECT_EQ(saved->getInt("score", -1), 12000);
    EXPECT_EQ(saved->getInt("continues", -1), continuesAtStart);
    EXPECT_EQ(saved->getString("chapterpersistname", "?"), "");
    // rfind with position 0 tests whether the child name starts with the prefix.
    for (const std::string& child : savedChildren())
        for (const char* gone : {"vornhelmchapter:", "gamecheckpoint:"})
            EXPECT_NE(child.rfind(gone, 0), 0u) << child << ": the lost chapter and its checkpoint are used up";

    // Back on the title the mode goes; the player continues the saved game.
    manager = nullptr;
    mode = nullptr;
    // A fresh mode finds the saved game and asks first; "continuegame" resumes it.
    startMode();
    ASSERT_EQ(mode->getCurrentState(), &mode->checkNewGameState);
    mode->checkNewGameState.screen->fireAction("continuegame");
    playing();
    EXPECT_EQ(manager->progress.score, 12000);
    EXPECT_EQ(manager->progress.continues, continuesAtStart);
    EXPECT_EQ(manager->progress.currentChapter, "quarry");
    ASSERT_TRUE(StandInChapter::made());
    EXPECT_EQ(StandInChapter::made()->className, "quarry");
    EXPECT_EQ(state(), "ChapterIntro");
}

// The game over saved the record once more after the checkpoint was put
// back, taking the stars the lost attempt had filled the meter with: the
// saved game then held stars the chapter's start never had.
TEST_F(GameOverInModeTest, RegressionAGameOverKeepsTheCheckpointsStars)
{
    // Two stars are filled before the first win, so the quarry's checkpoint holds 2. The five
    // stars of the lost attempt must not reach either the progress or the stored key.
    startMode();
    playing();
    frame();
    arrive();
    hud()->filledStars = 2;
    winChapter();
    ASSERT_EQ(manager->progress.currentChapter, "quarry");
    ASSERT_EQ(manager->progress.stars, 2) << "the quarry's checkpoint keeps the stars it began with";
    frame();
    arrive();
    ASSERT_EQ(state(), "Play");
    hud()->filledStars = 5;  // filled in the attempt that is lost
    StandInChapter::made()->fail();
    frame();
    ASSERT_EQ(state(), "GameOver");
    lastPushed()->fireAction("ok");
    closeDelay();
    ASSERT_EQ(title.calls.back(), "reset");
    EXPECT_EQ(manager->progress.stars, 2);
    // The next game's meter starts from the stored stars.
    EXPECT_EQ(manager->getPersistKey()->getInt("glimmerockstars", 99), 2u);
}

} // namespace
