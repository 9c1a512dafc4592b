// A player's story mode restored under root 502 from the real store, over
// stand-ins of the game manager, the chapter-select map and the building
// registry, and a recording title: the question whether to continue, the
// chapter select, the saved game "currentgame" kept or cleared, the way
// back to the title and the state log.

#include "dxdriver/RegistryKey.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameModeClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/game/ITitleHost.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/mode/GameMode.h"
#include "source/game/mode/ModeFactories.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/RecordingTitleHost.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/CommitWatch.h"
#include "tests/support/TempStore.h"
#include "tests/support/game/StandInBuildingRegistry.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInMap.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;
using testsupport::StandInGameMgr;
using testsupport::StandInMap;

using RecordingTitle = testsupport::RecordingTitleHost;

// Written under the mode's question layout name by the constructor, so the mode loads this screen,
// which holds only the group and text item it fills or hides.
const char* const kAskLayout =
    "<screen name='asknewgame'>"
    "<group name='chapterprogresstextgroup'>"
    "<text name='chapternametext' string='' font='fonts/f.xml'/>"
    "</group>"
    "</screen>";

// Each test gets a fresh store, a data set holding the "story" mode class, the "std" manager class
// and the "chapterselect" map class, and factory slots filled by StandInGameMgr, StandInMap and
// StandInBuildingRegistry. A player key is open as the player root.
class GameModeTest : public uitest::LayoutTest {
protected:
    GameModeTest()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        write(GameMode::kAskNewGameLayout, kAskLayout);
        // The mode slot is emptied before registerModeFactories, so the mode made comes from that
        // registration.
        slots.empty<GameModeClass>();
        registerModeFactories();
        StandInGameMgr::fillSlot(slots);
        StandInMap::fillSlot(slots);
        testsupport::StandInBuildingRegistry::fillSlot(slots);

        RefPtr<DataSet> data(new DataSet("fixture", false));
        modeClass = new GameModeClass;
        // The medium difficulty names "std", the manager class added next.
        modeClass->diffModes["medium"] = "std";
        data->addItem(dataItemKey<GameModeClass>("story"), modeClass.get());
        data->addItem(dataItemKey<VornhelmGameMgrClass>("std"), new VornhelmGameMgrClass);
        data->addItem(dataItemKey<VornhelmMapClass>("chapterselect"), new VornhelmMapClass);
        stack->push(data.get(), "fixture");

        // With logging on, each state the mode enters shows in the engine log as "STATE gamemode
        // story: " followed by its name.
        debugClass = new VornhelmDebugManagerClass;
        new VornhelmDebugManager(debugClass.get());
        getVornhelmDebugManager()->logging = true;
        app.pushResult = true;
        openPlayer();
    }
    ~GameModeTest() override
    {
        // The mode is released first, while the debug manager and player root are still in place.
        // The roots are cleared before the player key goes.
        mode = nullptr;
        releaseVornhelmDebugManager();
        PersistRootMap::instance().clear();
        player = nullptr;
    }

    void openPlayer()
    {
        player = KeyRef(testsupport::TempStore::openUserKey("V\\G\\users\\ann"));
        // A failed ASSERT here ends only this helper.
        ASSERT_TRUE(player);
        setPersistRoot(kPersistRootPlayer, player.get());
    }
    // The story mode as the title restores it for a new start.
    void restore()
    {
        // The old mode is released before the new one is restored, so the previous one is gone
        // first.
        mode = nullptr;
        // Restored from the player's store by instance id and class name, so a mode that was saved
        // comes back with its saved game.
        mode = GameMode::restore(GameMode::kStoryInstanceId, "story");
        ASSERT_TRUE(mode);
    }
    void startAnew()
    {
        restore();
        mode->start();
    }
    // Opened afresh on each call, so it reads what the store holds now.
    KeyRef modeKey() { return KeyRef(dxdriver::openRegistryChildKey(player.get(), "gamemode:storymode")); }
    bool savedGameStored()
    {
        std::vector<std::string> names;
        modeKey()->getChildNames(names);
        // A saved game is the child key "vornhelmgamemgr:currentgame" under the mode's key.
        return std::find(names.begin(), names.end(), "vornhelmgamemgr:currentgame") != names.end();
    }
    // A first game that reached the quarry, left as the player leaves it.
    void seedSavedGame(const std::string& description = "The Quarry")
    {
        startAnew();
        // Without a saved game the mode waits a hundredth of a second before Play; 0.02 s is past
        // that.
        mode->update(0.02f);
        ASSERT_EQ(mode->getCurrentState(), &mode->playState);
        StandInGameMgr* manager = StandInGameMgr::made();
        ASSERT_TRUE(manager);
        // The sealed marker tells a continued game, which keeps it, from a new one, which lacks
        // it.
        manager->getPersistKey()->setString("marker", "mine");
        manager->getPersistKey()->seal();
        mode->setChapterDescription(description);
        manager->saveContinuePoint("quarry");
        // The mode is released so the next start restores it from the store. Title calls and
        // pushed screens are cleared so tests see only what follows.
        mode = nullptr;
        title.calls.clear();
        app.pushedScreens.clear();
    }
    // The question screen held by the check state; null when no question was asked.
    GenericScreen* question() { return mode->checkNewGameState.screen.get(); }
    // A saved game, and the player asks for a new one on a map with two
    // built keypoints: the chapter select opens.
    StandInMap* newGameOverTwoKeypoints()
    {
        seedSavedGame();
        startAnew();
        StandInMap* map = StandInMap::made();
        // Set before "newgame" so the mode sees two built keypoints and opens the chapter select.
        map->shownKeypoints = {"meadow", "quarry"};
        question()->fireAction("newgame");
        mode->update(0.01f);
        return map;
    }

    testsupport::TempStore store;
    testsupport::ScopedDataSetStack stack;
    testsupport::ScopedFactorySlots slots;
    testsupport::FakeVornhelmApp app;
    RecordingTitle title;
    RefPtr<GameModeClass> modeClass;
    RefPtr<VornhelmDebugManagerClass> debugClass;
    KeyRef player;
    RefPtr<GameMode> mode;
};

TEST_F(GameModeTest, AFirstStartAsksNothingAndPlaysAfterAHundredthOfASecond)
{
    // With no saved game the mode starts in checkNewGameState without pushing the question.
    startAnew();
    EXPECT_EQ(getGameMode(), mode.get());
    EXPECT_EQ(mode->getCurrentState(), &mode->checkNewGameState);
    EXPECT_TRUE(app.pushedScreens.empty());
    // 0.005 s is short of a hundredth of a second; 0.005 + 0.006 = 0.011 s is past it.
    mode->update(0.005f);
    EXPECT_EQ(mode->getCurrentState(), &mode->checkNewGameState);
    mode->update(0.006f);
    ASSERT_EQ(mode->getCurrentState(), &mode->playState);

    StandInGameMgr* manager = StandInGameMgr::made();
    ASSERT_TRUE(manager);
    EXPECT_EQ(mode->getGameMgr(), manager);
    EXPECT_EQ(manager->mode, mode.get());
    // The manager is started and begun with no start chapter chosen, and the saved game is named
    // and stored at once.
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"start", "begin"}));
    EXPECT_EQ(mode->getSavedGame(), "vornhelmgamemgr:currentgame");
    EXPECT_TRUE(savedGameStored());
    EXPECT_EQ(title.count("pop"), 1);
    EXPECT_TRUE(engine().logContains("STATE gamemode story: Init\n"));
    EXPECT_TRUE(engine().logContains("STATE gamemode story: Play\n"));
    EXPECT_TRUE(modeKey()->verify());

    // The map is updated on every mode update, the two in the check state included: 0.005 + 0.006
    // + 0.5 = 0.511 s. The manager, made at Play, got only 0.5.
    mode->update(0.5f);
    EXPECT_FLOAT_EQ(manager->updated, 0.5f);
    EXPECT_FLOAT_EQ(StandInMap::made()->updated, 0.511f);
}

TEST_F(GameModeTest, ASavedGameAsksWithItsChapterDescription)
{
    seedSavedGame("The Quarry");
    startAnew();
    EXPECT_EQ(mode->getCurrentState(), &mode->checkNewGameState);
    ASSERT_EQ(app.pushedScreens.size(), 1u);
    // The question is pushed once: with sky, not as a popup, on a new input layer.
    EXPECT_TRUE(app.pushedScreens[0].sky);
    EXPECT_FALSE(app.pushedScreens[0].popup);
    EXPECT_TRUE(app.pushedScreens[0].newInputLayer);
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->findTextItem("chapternametext")->getString(), "The Quarry");
    // A description fills the text and leaves the group's FLAG_VISIBLE mask bit clear, so the
    // group shows.
    EXPECT_EQ(question()->findGroup("chapterprogresstextgroup")->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);
}

TEST_F(GameModeTest, ASavedGameWithoutADescriptionHidesTheChapterLine)
{
    seedSavedGame("");
    startAnew();
    ASSERT_TRUE(question());
    // An empty description sets the bit, and the chapter line is hidden.
    EXPECT_NE(question()->findGroup("chapterprogresstextgroup")->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);
}

TEST_F(GameModeTest, ContinuingRestoresTheSavedGameUnchanged)
{
    seedSavedGame();
    startAnew();
    // The map already stands on the saved continue point before any answer is given.
    EXPECT_EQ(StandInMap::made()->current, "quarry");
    question()->fireAction("continuegame");
    // The answer pops the title once; 0.01 s later the mode plays with the saved manager key,
    // marker kept.
    EXPECT_EQ(title.count("pop"), 1);
    mode->update(0.01f);
    ASSERT_EQ(mode->getCurrentState(), &mode->playState);
    StandInGameMgr* manager = StandInGameMgr::made();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->getPersistKey()->getString("marker", ""), "mine");
    // The last chapter played is not a pick: the game goes on where it was.
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"start", "begin"}));
    EXPECT_TRUE(mode->isContinuing());
}

TEST_F(GameModeTest, ANewGameWithoutTheChapterSelectClearsTheSavedGameFirst)
{
    seedSavedGame();
    startAnew();
    // With the map's default keypoints, "newgame" goes straight to a new game with no chapter
    // select.
    question()->fireAction("newgame");
    // Cleared at once, before the new game is made.
    EXPECT_FALSE(savedGameStored());
    // The defaults "?" and 7 differ from what is read, so these values were written empty and
    // zero, not merely left absent.
    EXPECT_EQ(modeKey()->getString("gamemgrpersist", "?"), "");
    EXPECT_EQ(modeKey()->getString("currchapdesc", "?"), "");
    EXPECT_EQ(modeKey()->getString("lastchapterplayed", "?"), "");
    EXPECT_EQ(modeKey()->getInt("continuing", 7), 0u);
    mode->update(0.01f);
    ASSERT_EQ(mode->getCurrentState(), &mode->playState);
    // The new manager's key has no marker.
    EXPECT_EQ(StandInGameMgr::made()->getPersistKey()->getString("marker", ""), "");
    EXPECT_TRUE(mode->getChosenChapter().empty());
}

TEST_F(GameModeTest, ANewGameWithTwoKeypointsKeepsTheSaveUntilAChapterIsPicked)
{
    StandInMap* map = newGameOverTwoKeypoints();
    // The map opens once, and the save survives while the player chooses.
    ASSERT_EQ(mode->getCurrentState(), &mode->chapterSelectState);
    EXPECT_EQ(map->opened, 1);
    EXPECT_TRUE(savedGameStored());
    mode->update(0.1f);
    EXPECT_TRUE(savedGameStored());

    // The pick starts a new manager, with a key holding no marker, and selects the chosen chapter
    // between start and begin.
    map->pick("meadow");
    mode->update(0.01f);
    ASSERT_EQ(mode->getCurrentState(), &mode->playState);
    EXPECT_TRUE(mode->isChapterPicked());
    StandInGameMgr* manager = StandInGameMgr::made();
    EXPECT_EQ(manager->getPersistKey()->getString("marker", ""), "");
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"start", "selectStartChapter meadow", "begin"}));
}

TEST_F(GameModeTest, AMapClosedWithoutAPickBringsTheTitleBackAndEndsAfterItsFade)
{
    StandInMap* map = newGameOverTwoKeypoints();
    ASSERT_EQ(mode->getCurrentState(), &mode->chapterSelectState);

    // Closing without a pick shows the title within 0.5 s while the mode stays in the chapter
    // select. By 1.1 s the mode is in killState and the title has been reset, shown only once.
    map->closeWithoutPick();
    mode->update(0.5f);
    EXPECT_EQ(title.count("show"), 1);
    EXPECT_EQ(mode->getCurrentState(), &mode->chapterSelectState);
    mode->update(0.6f);
    EXPECT_EQ(title.count("show"), 1);
    EXPECT_EQ(mode->getCurrentState(), &mode->killState);
    EXPECT_EQ(title.count("reset"), 1);
    // The save and its continuing flag survive.
    EXPECT_TRUE(savedGameStored());
    EXPECT_TRUE(modeKey()->getInt("continuing", 0) != 0);
}

TEST_F(GameModeTest, AForcedChapterSelectOpensTheMapEvenWithOneKeypoint)
{
    restore();
    // The flag is set before start and with no saved game; a single built keypoint still opens the
    // map.
    mode->setAlwaysChapterSelect(true);
    StandInMap::made()->shownKeypoints = {"meadow"};
    mode->start();
    mode->update(0.02f);
    EXPECT_EQ(mode->getCurrentState(), &mode->chapterSelectState);
    EXPECT_EQ(StandInMap::made()->opened, 1);
}

TEST_F(GameModeTest, BackLeavesForTheTitleAndKeepsTheSave)
{
    seedSavedGame();
    startAnew();
    // After "back" and 0.01 s the mode is in Kill, the only title call is the reset, and the save
    // stays.
    question()->fireAction("back");
    mode->update(0.01f);
    EXPECT_EQ(mode->getCurrentState(), &mode->killState);
    EXPECT_EQ(title.calls, (std::vector<std::string>{"reset"}));
    EXPECT_TRUE(savedGameStored());
    EXPECT_TRUE(engine().logContains("STATE gamemode story: Kill\n"));
}

TEST_F(GameModeTest, ClearingTheSavedGameKeepsTheForcedChapterSelect)
{
    restore();
    mode->setAlwaysChapterSelect(true);
    mode->saveContinuePoint("quarry");
    // Clearing the save keeps alwayschapsel at 1 and a key that passes its check, so a restored
    // mode is still forced to the chapter select but no longer continuing.
    mode->clearSavedGame();
    EXPECT_EQ(modeKey()->getInt("alwayschapsel", 0), 1u);
    EXPECT_TRUE(modeKey()->verify());
    restore();
    EXPECT_TRUE(mode->isAlwaysChapterSelect());
    EXPECT_FALSE(mode->isContinuing());
}

// Each change of the mode wrote its values and its seal in separate commits:
// a game killed between them found the mode's key failing its check at the
// next start, and the saved game was no longer offered.
TEST_F(GameModeTest, RegressionAGameKilledAsTheModeSavedItsContinuePointForgotTheSavedGame)
{
    restore();
    KeyRef key = modeKey();
    // countSealedCommits counts each commit of the key while the calls run, and how many of those
    // commits left the key failing its check.
    const testsupport::SealedCommits count = testsupport::countSealedCommits(key.get(), [&] {
        mode->saveContinuePoint("quarry");
        mode->setChapterDescription("The Quarry");
        mode->setAlwaysChapterSelect(true);
        mode->clearSavedGame();
    });
    EXPECT_GT(count.commits, 0);
    EXPECT_EQ(count.unsealed, 0) << "commits after which the key failed its check";
}

TEST_F(GameModeTest, OnlyPlayTakesTheQuitRequestAndHandsItToTheGame)
{
    startAnew();
    // In the check state the request is refused; once Play is entered it is taken and passed on as
    // requestQuit.
    EXPECT_FALSE(mode->handleQuitRequest());
    mode->update(0.02f);
    EXPECT_TRUE(mode->handleQuitRequest());
    EXPECT_EQ(StandInGameMgr::made()->calls.back(), "requestQuit");
}

TEST_F(GameModeTest, TheModeHoldsRoot504AndItsRegistriesWhileItLives)
{
    restore();
    // The mode's key is the root under kPersistRootGameMode for as long as the mode lives.
    EXPECT_EQ(PersistRootMap::instance().find(kPersistRootGameMode), mode->getPersistKey());
    ASSERT_TRUE(mode->getWorldPoints());
    ASSERT_TRUE(mode->getBestBuildings());
    EXPECT_TRUE(mode->getBestBuildings()->getAddSurfaces());
    // The map is given the mode's best-buildings registry.
    EXPECT_EQ(StandInMap::made()->registry, mode->getBestBuildings());
    // The mode is released from Play; the global mode and the root go with it.
    mode->update(0.02f);
    mode = nullptr;
    EXPECT_EQ(getGameMode(), nullptr);
    EXPECT_EQ(PersistRootMap::instance().find(kPersistRootGameMode), nullptr);
}

TEST_F(GameModeTest, TheMapLiesInTheScenesMapLayerWhileTheModeLives)
{
    // A scene with one "map" layer, set as app.scene before restore so the map item is put into
    // it.
    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    sceneClass->addLayer("map", new VornhelmSceneLayerClass, false);
    sceneClass->appendLayerOrder("map");
    RefPtr<VornhelmScene> scene = new VornhelmScene(sceneClass.get());
    app.scene = scene.get();
    auto* layer = dynamic_cast<engine::Container*>(scene->getLayer("map"));
    ASSERT_TRUE(layer);

    restore();
    RefPtr<engine::Container> item = StandInMap::made()->item;
    EXPECT_EQ(item->getParent(), layer);
    mode = nullptr;
    EXPECT_EQ(item->getParent(), nullptr);
    // Cleared before the scene's RefPtr leaves scope.
    app.scene = nullptr;
}

TEST_F(GameModeTest, WithoutABuildingRegistryClassTheStartStopsAndLeavesNothingBehind)
{
    // With the building registry slot empty, the restore raises an error and leaves neither a
    // global mode nor the root behind.
    slots.empty<BuildingCompRegistryFactory>();
    const std::string error = testsupport::errorOf([&] { restore(); });
    EXPECT_NE(error.find("COULD NOT INSTANTIATE CLASS"), std::string::npos) << error;
    EXPECT_EQ(getGameMode(), nullptr);
    EXPECT_EQ(PersistRootMap::instance().find(kPersistRootGameMode), nullptr);
}

TEST_F(GameModeTest, TheWorldPointsAvailableComeFromTheDefaultDifficultysGameClass)
{
    // The manager class named for the mode's difficulty gives the available points.
    findDataItemAs<VornhelmGameMgrClass>("std")->totalWorldPointsAvailable = 1000;
    restore();
    ASSERT_TRUE(mode->getWorldPoints());
    EXPECT_EQ(mode->getWorldPoints()->getAvailablePoints(), 1000);

    // No game class for the difficulty: nothing to divide by, and no report.
    modeClass->diffModes.clear();
    restore();
    ASSERT_TRUE(mode->getWorldPoints());
    EXPECT_EQ(mode->getWorldPoints()->getAvailablePoints(), 0);
}

TEST_F(GameModeTest, LeavingPlayLetsTheGameManagerGo)
{
    // The manager exists once Play is entered; releasing the mode releases it and clears the
    // global.
    startAnew();
    mode->update(0.02f);
    ASSERT_TRUE(StandInGameMgr::made());
    EXPECT_EQ(getVornhelmGameMgr(), StandInGameMgr::made());
    mode = nullptr;
    EXPECT_EQ(StandInGameMgr::made(), nullptr);
    EXPECT_EQ(getVornhelmGameMgr(), nullptr);
}

} // namespace
