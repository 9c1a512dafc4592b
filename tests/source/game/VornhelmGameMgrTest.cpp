// The game manager over stand-ins of the chapter, the HUD, the maps and the
// building registry, with its real progress record, statistics, journal and
// checkpoint in a temporary store: the record's defaults and round trip,
// chapters in order, the checkpoint of a new chapter, the end of a game, the
// scene it builds and leaves, and the dataset it loads.

#include "engine/Container.h"
#include "resources/SplatFactory.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/DataSetStack.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/checkpoint/GameCheckpoint.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "ui/GenericScreen.h"
#include "tests/source/game/GameMgrStoreFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/StandInMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::StandInChapter;
using testsupport::StandInHud;
using testsupport::StandInMap;

// Score 0, 1 continue, 0 stars, the first chapter and bonus level, no
// chapter object.
void expectNewGame(const GameProgress& progress)
{
    // Each field is compared on its own so a failure names the default that differs;
    // bonusLevelChapterMark and checkpoint are left to the callers that need them.
    EXPECT_EQ(progress.score, 0);
    EXPECT_EQ(progress.continues, 1);
    EXPECT_EQ(progress.stars, 0);
    EXPECT_EQ(progress.currentChapter, "meadow");
    EXPECT_EQ(progress.currentBonusLevel, "bonus1");
    EXPECT_EQ(progress.chapterPersistName, "");
}

// The manager over the stand-ins, the store and the scene of the shared fixture.
class VornhelmGameMgrTest : public testsupport::GameMgrStoreTest {};

TEST_F(VornhelmGameMgrTest, AFreshGameStartsAtTheFirstChapterAndSavesItsRecord)
{
    // make() builds the manager through the shared fixture; the lookups below show it registers
    // itself as both the Vornhelm manager and the running one and puts its key under
    // kPersistRootGameMgr.
    make();
    EXPECT_EQ(getVornhelmGameMgr(), manager.get());
    EXPECT_EQ(getRunningGameMgr(), manager.get());
    EXPECT_EQ(PersistRootMap::instance().find(kPersistRootGameMgr), key.get());
    expectNewGame(manager->progress);
    EXPECT_EQ(manager->progress.bonusLevelChapterMark, "bonus1");
    // The record reaches the store when the manager is made, with no explicit save: the key
    // already holds the defaults and passes verify().
    EXPECT_EQ(key->getString("currentchapter", ""), "meadow");
    EXPECT_EQ(key->getInt("continues", 0), 1);
    EXPECT_TRUE(key->verify());
}

// A program that forgot to register the game's states stops as soon as it
// makes a manager, naming what is missing, and no half-made manager is left
// as the running one; an explicit empty maker gives a manager without states.
TEST_F(VornhelmGameMgrTest, AManagerMadeWithoutAStatesMakerIsAFatalErrorNamingTheMissingMaker)
{
    // Clearing the maker before make() puts the program in the unregistered case.
    VornhelmGameMgr::setStatesMaker(nullptr);
    const std::string error = testsupport::errorOf([&] { make(); });
    // rfind with position 0 is a starts-with test: the message must begin with this text, which
    // names registerGameStates, and may carry more after it.
    EXPECT_EQ(error.rfind("GAMEMGR: NO STATES MAKER IS REGISTERED (registerGameStates)", 0), 0u) << error;
    // After the failure nothing points at the half-made manager: neither global lookup nor the
    // store root.
    EXPECT_EQ(getVornhelmGameMgr(), nullptr);
    EXPECT_EQ(getRunningGameMgr(), nullptr);
    EXPECT_EQ(PersistRootMap::instance().find(kPersistRootGameMgr), nullptr);
    // An empty maker is not a null one: the second make() succeeds and getCurrentState() stays
    // null because no state was built.
    testsupport::registerEmptyGameStates();
    make();
    EXPECT_EQ(getRunningGameMgr(), manager.get());
    EXPECT_EQ(manager->getCurrentState(), nullptr);
}

TEST_F(VornhelmGameMgrTest, TheRecordRoundTripsThroughTheStore)
{
    make();
    GameProgress& progress = manager->progress;
    // Every field is set off its default, so any field the load skipped would come back as a
    // default on the second make().
    progress.bonusThingyExtraLifeTime = 2.5f;
    progress.score = 4321;
    progress.continues = 3;
    progress.stars = 4;
    progress.currentChapter = "quarry";
    progress.currentBonusLevel = "bonus2";
    progress.bonusLevelChapterMark = "bonus2";
    progress.chapterPersistName = "vornhelmchapter:abc";
    progress.checkpoint = "gamecheckpoint:save";
    // save() is called explicitly before the manager goes, so the second make() reads only what
    // this call wrote.
    progress.save();
    manager = nullptr;
    // The ASSERT makes sure the first manager has unregistered before the second is made.
    ASSERT_EQ(getVornhelmGameMgr(), nullptr);

    make();
    const GameProgress& again = manager->progress;
    EXPECT_FLOAT_EQ(again.bonusThingyExtraLifeTime, 2.5f);
    EXPECT_EQ(again.score, 4321);
    EXPECT_EQ(again.continues, 3);
    EXPECT_EQ(again.stars, 4);
    EXPECT_EQ(again.currentChapter, "quarry");
    EXPECT_EQ(again.currentBonusLevel, "bonus2");
    EXPECT_EQ(again.bonusLevelChapterMark, "bonus2");
    EXPECT_EQ(again.chapterPersistName, "vornhelmchapter:abc");
    EXPECT_EQ(again.checkpoint, "gamecheckpoint:save");
    // The cursors are derived from the loaded names: quarry and bonus2 each sit at index 1, after
    // meadow and bonus1 at index 0.
    EXPECT_EQ(manager->chapterCursor, 1u);
    EXPECT_EQ(manager->bonusCursor, 1u);
}

// A stored chapter name is made by its class name: only the progression's
// names and the end mark are taken.
TEST_F(VornhelmGameMgrTest, StoredChapterOutsideTheProgressionIsReplacedByTheFirst)
{
    struct Row {
        const char* stored;
        const char* expected;
    };
    // quarry is in the progression and __end is the end mark, so both are kept; VornhelmApp names
    // a class that is not a chapter and nowhere names nothing, so both fall back to meadow.
    for (const Row row : {Row{"quarry", "quarry"}, Row{"__end", "__end"}, Row{"VornhelmApp", "meadow"},
                          Row{"nowhere", "meadow"}}) {
        SCOPED_TRACE(row.stored);
        // Dropping the manager first means each make() reads the key exactly as this row left it.
        manager = nullptr;
        key->setString("currentchapter", row.stored);
        key->seal();
        make();
        EXPECT_EQ(manager->progress.currentChapter, row.expected);
    }
}

TEST_F(VornhelmGameMgrTest, StarsComeFromTheFrenzyMeterWhenTheRecordIsSaved)
{
    make();
    // start(nullptr) builds the HUD that StandInHud::made() hands back.
    manager->start(nullptr);
    StandInHud* hud = StandInHud::made();
    ASSERT_TRUE(hud);
    hud->filledStars = 3;
    // saveProgress reads filledStars when it saves, so the 3 set on the HUD becomes both the
    // record's stars and the stored glimmerockstars.
    manager->saveProgress();
    EXPECT_EQ(manager->progress.stars, 3);
    // The default 0 makes a missing key fail the check instead of passing by chance.
    EXPECT_EQ(key->getInt("glimmerockstars", 0), 3);
}

TEST_F(VornhelmGameMgrTest, StartBuildsTheHudMapJournalAndSplatsInTheirLayers)
{
    make();
    manager->start(nullptr);
    StandInHud* hud = StandInHud::made();
    ASSERT_TRUE(hud);
    // The HUD is initialised once and shown the record's single starting continue.
    EXPECT_EQ(hud->inits, 1);
    EXPECT_EQ(hud->continuesShown, std::vector<int>{1});
    // Each piece start builds goes under its own named layer of the fixture's scene.
    EXPECT_EQ(hud->component->getParent(), layer("hud"));
    ASSERT_TRUE(manager->map);
    EXPECT_EQ(manager->map->getMapItem()->getParent(), layer("map"));
    ASSERT_TRUE(manager->journal);
    EXPECT_EQ(manager->journal->getParent(), layer("journal"));
    ASSERT_TRUE(manager->splats);
    EXPECT_EQ(manager->splats->getParent(), layer("splats"));
    ASSERT_TRUE(manager->levelContainer);
    EXPECT_EQ(manager->levelContainer->getParent(), layer("main"));
    EXPECT_EQ(manager->levelContainer->getName(), "Level Container");
    ASSERT_TRUE(manager->gameStats);
    // The global statistics object is stored as a child key named gamestats:global once start has
    // run.
    EXPECT_TRUE(childStored("gamestats:global"));
}

TEST_F(VornhelmGameMgrTest, DestructionEmptiesTheLayersAndRoot503)
{
    make();
    manager->start(nullptr);
    // Children added from outside the manager check that teardown empties each layer completely,
    // not only what the manager placed there.
    layer("fx")->addChild(new engine::Container);
    layer("underfx")->addChild(new engine::Container);
    manager = nullptr;
    for (const char* name : {"underfx", "splats", "fx", "hud", "main", "map"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(layer(name)->getChildCount(), 0);
    }
    // With the layers, the store root and both global lookups go too.
    EXPECT_EQ(PersistRootMap::instance().find(kPersistRootGameMgr), nullptr);
    EXPECT_EQ(getVornhelmGameMgr(), nullptr);
    EXPECT_EQ(getRunningGameMgr(), nullptr);
}

TEST_F(VornhelmGameMgrTest, TheGamesDatasetLoadsAtStartAndGoesWithTheManager)
{
    // The dataset file is written into the fixture's temporary store before any loader refers to
    // it.
    write("config/data/game.xml", "<vornhelmdata namespace='game'><sound name='Ping'/></vornhelmdata>");
    RefPtr<DataSetLoaderClass> list = new DataSetLoaderClass;
    list->name = "gamedata";
    // The job waits for the game manager to resume it.
    list->files = {{"config/data/game.xml", "Data", DataSetFileEntry::kWait, false}};
    // The loader is added to the top dataset of the fixture's stack, the one named fixture, so the
    // manager can find gamedata by its class key.
    stack->getTop()->addItem(dataItemKey<DataSetLoaderClass>("gamedata"), list.get());
    // The manager class only names the dataset; it is start that pushes it.
    managerClass->dataset = "gamedata";
    make();
    manager->start(nullptr);
    ASSERT_TRUE(getDataSetStack().getTop());
    EXPECT_EQ(getDataSetStack().getTop()->getName(), "gamedata");
    // Dropping the manager pops its dataset, so the fixture's dataset is on top again.
    manager = nullptr;
    EXPECT_EQ(getDataSetStack().getTop()->getName(), "fixture");
}

TEST_F(VornhelmGameMgrTest, AnUnknownDatasetIsFatal)
{
    managerClass->dataset = "x";
    // make() still succeeds with an unknown name; the lookup, and the fatal error, come only with
    // start.
    make();
    const std::string error = testsupport::errorOf([this] { manager->start(nullptr); });
    // find rather than a prefix test: the dataset text may sit inside a longer message.
    EXPECT_NE(error.find("CAN'T FIND DATASET \"x\" FOR GAMEMGR"), std::string::npos) << error;
}

TEST_F(VornhelmGameMgrTest, ANewChapterSavesACheckpointARestoredOneDoesNot)
{
    make();
    // The score is set before the load so the checkpoint the new chapter saves can be recognised
    // by its 700.
    manager->progress.score = 700;
    // With a new game's record the chapter made is meadow, the first of the progression.
    ASSERT_TRUE(manager->loadChapter());
    StandInChapter* chapter = StandInChapter::made();
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->className, "meadow");
    const std::string chapterKey = manager->progress.chapterPersistName;
    // Only the vornhelmchapter: prefix is fixed; the rest of the chapter's store name varies, so
    // only the prefix is checked.
    EXPECT_EQ(chapterKey.rfind("vornhelmchapter:", 0), 0u) << chapterKey;
    EXPECT_EQ(key->getString("chapterpersistname", ""), chapterKey);
    ASSERT_TRUE(childStored("gamecheckpoint:save"));
    EXPECT_EQ(manager->progress.checkpoint, "gamecheckpoint:save");
    // restore() reads back the checkpoint saved by this first load.
    EXPECT_EQ(GameCheckpoint::restore()->score, 700);

    // The saved game resumes the same chapter object; the checkpoint stays.
    manager->progress.score = 900;
    // The score changes to 900 and is saved, but the second load finds chapterPersistName set and
    // resumes the stored chapter, so no new checkpoint is taken and restore still gives 700.
    manager->saveProgress();
    manager = nullptr;
    make();
    ASSERT_TRUE(manager->loadChapter());
    EXPECT_EQ(manager->progress.chapterPersistName, chapterKey);
    EXPECT_EQ(GameCheckpoint::restore()->score, 700);
}

TEST_F(VornhelmGameMgrTest, TheEndMarkLoadsNoChapter)
{
    // The end mark is written straight into the key, so the manager is made over a finished
    // progression.
    key->setString("currentchapter", "__end");
    key->seal();
    make();
    EXPECT_FALSE(manager->loadChapter());
    EXPECT_FALSE(manager->chapter);
    EXPECT_EQ(StandInChapter::made(), nullptr);
}

TEST_F(VornhelmGameMgrTest, TheFirstChapterStandsInForOneThatCannotLoad)
{
    key->setString("currentchapter", "__end");
    key->seal();
    make();
    // loadFirstChapter sets the stored end mark aside, builds the progression's first chapter and
    // resets the record's chapter name to meadow and its cursor to 0.
    manager->loadFirstChapter();
    ASSERT_TRUE(manager->chapter);
    EXPECT_EQ(StandInChapter::made()->className, "meadow");
    EXPECT_EQ(manager->progress.currentChapter, "meadow");
    EXPECT_EQ(manager->chapterCursor, 0u);
}

TEST_F(VornhelmGameMgrTest, NoFirstChapterIsFatalAtTheGameManagersPlace)
{
    // With the progression emptied there is no first chapter to fall back to.
    managerClass->chapterProgression.clear();
    key->setString("currentchapter", "__end");
    key->seal();
    make();
    const std::string error = testsupport::errorOf([this] { manager->loadFirstChapter(); });
    EXPECT_NE(error.find("CAN'T LOAD FIRST CHAPTER!"), std::string::npos) << error;
    // The message carries the manager's own source location rather than the test's, so the report
    // points at where the fatal call is made.
    EXPECT_NE(error.find("source/game/VornhelmGameMgr(349)"), std::string::npos) << error;
}

TEST_F(VornhelmGameMgrTest, AChosenStartChapterBuildsTheChaptersBeforeIt)
{
    StandInChapter::script().selectBonusLevel = "bonus2";
    make();
    manager->start(nullptr);
    // The chosen chapter is stored at once and the cursor moves to its index, 1, before any load.
    manager->selectStartChapter("quarry");
    EXPECT_EQ(key->getString("currentchapter", ""), "quarry");
    EXPECT_EQ(manager->chapterCursor, 1u);
    ASSERT_TRUE(manager->loadChapter());
    EXPECT_EQ(StandInChapter::made()->className, "quarry");
    auto* map = dynamic_cast<StandInMap*>(manager->map.get());
    ASSERT_TRUE(map);
    // Only the chapters before the chosen one, here meadow alone, are shown as keypoints; quarry
    // becomes the current keypoint.
    EXPECT_EQ(map->shownKeypoints, std::vector<std::string>{"meadow"});
    EXPECT_EQ(map->current, "quarry") << "the map targets the chapter's keypoint";
    EXPECT_EQ(manager->progress.currentBonusLevel, "bonus2");
    // The load consumes the chosen-start flag, so later loads are ordinary.
    EXPECT_FALSE(manager->chapterSelected);

    // The next load is no longer a chosen start.
    manager->progress.chapterPersistName.clear();
    map->shownKeypoints.clear();
    ASSERT_TRUE(manager->loadChapter());
    EXPECT_TRUE(map->shownKeypoints.empty());
}

TEST_F(VornhelmGameMgrTest, ACompletedGameEntersTheHighScoresAndDropsTheChapter)
{
    make();
    ASSERT_TRUE(manager->loadChapter());
    markChapterKey();
    const std::string chapterKey = manager->progress.chapterPersistName;
    manager->progress.score = 25010;
    // completeGame hands the record's score to the application's high scores as one untimed entry,
    // deletes the chapter's stored key and clears the record's persist name.
    manager->completeGame();
    ASSERT_EQ(app.highScores.size(), 1u);
    EXPECT_EQ(app.highScores[0].score, 25010);
    EXPECT_TRUE(app.highScores[0].untimed);
    EXPECT_FALSE(childStored(chapterKey));
    EXPECT_EQ(manager->progress.chapterPersistName, "");
}

TEST_F(VornhelmGameMgrTest, AdvancingMovesOnAfterSuccessAndStaysAfterFailure)
{
    make();
    ASSERT_TRUE(manager->loadChapter());
    markChapterKey();
    StandInChapter::made()->fail();
    const std::string failedKey = manager->progress.chapterPersistName;
    ASSERT_TRUE(childStored(failedKey));
    // After a failure advanceChapter keeps meadow, tells the chapter to forget its saved state,
    // deletes its key and clears the persist name, so the next load builds the chapter anew.
    manager->advanceChapter();
    EXPECT_EQ(manager->progress.currentChapter, "meadow");
    EXPECT_EQ(manager->progress.chapterPersistName, "");
    EXPECT_FALSE(childStored(failedKey));
    EXPECT_EQ(StandInChapter::made()->calls.back(), "forgetSavedState");

    ASSERT_TRUE(manager->loadChapter());
    StandInChapter::made()->succeed();
    // Two successes walk meadow to quarry and then to __end, and the end mark is written to the
    // key as well as the record.
    manager->advanceChapter();
    EXPECT_EQ(manager->progress.currentChapter, "quarry");
    ASSERT_TRUE(manager->loadChapter());
    StandInChapter::made()->succeed();
    manager->advanceChapter();
    EXPECT_EQ(manager->progress.currentChapter, "__end");
    EXPECT_EQ(key->getString("currentchapter", ""), "__end");
}

TEST_F(VornhelmGameMgrTest, BonusLevelsAdvancePastTheEndTwice)
{
    make();
    EXPECT_EQ(manager->currentBonusLevelName(), "bonus1");
    manager->advanceBonusLevel();
    EXPECT_EQ(manager->progress.currentBonusLevel, "bonus2");
    manager->advanceBonusLevel();
    // After bonus2 the record holds __end, which currentBonusLevelName turns into an empty name.
    EXPECT_EQ(manager->progress.currentBonusLevel, "__end");
    EXPECT_EQ(manager->currentBonusLevelName(), "");
    // Advancing again leaves the record at __end; the cursor never runs past the progression.
    manager->advanceBonusLevel();
    EXPECT_EQ(manager->progress.currentBonusLevel, "__end");
    EXPECT_EQ(key->getString("currentbonuslevel", ""), "__end");
}

TEST_F(VornhelmGameMgrTest, UseContinueStopsAtZero)
{
    make();
    // From the starting single continue the first call gives 0; the second keeps it at 0, and the
    // key holds 0 too, where the default 5 would expose a missing key.
    manager->useContinue();
    EXPECT_EQ(manager->progress.continues, 0);
    manager->useContinue();
    EXPECT_EQ(manager->progress.continues, 0);
    EXPECT_EQ(key->getInt("continues", 5), 0);
}

TEST_F(VornhelmGameMgrTest, AGameOverWithoutACheckpointStartsTheGameAgain)
{
    make();
    manager->progress.score = 5000;
    manager->progress.continues = 4;
    manager->progress.stars = 2;
    manager->progress.currentChapter = "quarry";
    manager->progress.currentBonusLevel = "bonus2";
    manager->progress.chapterPersistName = "vornhelmchapter:gone";
    // No chapter was loaded, so no checkpoint was saved; restoreCheckpoint therefore resets the
    // record to a new game, undoing every value set above.
    manager->restoreCheckpoint();
    expectNewGame(manager->progress);
    EXPECT_FALSE(childStored("gamecheckpoint:save"));
    EXPECT_FALSE(manager->checkpoint);
}

TEST_F(VornhelmGameMgrTest, AGameOverFallsBackToTheChapterStart)
{
    make();
    manager->progress.currentChapter = "quarry";
    manager->progress.score = 12000;
    manager->progress.continues = 2;
    // Loading quarry with a score of 12000 and 2 continues saves a checkpoint holding those
    // values.
    ASSERT_TRUE(manager->loadChapter());
    manager->progress.score = 25004;
    manager->progress.continues = 3;
    // gameOver falls back to that checkpoint: score 12000 and 2 continues return, the chapter
    // stays quarry, the persist name is cleared, the stored score becomes 12000 and the checkpoint
    // key is deleted.
    manager->gameOver();
    EXPECT_EQ(manager->progress.score, 12000);
    EXPECT_EQ(manager->progress.continues, 2);
    EXPECT_EQ(manager->progress.currentChapter, "quarry");
    EXPECT_EQ(manager->progress.chapterPersistName, "");
    EXPECT_EQ(key->getInt("score", 0), 12000);
    EXPECT_FALSE(childStored("gamecheckpoint:save"));
}

// --- states, overlays and pause --------------------------------------------------------

// A campaign state that records its slots into the shared log.
class RecordingState : public VornhelmGameMgr::GameState {
public:
    // Each slot appends the state's name and the slot's name, so the log records the order in
    // which the manager calls them.
    RecordingState(const char* stateName, std::vector<std::string>& log, bool pausable)
        : stateName_(stateName), log_(log), pausable_(pausable)
    {
    }
    void enter() override { log_.push_back(std::string(stateName_) + " enter"); }
    void exit() override { log_.push_back(std::string(stateName_) + " exit"); }
    void suspend() override { log_.push_back(std::string(stateName_) + " suspend"); }
    void resume() override { log_.push_back(std::string(stateName_) + " resume"); }
    void mouseDown(int x, int y, int button) override
    {
        log_.push_back(std::string(stateName_) + " mouseDown " + std::to_string(x) + "," + std::to_string(y) + " " +
                       std::to_string(button));
    }
    // The constructor flag decides whether this state allows the pause; the fixture makes
    // ChapterIntro refuse it and Play allow it.
    bool canPause() override { return pausable_; }
    const char* name() const override { return stateName_; }

private:
    // Only the pointer is kept, so the name passed in must outlive the state; the fixture passes
    // string literals.
    const char* stateName_;
    std::vector<std::string>& log_;
    bool pausable_;
};

// The pause overlay: its holders are a set; it records them.
class RecordingPause : public VornhelmGameMgr::OverlayState {
public:
    explicit RecordingPause(std::vector<std::string>& log) : log_(log) {}
    void enter() override { log_.push_back("Pause enter"); }
    void exit() override { log_.push_back("Pause exit"); }
    bool isPauseState() override { return true; }
    // The holders form a set: adding the same holder twice counts once, and releasing removes it
    // whatever the count.
    void holdPause(const void* holder) override { holders.insert(holder); }
    void releasePause(const void* holder) override { holders.erase(holder); }
    const char* name() const override { return "Pause"; }

    // Public so the tests can compare it directly with the holders they expect.
    std::set<const void*> holders;

private:
    std::vector<std::string>& log_;
};

class GameMgrStatesTest : public VornhelmGameMgrTest {
protected:
    GameMgrStatesTest()
    {
        debugClass = new VornhelmDebugManagerClass;
        // The debug manager is not kept in a field; the destructor releases it through
        // releaseVornhelmDebugManager.
        new VornhelmDebugManager(debugClass.get());
        // Logging is on so the manager's state changes reach the engine log that the overlay test
        // reads.
        getVornhelmDebugManager()->logging = true;
        make();
        manager->start(nullptr);
        // The recording states replace the ones start built, so every later state change runs
        // through them.
        manager->chapterIntroState = std::make_unique<RecordingState>("ChapterIntro", log, false);
        manager->playState = std::make_unique<RecordingState>("Play", log, true);
        manager->pauseState = std::make_unique<RecordingPause>(log);
        pause = static_cast<RecordingPause*>(manager->pauseState.get());
        // Play is entered before the log and pushed screens are cleared, so each test sees only
        // its own calls.
        manager->changeState(manager->playState.get());
        log.clear();
        app.pushedScreens.clear();
    }
    ~GameMgrStatesTest() override
    {
        // The manager is dropped before the debug manager is released, the reverse of the order
        // they were made in.
        manager = nullptr;
        releaseVornhelmDebugManager();
    }
    void allowDebugActions()
    {
        VornhelmDebugManager* debug = getVornhelmDebugManager();
        // Both flags are set: control held down and debug actions allowed.
        debug->ctrlDown = true;
        debug->debugActionsAllowed = true;
    }

    RefPtr<VornhelmDebugManagerClass> debugClass;
    std::vector<std::string> log;
    RecordingPause* pause = nullptr;
};

TEST_F(GameMgrStatesTest, AnOverlaySuspendsItsParentAndResumesIt)
{
    int holder = 0;
    // The first holder switches the manager into the pause overlay, with Play recorded as the
    // parent it suspended.
    manager->holdPause(&holder);
    EXPECT_EQ(manager->getCurrentState(), pause);
    EXPECT_EQ(pause->parent, manager->playState.get());
    EXPECT_EQ(pause->holders, (std::set<const void*>{&holder}));
    EXPECT_TRUE(manager->isBoardCovered());
    EXPECT_TRUE(manager->overlayTakesClicks());

    // A second holder joins the same pause.
    int other = 0;
    // A second holder joins the pause already shown; the log below shows only one Pause enter.
    manager->holdPause(&other);
    EXPECT_EQ(pause->holders.size(), 2u);
    manager->releasePause(&holder);
    manager->releasePause(&other);
    EXPECT_TRUE(pause->holders.empty());

    // The overlay is left only after both holders have released it, and the log shows the order
    // suspend, enter, exit, resume.
    manager->returnFromOverlay(pause);
    EXPECT_EQ(manager->getCurrentState(), manager->playState.get());
    EXPECT_EQ(log, (std::vector<std::string>{"Play suspend", "Pause enter", "Pause exit", "Play resume"}));
    EXPECT_FALSE(manager->isBoardCovered());
    EXPECT_TRUE(engine().logContains("STATE gamemgr: Pause\n"));
    EXPECT_TRUE(engine().logContains("STATE gamemgr: Play\n"));
}

TEST_F(GameMgrStatesTest, EscAndSpaceAskForThePauseOnlyWhereItCanBe)
{
    struct Row {
        int key;
        bool inPause;
        bool debug;
        bool requested;
    };
    // Esc and Space ask for the pause in Play; another key does not, and neither does Esc while
    // the pause is up or while debug actions are allowed.
    for (const Row row : {Row{27, false, false, true}, Row{32, false, false, true}, Row{13, false, false, false},
                          Row{27, true, false, false}, Row{27, false, true, false}}) {
        SCOPED_TRACE(row.key);
        // The flags are reset for each row so no row inherits the request or debug state of the
        // one before.
        manager->pauseRequested = false;
        getVornhelmDebugManager()->ctrlDown = false;
        getVornhelmDebugManager()->debugActionsAllowed = false;
        if (row.inPause)
            manager->holdPause(this);
        if (row.debug)
            allowDebugActions();
        manager->onKeyDown(row.key);
        EXPECT_EQ(manager->pauseRequested, row.requested);
        if (row.inPause) {
            // The hold is released and the overlay left so the next row starts in Play again.
            manager->releasePause(this);
            manager->returnFromOverlay(pause);
        }
    }

    // A state that cannot pause ignores the request.
    manager->pauseRequested = false;
    // ChapterIntro's canPause is false, so even Esc leaves no request.
    manager->changeState(manager->chapterIntroState.get());
    manager->onKeyDown(27);
    EXPECT_FALSE(manager->pauseRequested);
}

TEST_F(GameMgrStatesTest, FocusLostInTheIntroOpensTheMenuOnceInPlay)
{
    manager->changeState(manager->chapterIntroState.get());
    // In ChapterIntro the lost focus is only noted: the intro cannot pause, so the update neither
    // opens the menu nor requests the pause.
    manager->onFocusChanged(false);
    manager->update(0.01f);
    EXPECT_TRUE(manager->focusLost);
    EXPECT_FALSE(manager->pauseRequested);
    EXPECT_TRUE(app.pushedScreens.empty());

    manager->changeState(manager->playState.get());
    // Once Play is current, the update uses up focusLost: it enters the pause with the manager
    // itself as holder and pushes the menu screen on the sky with a new input layer.
    manager->update(0.01f);
    EXPECT_FALSE(manager->focusLost);
    EXPECT_FALSE(manager->pauseRequested);
    EXPECT_EQ(manager->getCurrentState(), pause);
    EXPECT_EQ(pause->holders, (std::set<const void*>{manager.get()}));
    ASSERT_EQ(app.pushedScreens.size(), 1u);
    EXPECT_EQ(app.pushedScreens[0].screen, manager->menuScreen.get());
    EXPECT_TRUE(app.pushedScreens[0].sky);
    EXPECT_FALSE(app.pushedScreens[0].popup);
    EXPECT_TRUE(app.pushedScreens[0].newInputLayer);
    EXPECT_EQ(gameScene->getTargetRegion(), "sky");
    // The application keeps it under the menus opened over it.
    EXPECT_EQ(static_cast<IVornhelmGameMgr&>(*manager).getInGameMenuScreen(), app.pushedScreens[0].screen);
}

TEST_F(GameMgrStatesTest, FocusLossPausesNothingWhileDebugActionsAreAllowed)
{
    // Allowing debug actions keeps a focus loss from being noted at all; so does turning off
    // autoPauseOnBlur.
    getVornhelmDebugManager()->debugActionsAllowed = true;
    manager->onFocusChanged(false);
    EXPECT_FALSE(manager->focusLost);
    getVornhelmDebugManager()->debugActionsAllowed = false;
    managerClass->autoPauseOnBlur = false;
    manager->onFocusChanged(false);
    EXPECT_FALSE(manager->focusLost);
}

TEST_F(GameMgrStatesTest, APushedScreenHoldsThePauseUntilItLeaves)
{
    RefPtr<GenericScreen> dialog = new GenericScreen;
    // Pushing a screen holds the pause with that screen as holder; unlike the menu, it is not
    // placed on the sky.
    manager->pushScreen(dialog.get());
    EXPECT_EQ(manager->getCurrentState(), pause);
    EXPECT_EQ(pause->holders, (std::set<const void*>{dialog.get()}));
    ASSERT_EQ(app.pushedScreens.size(), 1u);
    EXPECT_FALSE(app.pushedScreens[0].sky);
    EXPECT_FALSE(app.pushedScreens[0].popup);
    EXPECT_TRUE(app.pushedScreens[0].newInputLayer);

    // Only the screen's "ok" asks the application to pop it; any other action leaves it in place.
    dialog->fireAction("other");
    EXPECT_TRUE(app.popRequests.empty());
    dialog->fireAction("ok");
    EXPECT_EQ(app.popRequests, std::vector<GenericScreen*>{dialog.get()});

    // Popping the screen releases its hold and forgets the pushed screen.
    manager->onScreenPopped(dialog.get());
    EXPECT_TRUE(pause->holders.empty());
    EXPECT_FALSE(manager->pushedScreen);
}

TEST_F(GameMgrStatesTest, MouseGoesToTheStateAndMovesToTheLevel)
{
    // Both clicks are passed to the current state, the left with button 0 and the right with
    // button 1.
    manager->onLeftMouseDown({10, 20});
    manager->onRightMouseDown({30, 40});
    EXPECT_EQ(log, (std::vector<std::string>{"Play mouseDown 10,20 0", "Play mouseDown 30,40 1"}));
    EXPECT_TRUE(app.effectsAt.empty());
    // With debug actions allowed, a left click also adds one entry to the application's effectsAt.
    allowDebugActions();
    manager->onLeftMouseDown({10, 20});
    ASSERT_EQ(app.effectsAt.size(), 1u);
}

TEST_F(GameMgrStatesTest, TheMenuPushesItsMusicAndResumingSlidesBackToTheLand)
{
    managerClass->inGameMenuMusic = "menu";
    // requestPause only sets the flag; the next update pushes the menu music and enters the pause.
    manager->requestPause();
    EXPECT_TRUE(manager->pauseRequested);
    manager->update(0.01f);
    EXPECT_EQ(app.musicCalls, std::vector<std::string>{"push menu"});
    EXPECT_EQ(manager->getCurrentState(), pause);

    // "resumegame" acts only once the camera rests on the sky.
    manager->onMenuButton("resumegame");
    EXPECT_TRUE(app.popRequests.empty());
    gameScene->finishRegionTransition();
    manager->onMenuButton("resumegame");
    // Resuming pops the menu, pops its music, slides the scene back to land and releases the
    // pause.
    EXPECT_EQ(app.popRequests, std::vector<GenericScreen*>{manager->menuScreen.get()});
    EXPECT_EQ(app.musicCalls, (std::vector<std::string>{"push menu", "pop"}));
    EXPECT_EQ(gameScene->getTargetRegion(), "land");
    EXPECT_TRUE(pause->holders.empty());
}

TEST_F(GameMgrStatesTest, APauseRequestWithTheMenuUpIsIgnored)
{
    // The menu counts as already up because it is in one of the application's screen stacks.
    app.screensInStacks.insert(manager->menuScreen.get());
    manager->requestPause();
    EXPECT_FALSE(manager->pauseRequested);
    // With the menu already up, a window restore neither enters the pause nor pushes anything.
    manager->onWindowRestored();
    EXPECT_EQ(manager->getCurrentState(), manager->playState.get());
    EXPECT_TRUE(app.pushedScreens.empty());
}

TEST_F(GameMgrStatesTest, AWindowRestoreShowsTheMenuBeforeTheNextFrame)
{
    // The window restore enters the pause and pushes the menu at once, with no update in between.
    manager->onWindowRestored();
    EXPECT_EQ(manager->getCurrentState(), pause);
    ASSERT_EQ(app.pushedScreens.size(), 1u);
    EXPECT_EQ(app.pushedScreens[0].screen, manager->menuScreen.get());
    EXPECT_FLOAT_EQ(manager->pauseSlideTime, 1.0f) << "the quick slide is used once";
}

TEST_F(GameMgrStatesTest, GameOverPostsThePendingScoreAndFallsBackToTheCheckpoint)
{
    // A recording GameOver state lets the test see which state gameOver leaves current.
    manager->gameOverState = std::make_unique<RecordingState>("GameOver", log, false);
    ASSERT_TRUE(manager->loadChapter());
    manager->progress.score = 25004;
    // The score 25004 goes to the application as one untimed pending high score, then the record
    // falls back to the checkpoint saved at load, when the score was still 0.
    manager->gameOver();
    const IVornhelmApp::PendingHighScore pending = app.pendingHighScore;
    EXPECT_EQ(pending.score, 25004);
    EXPECT_TRUE(pending.untimed);
    EXPECT_EQ(manager->getCurrentState(), manager->gameOverState.get());
    EXPECT_EQ(manager->progress.score, 0);
    EXPECT_EQ(StandInChapter::made()->calls.back(), "forgetSavedState");
}

} // namespace
