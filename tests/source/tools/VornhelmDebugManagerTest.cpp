// The debug switches: the one global manager, the gates, the start-up switch
// and the two debug outputs.
#include "engine/RefPtr.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

namespace {

class VornhelmDebugManagerTest : public testsupport::HeadlessEngineTest {
protected:
    ~VornhelmDebugManagerTest() override { releaseVornhelmDebugManager(); }
};

TEST_F(VornhelmDebugManagerTest, AllSwitchesStartClear)
{
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
    EXPECT_FALSE(manager->statsOn);
    EXPECT_FALSE(manager->ctrlDown);
    EXPECT_FALSE(manager->shiftDown);
    EXPECT_FALSE(manager->debugActionsAllowed);
    EXPECT_FALSE(manager->logging);
    EXPECT_FALSE(manager->isDebugModifierDown());
}

TEST_F(VornhelmDebugManagerTest, ANewManagerReplacesTheGlobalOneAndReleasesIt)
{
    EXPECT_EQ(getVornhelmDebugManager(), nullptr);
    auto* first = new VornhelmDebugManager(nullptr);
    EXPECT_EQ(getVornhelmDebugManager(), first);
    EXPECT_EQ(first->getRefCount(), 1);

    RefPtr<VornhelmDebugManager> keep = first;
    auto* second = new VornhelmDebugManager(nullptr);
    EXPECT_EQ(getVornhelmDebugManager(), second);
    EXPECT_EQ(first->getRefCount(), 1);  // only ours is left

    releaseVornhelmDebugManager();
    EXPECT_EQ(getVornhelmDebugManager(), nullptr);
}

TEST_F(VornhelmDebugManagerTest, TheModifierGateNeedsControlShiftAndTheDebugActions)
{
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
    const struct {
        bool ctrl, shift, allowed, down;
    } cases[] = {
        {true, true, true, true},   {true, true, false, false}, {true, false, true, false},
        {false, true, true, false}, {false, false, true, false},
    };
    for (const auto& c : cases) {
        manager->ctrlDown = c.ctrl;
        manager->shiftDown = c.shift;
        manager->debugActionsAllowed = c.allowed;
        EXPECT_EQ(manager->isDebugModifierDown(), c.down) << c.ctrl << c.shift << c.allowed;
    }
}

TEST_F(VornhelmDebugManagerTest, DebugActionsSwitchBothLogsTogether)
{
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
    engine().setLogging(false);
    manager->setDebugActionsAllowed(true);
    EXPECT_TRUE(manager->debugActionsAllowed);
    EXPECT_TRUE(manager->logging);
    EXPECT_TRUE(engine().isLogging());

    manager->setDebugActionsAllowed(false);
    EXPECT_FALSE(manager->debugActionsAllowed);
    EXPECT_FALSE(manager->logging);
    EXPECT_FALSE(engine().isLogging());
}

TEST_F(VornhelmDebugManagerTest, TheManagersLogNeedsItsOwnSwitchAndDebugPrintTheEngines)
{
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
    engine().setLogging(true);
    manager->log("manager %d\n", 1);
    debugPrint("trace %d\n", 1);
    EXPECT_FALSE(engine().logContains("manager 1"));
    EXPECT_TRUE(engine().logContains("trace 1"));

    manager->setDebugActionsAllowed(true);
    manager->log("manager %d\n", 2);
    EXPECT_TRUE(engine().logContains("manager 2"));

    engine().setLogging(false);
    manager->log("manager %d\n", 3);
    debugPrint("trace %d\n", 3);
    EXPECT_FALSE(engine().logContains("manager 3"));
    EXPECT_FALSE(engine().logContains("trace 3"));
}

TEST_F(VornhelmDebugManagerTest, StartUpSwitchFromTheDataOrTheDebugWord)
{
    const struct {
        const char* commandLine;
        bool data;
        bool allowed;
    } cases[] = {
        {"", false, false},          {"", true, true},
        {"-quorbelt", false, true},  {"/QUORBELT -log", false, true},
        {"-quibzort", false, false}, {"-log", false, false},
    };
    for (const auto& c : cases) {
        engine().getCmdLineParser()->parse(c.commandLine);
        RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
        manager->initDebugActions(c.data);
        EXPECT_EQ(manager->debugActionsAllowed, c.allowed) << c.commandLine << " data " << c.data;
        EXPECT_EQ(engine().isLogging(), c.allowed) << c.commandLine;
    }
}

} // namespace
