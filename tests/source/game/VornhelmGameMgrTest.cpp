// The game manager over stand-ins of the chapter, the HUD, the maps and the
// building registry, with its real progress record, statistics, journal and
// checkpoint in a temporary store: the record's defaults and round trip,
// chapters in order, the checkpoint of a new chapter, the end of a game, the
// scene it builds and leaves, and the dataset it loads.

#include "dxdriver/RegistryKey.h"
#include "engine/Container.h"
#include "resources/SplatFactory.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameStatsClass.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/checkpoint/GameCheckpoint.h"
#include "source/game/mode/BuildingCompRegistryFactory.h"
#include "source/game/stats/StatsFactories.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempStore.h"
#include "tests/support/game/StandInBuildingRegistry.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/StandInMap.h"
#include "tests/ui/LayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;
using testsupport::StandInChapter;
using testsupport::StandInHud;
using testsupport::StandInMap;

const char* const kLayers[] = {"underfx", "splats", "fx", "hud", "main", "map", "journal", "tooltip"};

class VornhelmGameMgrTest : public uitest::LayoutTest {
protected:
    VornhelmGameMgrTest()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        write("menu.xml", "<screen name='ingamemenu'/>");
        write("journal.xml", "<screen name='journal'><group name='clientarea'/><group name='scrolltop'/>"
                             "<group name='scrollbottom'/></screen>");
        StandInChapter::script() = StandInChapter::Script();
        StandInChapter::fillSlot(slots);
        StandInHud::fillSlot(slots);
        StandInMap::fillSlot(slots);
        testsupport::StandInBuildingRegistry::fillSlot(slots);
        slots.empty<GameStatsClass>();
        registerStatsFactories();
        slots.fill<VornhelmJournalClass>([](VornhelmJournalClass* journalClass, void* key) -> AbstractClassInstance* {
            return new VornhelmJournal(journalClass, static_cast<engine::PersistKey*>(key));
        });

        managerClass = new VornhelmGameMgrClass;
        managerClass->chapterProgression = {"meadow", "quarry"};
        managerClass->bonusLevelProgression = {"bonus1", "bonus2"};
        managerClass->inGameMenuLayout = "menu.xml";
        RefPtr<DataSet> data(new DataSet("fixture", false));
        data->addItem(dataItemKey<VornhelmGameMgrClass>("std"), managerClass.get());
        for (const char* chapter : {"meadow", "quarry"})
            data->addItem(dataItemKey<VornhelmChapterClass>(chapter), new VornhelmChapterClass);
        data->addItem(dataItemKey<VornhelmHUDClass>("std"), new VornhelmHUDClass);
        data->addItem(dataItemKey<VornhelmMapClass>("std"), new VornhelmMapClass);
        RefPtr<VornhelmJournalClass> journalClass = new VornhelmJournalClass;
        journalClass->layoutFile = "journal.xml";
        data->addItem(dataItemKey<VornhelmJournalClass>("std"), journalClass.get());
        data->addItem(dataItemKey<GameStatsClass>("std"), new GameStatsClass);
        BuildingCompRegistryFactory::addDefault(*data);
        stack->push(data.get(), "fixture");

        sceneClass = new VornhelmSceneClass;
        for (const char* layer : kLayers) {
            sceneClass->addLayer(layer, new VornhelmSceneLayerClass, false);
            sceneClass->appendLayerOrder(layer);
        }
        gameScene = new VornhelmScene(sceneClass.get());
        app.scene = gameScene.get();
        app.pushResult = true;
        openKey();
    }
    ~VornhelmGameMgrTest() override
    {
        manager = nullptr;
        app.scene = nullptr;
        PersistRootMap::instance().clear();
        key = nullptr;
    }

    void openKey()
    {
        key = KeyRef(testsupport::TempStore::openUserKey("V\\G\\game"));
        ASSERT_TRUE(key);
    }
    void make()
    {
        manager = nullptr;
        manager = new VornhelmGameMgr(managerClass.get(), key.get());
    }
    engine::Container* layer(const char* name) { return dynamic_cast<engine::Container*>(gameScene->getLayer(name)); }
    bool childStored(const std::string& name)
    {
        std::vector<std::string> names;
        key->getChildNames(names);
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Something stored in the chapter's key, so that the key exists.
    void markChapterKey()
    {
        engine::PersistKey* chapterKey = StandInChapter::made()->getPersistKey();
        ASSERT_TRUE(chapterKey);
        chapterKey->setInt("mark", 1);
        chapterKey->seal();
    }

    testsupport::TempStore store;
    testsupport::ScopedDataSetStack stack;
    testsupport::ScopedFactorySlots slots;
    testsupport::FakeVornhelmApp app;
    RefPtr<VornhelmGameMgrClass> managerClass;
    RefPtr<VornhelmSceneClass> sceneClass;  // the scene does not hold its class
    RefPtr<VornhelmScene> gameScene;
    KeyRef key;
    RefPtr<VornhelmGameMgr> manager;
};

TEST_F(VornhelmGameMgrTest, AFreshGameStartsAtTheFirstChapterAndSavesItsRecord)
{
    make();
    EXPECT_EQ(getVornhelmGameMgr(), manager.get());
    EXPECT_EQ(getRunningGameMgr(), manager.get());
    EXPECT_EQ(PersistRootMap::instance().find(kPersistRootGameMgr), key.get());
    const GameProgress& progress = manager->progress;
    EXPECT_EQ(progress.score, 0);
    EXPECT_EQ(progress.continues, 1);
    EXPECT_EQ(progress.stars, 0);
    EXPECT_EQ(progress.currentChapter, "meadow");
    EXPECT_EQ(progress.currentBonusLevel, "bonus1");
    EXPECT_EQ(progress.bonusLevelChapterMark, "bonus1");
    EXPECT_EQ(progress.chapterPersistName, "");
    EXPECT_EQ(key->getString("currentchapter", ""), "meadow");
    EXPECT_EQ(key->getInt("continues", 0), 1);
    EXPECT_TRUE(key->verify());
}

TEST_F(VornhelmGameMgrTest, TheRecordRoundTripsThroughTheStore)
{
    make();
    GameProgress& progress = manager->progress;
    progress.bonusThingyExtraLifeTime = 2.5f;
    progress.score = 4321;
    progress.continues = 3;
    progress.stars = 4;
    progress.currentChapter = "quarry";
    progress.currentBonusLevel = "bonus2";
    progress.bonusLevelChapterMark = "bonus2";
    progress.chapterPersistName = "vornhelmchapter:abc";
    progress.checkpoint = "gamecheckpoint:save";
    progress.save();
    manager = nullptr;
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
    for (const Row row : {Row{"quarry", "quarry"}, Row{"__end", "__end"}, Row{"VornhelmApp", "meadow"},
                          Row{"nowhere", "meadow"}}) {
        SCOPED_TRACE(row.stored);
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
    manager->start(nullptr);
    StandInHud* hud = StandInHud::made();
    ASSERT_TRUE(hud);
    hud->filledStars = 3;
    manager->saveProgress();
    EXPECT_EQ(manager->progress.stars, 3);
    EXPECT_EQ(key->getInt("glimmerockstars", 0), 3);
}

TEST_F(VornhelmGameMgrTest, StartBuildsTheHudMapJournalAndSplatsInTheirLayers)
{
    make();
    manager->start(nullptr);
    StandInHud* hud = StandInHud::made();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->inits, 1);
    EXPECT_EQ(hud->continuesShown, std::vector<int>{1});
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
    EXPECT_TRUE(childStored("gamestats:global"));
}

TEST_F(VornhelmGameMgrTest, DestructionEmptiesTheLayersAndRoot503)
{
    make();
    manager->start(nullptr);
    layer("fx")->addChild(new engine::Container);
    layer("underfx")->addChild(new engine::Container);
    manager = nullptr;
    for (const char* name : {"underfx", "splats", "fx", "hud", "main", "map"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(layer(name)->getChildCount(), 0);
    }
    EXPECT_EQ(PersistRootMap::instance().find(kPersistRootGameMgr), nullptr);
    EXPECT_EQ(getVornhelmGameMgr(), nullptr);
    EXPECT_EQ(getRunningGameMgr(), nullptr);
}

TEST_F(VornhelmGameMgrTest, AnUnknownDatasetIsFatal)
{
    managerClass->dataset = "x";
    make();
    const std::string error = testsupport::errorOf([this] { manager->start(nullptr); });
    EXPECT_NE(error.find("CAN'T FIND DATASET \"x\" FOR GAMEMGR"), std::string::npos) << error;
}

TEST_F(VornhelmGameMgrTest, ANewChapterSavesACheckpointARestoredOneDoesNot)
{
    make();
    manager->progress.score = 700;
    ASSERT_TRUE(manager->loadChapter());
    StandInChapter* chapter = StandInChapter::made();
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->className, "meadow");
    const std::string chapterKey = manager->progress.chapterPersistName;
    EXPECT_EQ(chapterKey.rfind("vornhelmchapter:", 0), 0u) << chapterKey;
    EXPECT_EQ(key->getString("chapterpersistname", ""), chapterKey);
    ASSERT_TRUE(childStored("gamecheckpoint:save"));
    EXPECT_EQ(manager->progress.checkpoint, "gamecheckpoint:save");
    EXPECT_EQ(GameCheckpoint::restore()->score, 700);

    // The saved game resumes the same chapter object; the checkpoint stays.
    manager->progress.score = 900;
    manager->saveProgress();
    manager = nullptr;
    make();
    ASSERT_TRUE(manager->loadChapter());
    EXPECT_EQ(manager->progress.chapterPersistName, chapterKey);
    EXPECT_EQ(GameCheckpoint::restore()->score, 700);
}

TEST_F(VornhelmGameMgrTest, TheEndMarkLoadsNoChapter)
{
    key->setString("currentchapter", "__end");
    key->seal();
    make();
    EXPECT_FALSE(manager->loadChapter());
    EXPECT_FALSE(manager->chapter);
    EXPECT_EQ(StandInChapter::made(), nullptr);
}

TEST_F(VornhelmGameMgrTest, AdvancingMovesOnAfterSuccessAndStaysAfterFailure)
{
    make();
    ASSERT_TRUE(manager->loadChapter());
    markChapterKey();
    StandInChapter::made()->fail();
    const std::string failedKey = manager->progress.chapterPersistName;
    ASSERT_TRUE(childStored(failedKey));
    manager->advanceChapter();
    EXPECT_EQ(manager->progress.currentChapter, "meadow");
    EXPECT_EQ(manager->progress.chapterPersistName, "");
    EXPECT_FALSE(childStored(failedKey));
    EXPECT_EQ(StandInChapter::made()->calls.back(), "forgetSavedState");

    ASSERT_TRUE(manager->loadChapter());
    StandInChapter::made()->succeed();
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
    EXPECT_EQ(manager->progress.currentBonusLevel, "__end");
    EXPECT_EQ(manager->currentBonusLevelName(), "");
    manager->advanceBonusLevel();
    EXPECT_EQ(manager->progress.currentBonusLevel, "__end");
    EXPECT_EQ(key->getString("currentbonuslevel", ""), "__end");
}

TEST_F(VornhelmGameMgrTest, UseContinueStopsAtZero)
{
    make();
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
    manager->restoreCheckpoint();
    const GameProgress& progress = manager->progress;
    EXPECT_EQ(progress.score, 0);
    EXPECT_EQ(progress.continues, 1);
    EXPECT_EQ(progress.stars, 0);
    EXPECT_EQ(progress.currentChapter, "meadow");
    EXPECT_EQ(progress.currentBonusLevel, "bonus1");
    EXPECT_EQ(progress.chapterPersistName, "");
    EXPECT_FALSE(childStored("gamecheckpoint:save"));
    EXPECT_FALSE(manager->checkpoint);
}

TEST_F(VornhelmGameMgrTest, AGameOverFallsBackToTheChapterStart)
{
    make();
    manager->progress.currentChapter = "quarry";
    manager->progress.score = 12000;
    manager->progress.continues = 2;
    ASSERT_TRUE(manager->loadChapter());
    manager->progress.score = 25004;
    manager->progress.continues = 3;
    manager->gameOver();
    EXPECT_EQ(manager->progress.score, 12000);
    EXPECT_EQ(manager->progress.continues, 2);
    EXPECT_EQ(manager->progress.currentChapter, "quarry");
    EXPECT_EQ(manager->progress.chapterPersistName, "");
    EXPECT_EQ(key->getInt("score", 0), 12000);
    EXPECT_FALSE(childStored("gamecheckpoint:save"));
}

} // namespace
