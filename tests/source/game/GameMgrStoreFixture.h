// A game manager over stand-ins of the chapter, the HUD, the maps and the
// building registry, with its real progress record, statistics, journal and
// checkpoint in a temporary store, a game scene with the land and the sky
// and the fake application. make() builds the manager of managerClass (two
// chapters, "meadow" and "quarry", two bonus levels, the in-game menu
// "menu.xml") under the game key. The manager runs without its states.
#pragma once

#include "dxdriver/RegistryKey.h"
#include "engine/Container.h"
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
#include "source/game/VornhelmGameMgr.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/mode/BuildingCompRegistryFactory.h"
#include "source/game/stats/StatsFactories.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempStore.h"
#include "tests/support/game/EmptyStatesMakers.h"
#include "tests/support/game/StandInBuildingRegistry.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/StandInMap.h"
#include "tests/ui/LayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

class GameMgrStoreTest : public uitest::LayoutTest {
protected:
    using KeyRef = RefPtr<engine::PersistKey>;

    // The eight layer names, added and ordered in this order by the constructor; layer() looks
    // them up by name.
    static constexpr const char* kLayers[] = {"underfx", "splats", "fx", "hud", "main", "map", "journal", "tooltip"};

    GameMgrStoreTest()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        // The manager's class names "menu.xml" as its in-game menu and the journal's class names
        // "journal.xml"; the journal layout has the groups "clientarea", "scrolltop" and
        // "scrollbottom".
        write("menu.xml", "<screen name='ingamemenu'/>");
        write("journal.xml", "<screen name='journal'><group name='clientarea'/><group name='scrolltop'/>"
                             "<group name='scrollbottom'/></screen>");
        // The empty states are registered here, and the destructor resets the states maker to
        // null.
        registerEmptyGameStates();
        StandInChapter::script() = StandInChapter::Script();
        StandInChapter::fillSlot(slots);
        StandInHud::fillSlot(slots);
        StandInMap::fillSlot(slots);
        StandInBuildingRegistry::fillSlot(slots);
        slots.empty<GameStatsClass>();
        registerStatsFactories();
        // The journal's factory receives its key as void* and builds a real VornhelmJournal on it.
        slots.fill<VornhelmJournalClass>([](VornhelmJournalClass* journalClass, void* key) -> AbstractClassInstance* {
            return new VornhelmJournal(journalClass, static_cast<engine::PersistKey*>(key));
        });

        managerClass = new VornhelmGameMgrClass;
        managerClass->chapterProgression = {"meadow", "quarry"};
        managerClass->bonusLevelProgression = {"bonus1", "bonus2"};
        managerClass->inGameMenuLayout = "menu.xml";
        RefPtr<DataSet> data(new DataSet("fixture", false));
        // The manager, the HUD, the map, the journal and the statistics are filed under "std", and
        // each chapter under its own name.
        data->addItem(dataItemKey<VornhelmGameMgrClass>("std"), managerClass.get());
        for (const char* chapter : {"meadow", "quarry"})
            data->addItem(dataItemKey<VornhelmChapterClass>(chapter), new VornhelmChapterClass);
        data->addItem(dataItemKey<VornhelmHUDClass>("std"), new VornhelmHUDClass);
        data->addItem(dataItemKey<VornhelmMapClass>("std"), new VornhelmMapClass);
        journalClass = new VornhelmJournalClass;
        journalClass->layoutFile = "journal.xml";
        data->addItem(dataItemKey<VornhelmJournalClass>("std"), journalClass.get());
        data->addItem(dataItemKey<GameStatsClass>("std"), new GameStatsClass);
        BuildingCompRegistryFactory::addDefault(*data);
        stack->push(data.get(), "fixture");
        // The member keeps the data set alive after the local RefPtr goes out of scope.
        fixtureData = data;

        sceneClass = new VornhelmSceneClass;
        for (const char* layer : kLayers) {
            sceneClass->addLayer(layer, new VornhelmSceneLayerClass, false);
            sceneClass->appendLayerOrder(layer);
        }
        sceneClass->addRegion("land", {0.0f, 0.0f});
        // The land is at the origin and the sky is 600 units above it; the land is the default
        // region.
        sceneClass->addRegion("sky", {0.0f, -600.0f});
        sceneClass->setDefaultRegion("land");
        gameScene = new VornhelmScene(sceneClass.get());
        app.scene = gameScene.get();
        // The fake application's scene is the game scene, and pushResult is set to true.
        app.pushResult = true;
        openKey();
    }
    ~GameMgrStoreTest() override
    {
        // The manager is released first, then the states maker and the application's scene are
        // reset, then the persist roots are cleared, and the key is released last.
        manager = nullptr;
        VornhelmGameMgr::setStatesMaker(nullptr);
        app.scene = nullptr;
        PersistRootMap::instance().clear();
        key = nullptr;
    }

    void openKey()
    {
        key = KeyRef(TempStore::openUserKey("V\\G\\game"));
        ASSERT_TRUE(key);
    }
    void make()
    {
        manager = nullptr;
        // The old manager is released before a new one is built on the same game key.
        manager = new VornhelmGameMgr(managerClass.get(), key.get());
    }
    // Returns null when the named layer is missing or is not a Container.
    engine::Container* layer(const char* name) { return dynamic_cast<engine::Container*>(gameScene->getLayer(name)); }
    bool childStored(const std::string& name)
    {
        std::vector<std::string> names;
        // Looks for the name among the child keys stored under the game key.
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

    TempStore store;
    ScopedDataSetStack stack;
    ScopedFactorySlots slots;
    FakeVornhelmApp app;
    RefPtr<VornhelmGameMgrClass> managerClass;
    RefPtr<VornhelmJournalClass> journalClass;
    RefPtr<DataSet> fixtureData;
    RefPtr<VornhelmSceneClass> sceneClass;  // the scene does not hold its class
    RefPtr<VornhelmScene> gameScene;
    KeyRef key;
    RefPtr<VornhelmGameMgr> manager;
};

} // namespace testsupport
