// A game manager of a test's own class over a test dataset, with the stand-in
// HUD, the fake application and a splat factory reading the test's files, and
// the slots a manager fills itself from: its states, the scoring events and
// the shell's tooltips and journal. The manager is made by make(), after the
// test has set up its class.
#pragma once

#include "engine/Random.h"
#include "engine/UpdateContext.h"
#include "resources/SplatFactory.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/ShellFactories.h"
#include "source/game/cells/rewards/RewardFactories.h"
#include "source/game/gamestates/GameStates.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/StandInHud.h"

#include <string>

namespace testsupport {

class GameMgrTest : public HeadlessEngineTest {
protected:
    GameMgrTest()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        data->push(testData, "test");
        registerGameStates();
        registerRewardFactories();
        registerShellFactories();
        engine::srand(1234);
    }
    ~GameMgrTest() override
    {
        manager = nullptr;
        VornhelmGameMgr::setStatesMaker(nullptr);
    }

    VornhelmGameMgr& make()
    {
        manager = new VornhelmGameMgr(managerClass.get(), nullptr);
        manager->hud = hud;
        manager->splats = new SplatFactory;
        manager->splats->quiet = true;
        return *manager;
    }
    // One splat file of the given elements, read by the manager's factory.
    void loadSplats(const std::string& body)
    {
        dir.write("splats.xml", "<splats>" + body + "</splats>");
        ASSERT_TRUE(manager->splats->loadSplatFile("splats.xml"));
    }
    void stepSplats(float seconds)
    {
        engine::UpdateContext context;
        context.timeStep = seconds;
        manager->splats->update(&context);
    }
    template <class TClass>
    void addItem(const std::string& name, TClass* item)
    {
        testData->addItem(dataItemKey<TClass>(name), item);
    }

    TempDir dir;
    ScopedDataSetStack data;
    RefPtr<DataSet> testData = new DataSet("test", false);
    FakeVornhelmApp app;
    RefPtr<VornhelmGameMgrClass> managerClass = new VornhelmGameMgrClass;
    RefPtr<StandInHud> hud = new StandInHud;
    RefPtr<VornhelmGameMgr> manager;
};

} // namespace testsupport
