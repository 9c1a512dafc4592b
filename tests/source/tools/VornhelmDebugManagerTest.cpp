// The debug manager: the one global manager, the gates, the start-up switch,
// the two debug outputs, the access code, Ctrl+F1 and Ctrl+I, and its
// displays in the scene.
#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "source/data/FactorySlot.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/ToolsFactories.h"
#include "source/tools/VornhelmScene.h"
#include "tests/source/tools/SceneTestSupport.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedFactorySlots.h"
#include "ui/DebugHud.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"
#include "ui/TimingGraph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VornhelmDebugManagerTest : public testsupport::HeadlessEngineTest {
protected:
    // The destructor body runs before the HeadlessEngineTest base is torn down, so the global
    // manager is released while the engine still exists. Releasing it here also lets each test
    // start with getVornhelmDebugManager() returning null, which the second test checks first.
    ~VornhelmDebugManagerTest() override { releaseVornhelmDebugManager(); }
};

TEST_F(VornhelmDebugManagerTest, AllSwitchesStartClear)
{
    // A manager built with no class object, as every key test also builds it, starts with every
    // switch off and the modifier gate closed.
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
    // Construction alone installs the manager as the global one, and the global holds exactly one
    // reference: the count is 1 before any RefPtr of ours takes it.
    auto* first = new VornhelmDebugManager(nullptr);
    EXPECT_EQ(getVornhelmDebugManager(), first);
    EXPECT_EQ(first->getRefCount(), 1);

    RefPtr<VornhelmDebugManager> keep = first;
    // With keep holding first, its count is 2. Building second drops the global's reference to
    // first, which leaves the count at 1.
    auto* second = new VornhelmDebugManager(nullptr);
    EXPECT_EQ(getVornhelmDebugManager(), second);
    EXPECT_EQ(first->getRefCount(), 1);  // only ours is left

    releaseVornhelmDebugManager();
    EXPECT_EQ(getVornhelmDebugManager(), nullptr);
}

TEST_F(VornhelmDebugManagerTest, TheModifierGateNeedsControlShiftAndTheDebugActions)
{
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
    // The gate is a three-way AND: of the five rows, only the one with Control, Shift and the
    // debug actions all on expects true, and each other row turns off one or two of the three
    // inputs.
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
        // The streamed flags label which row failed.
        EXPECT_EQ(manager->isDebugModifierDown(), c.down) << c.ctrl << c.shift << c.allowed;
    }
}

TEST_F(VornhelmDebugManagerTest, DebugActionsSwitchBothLogsTogether)
{
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
    // Engine logging is forced off first, so the check after switching on proves that
    // setDebugActionsAllowed turned it on and that it is not left over from earlier.
    engine().setLogging(false);
    // One call sets three states together: the manager's debugActionsAllowed, its logging flag and
    // the engine's logging. Switching off clears all three.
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
    // With engine logging on but debug actions off, log() writes nothing while debugPrint() does:
    // the manager's log needs its own logging flag on top of the engine's.
    manager->log("manager %d\n", 1);
    debugPrint("trace %d\n", 1);
    EXPECT_FALSE(engine().logContains("manager 1"));
    EXPECT_TRUE(engine().logContains("trace 1"));

    // Switching the debug actions on also turns on the manager's logging, so the second line
    // reaches the log.
    manager->setDebugActionsAllowed(true);
    manager->log("manager %d\n", 2);
    EXPECT_TRUE(engine().logContains("manager 2"));

    // With the engine's logging off, both outputs stay silent even though the manager's own flag
    // is still on, so the engine switch gates both.
    engine().setLogging(false);
    manager->log("manager %d\n", 3);
    debugPrint("trace %d\n", 3);
    EXPECT_FALSE(engine().logContains("manager 3"));
    EXPECT_FALSE(engine().logContains("trace 3"));
}

// The application's start sets its debug manager up through initDebugActions
// (and, without a manager, the log through startUpLogging).
TEST_F(VornhelmDebugManagerTest, StartUpSwitchesFromTheDataTheDebugWordAndTheLogWord)
{
    // Each row gives a command line, the data class's switch and the expected debug-action and
    // logging states. The data switch alone turns both on, and so does the debug word, with a dash
    // or a slash and in either case. An unknown word does nothing, and -log turns on only logging.
    const struct {
        const char* commandLine;
        bool data;
        bool allowed;
        bool logging;
    } cases[] = {
        {"", false, false, false},          {"", true, true, true},
        {"-quorbelt", false, true, true},   {"/QUORBELT -log", false, true, true},
        {"-quibzort", false, false, false}, {"-log", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + (c.data ? " with the data's switch" : ""));
        // The parser is fed again on each row, so each row's manager sees only its own command
        // line.
        engine().getCmdLineParser()->parse(c.commandLine);
        RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
        manager->initDebugActions(c.data);
        EXPECT_EQ(manager->debugActionsAllowed, c.allowed);
        EXPECT_EQ(manager->logging, c.logging);
        EXPECT_EQ(engine().isLogging(), c.logging);
        // The two static start-up checks must agree with what initDebugActions set, answering the
        // same question without a manager.
        EXPECT_EQ(VornhelmDebugManager::startUpDebugActions(c.data), c.allowed);
        EXPECT_EQ(VornhelmDebugManager::startUpLogging(c.data), c.logging);
    }
}

// --- keys ---------------------------------------------------------------------------

class DebugManagerKeysTest : public VornhelmDebugManagerTest {
protected:
    // app is declared before manager, so the fake host is built before the manager and, since
    // members are destroyed in reverse order, outlives it.
    DebugManagerKeysTest() : manager(new VornhelmDebugManager(nullptr)) {}

    // Key presses go through the engine's signals, the same path the manager listens on.
    void down(int key) { engine().keyDownSignal.emit(key); }
    void up(int key) { engine().keyUpSignal.emit(key); }
    // Letters as the keyboard sends them: upper-case codes.
    void type(const std::string& letters)
    {
        for (char c : letters) {
            down(c);
            up(c);
        }
    }
    void holdCtrlShift()
    {
        down(VornhelmDebugManager::kKeyControl);
        down(VornhelmDebugManager::kKeyShift);
    }
    void ctrlF1()
    {
        down(VornhelmDebugManager::kKeyControl);
        down(VornhelmDebugManager::kKeyF1);
        up(VornhelmDebugManager::kKeyF1);
        up(VornhelmDebugManager::kKeyControl);
    }
    void frame()
    {
        engine::UpdateContext context;
        engine().updateSignal.emit(&context);
    }
    // A set FLAG_VISIBLE bit in the mask flags means hidden, so the item counts as shown when that
    // bit is clear.
    bool itemShown() { return !(manager->getSceneItem()->getMaskFlags() & engine::Component::FLAG_VISIBLE); }

    testsupport::FakeSceneHost app;
    RefPtr<VornhelmDebugManager> manager;
};

TEST_F(DebugManagerKeysTest, TheCodeTypedTwiceSwitchesTheDebugActionsOnAndOffAgain)
{
    // Control and Shift stay held for the whole code. The code is matched one key at a time, and
    // only the eighth letter completes it.
    holdCtrlShift();
    type("QUORBEL");
    EXPECT_FALSE(manager->debugActionsAllowed);
    type("T");
    EXPECT_TRUE(manager->debugActionsAllowed);
    EXPECT_TRUE(manager->logging);
    EXPECT_TRUE(engine().isLogging());
    EXPECT_TRUE(engine().logContains("Debug actions on"));
    // Switching on plays one sound at full volume and pitch and one effect at (400, 300).
    // Switching off, below, plays a different sound and no effect, so effectsAt keeps its single
    // entry.
    ASSERT_EQ(app.soundPlays.size(), 1u);
    EXPECT_EQ(app.soundPlays[0].name, "levelcomplete");
    EXPECT_EQ(app.soundPlays[0].volume, 1.0f);
    EXPECT_EQ(app.soundPlays[0].pitch, 1.0f);
    ASSERT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(app.effectsAt[0].name, "bonusFx");
    EXPECT_EQ(app.effectsAt[0].position, engine::Vector2<float>(400.0f, 300.0f));

    type("quorbelt");  // codes that are not upper-case letters read lower-cased too
    EXPECT_FALSE(manager->debugActionsAllowed);
    EXPECT_FALSE(manager->logging);
    EXPECT_FALSE(engine().isLogging());
    EXPECT_TRUE(engine().logContains("Debug actions off"));
    ASSERT_EQ(app.soundPlays.size(), 2u);
    EXPECT_EQ(app.soundPlays[1].name, "acideat");
    EXPECT_EQ(app.effectsAt.size(), 1u);
}

TEST_F(DebugManagerKeysTest, AWrongLetterRestartsTheCodeFromItsStart)
{
    holdCtrlShift();
    // getCodePosition counts the letters matched so far. X after QUO, and X after QUORBEL, each
    // send it back to 0.
    type("QUOX");
    EXPECT_EQ(manager->getCodePosition(), 0u);
    type("QUORBELX");
    EXPECT_EQ(manager->getCodePosition(), 0u);
    // The wrong key is not tried as the first letter: "QUQ" leaves nothing.
    type("QUQ");
    EXPECT_EQ(manager->getCodePosition(), 0u);
    // Typed after the reset, UORBELT lacks the leading Q, so nothing switches on; the full word
    // typed after it does.
    type("UORBELT");
    EXPECT_FALSE(manager->debugActionsAllowed);
    type("QUORBELT");
    EXPECT_TRUE(manager->debugActionsAllowed);
}

TEST_F(DebugManagerKeysTest, ReleasingControlOrShiftKeepsThePlaceInTheCode)
{
    holdCtrlShift();
    type("QUO");
    up(VornhelmDebugManager::kKeyControl);
    type("X");  // not part of the match while Control is up
    // Position 3 means Q, U and O matched; X typed with Control up neither matches nor resets.
    EXPECT_EQ(manager->getCodePosition(), 3u);
    down(VornhelmDebugManager::kKeyControl);
    type("RB");
    up(VornhelmDebugManager::kKeyShift);
    type("Z");
    down(VornhelmDebugManager::kKeyShift);
    // R and B raise the position to 5, and Z typed with Shift up is ignored in the same way, so
    // ELT then completes the code.
    EXPECT_EQ(manager->getCodePosition(), 5u);
    type("ELT");
    EXPECT_TRUE(manager->debugActionsAllowed);
}

TEST_F(DebugManagerKeysTest, ControlAndShiftAreTrackedByTheirKeys)
{
    // ctrlDown and shiftDown follow the key signals directly, and each is cleared by the release
    // of its own key.
    holdCtrlShift();
    EXPECT_TRUE(manager->ctrlDown);
    EXPECT_TRUE(manager->shiftDown);
    up(VornhelmDebugManager::kKeyShift);
    EXPECT_FALSE(manager->shiftDown);
    up(VornhelmDebugManager::kKeyControl);
    EXPECT_FALSE(manager->ctrlDown);
}

TEST_F(DebugManagerKeysTest, CtrlF1DoesNothingWhileDebugActionsAreOff)
{
    // With the debug actions off, Ctrl+F1 leaves the HUD, the statistics and the engine's debug
    // draw untouched.
    ctrlF1();
    EXPECT_FALSE(manager->statsOn);
    EXPECT_EQ(manager->getHud()->getMode(), DebugHud::MODE_OFF);
    EXPECT_FALSE(engine().isDebugDraw());
}

TEST_F(DebugManagerKeysTest, CtrlF1CyclesTheHudAndTheStatisticsFollow)
{
    // The debug actions go on first, since the previous test shows Ctrl+F1 is ignored without
    // them.
    manager->setDebugActionsAllowed(true);
    const struct {
        int mode;
        bool stats;
    } steps[] = {{DebugHud::MODE_TEXT, true}, {DebugHud::MODE_GRAPH, true}, {DebugHud::MODE_OFF, false}};
    // Each press moves the HUD from off to text, then to graph, then back to off. statsOn, the
    // engine's debug draw and the item's visibility are on in both display modes and go off again
    // with the HUD.
    for (const auto& s : steps) {
        ctrlF1();
        // Every check is made after one frame's update signal.
        frame();
        EXPECT_EQ(manager->getHud()->getMode(), s.mode);
        EXPECT_EQ(manager->statsOn, s.stats);
        EXPECT_EQ(engine().isDebugDraw(), s.stats);
        EXPECT_EQ(itemShown(), s.stats);
    }
    // F1 without Control does nothing.
    down(VornhelmDebugManager::kKeyF1);
    EXPECT_EQ(manager->getHud()->getMode(), DebugHud::MODE_OFF);
}

TEST_F(DebugManagerKeysTest, CtrlIMakesTheInputRoutingTextOnceAndShowsTheScenesText)
{
    // The engine scene made here supplies the input stack text that the display must copy after a
    // frame.
    RefPtr<engine::Scene> scene = new engine::Scene;
    auto* item = static_cast<engine::Container*>(manager->getSceneItem());
    const int children = item->getChildCount();
    down(VornhelmDebugManager::kKeyControl);
    down(VornhelmDebugManager::kKeyShift);
    down(VornhelmDebugManager::kKeyI);
    EXPECT_EQ(manager->getInputStackText(), nullptr);  // not with Shift
    up(VornhelmDebugManager::kKeyShift);
    down(VornhelmDebugManager::kKeyI);
    TextItem* text = manager->getInputStackText();
    ASSERT_NE(text, nullptr);
    // A second press returns the same item rather than making a new one.
    down(VornhelmDebugManager::kKeyI);
    EXPECT_EQ(manager->getInputStackText(), text);
    EXPECT_EQ(item->getChildCount(), children + 1);
    EXPECT_EQ(text->getXAlign(), 2);
    EXPECT_EQ(text->getYAlign(), 0);
    EXPECT_EQ(text->getPosition(), engine::Vector2<float>(798.0f, 20.0f));

    // The text is filled on the next frame, not at the key press, from the scene's own input stack
    // text, which is not empty.
    frame();
    EXPECT_EQ(text->getString(), scene->getInputStackText());
    EXPECT_FALSE(text->getString().empty());
}

// --- construction ----------------------------------------------------------------------

TEST_F(VornhelmDebugManagerTest, BuildsItsDisplaysHiddenInTheClassesSceneLayer)
{
    // The scene class gets a debug layer both in its layer order and among its layers, since a
    // layer missing from the order is never created. app.scene then lets the manager find this
    // scene.
    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    sceneClass->appendLayerOrder("debug");
    sceneClass->addLayer("debug", scenetest::layerClass().get(), false);
    RefPtr<VornhelmScene> scene = new VornhelmScene(sceneClass.get());
    testsupport::FakeSceneHost app;
    app.scene = scene.get();

    RefPtr<VornhelmDebugManagerClass> managerClass = new VornhelmDebugManagerClass;
    managerClass->sceneLayer = "debug";
    // Given a class, the manager places its scene item in the named layer of the host's scene, and
    // the item starts hidden. The HUD, the tree statistics screen and the timing graph are its
    // children, and the last two start hidden as well.
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(managerClass.get());
    engine::Component* item = manager->getSceneItem();
    EXPECT_EQ(item->getParent(), scene->getLayer("debug"));
    EXPECT_TRUE(item->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    ASSERT_NE(manager->getHud(), nullptr);
    ASSERT_NE(manager->getTreeStatsScreen(), nullptr);
    ASSERT_NE(manager->getTimingGraph(), nullptr);
    EXPECT_EQ(manager->getHud()->getParent(), item);
    EXPECT_EQ(manager->getTreeStatsScreen()->getParent(), item);
    EXPECT_TRUE(manager->getTreeStatsScreen()->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    EXPECT_EQ(manager->getTimingGraph()->getParent(), item);
    EXPECT_TRUE(manager->getTimingGraph()->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    EXPECT_EQ(manager->getTimingGraph()->getPosition(), engine::Vector2<float>(0.0f, 200.0f));

    // A layer the scene lacks is a fatal data error; the manager in place stays.
    managerClass->sceneLayer = "nolayer";
    // The throw leaves the global manager as it was, still the one built above.
    EXPECT_THROW(new VornhelmDebugManager(managerClass.get()), engine::Exception);
    EXPECT_EQ(getVornhelmDebugManager(), manager.get());
}

TEST_F(VornhelmDebugManagerTest, TheToolsRegistrationFillsTheManagersFactorySlot)
{
    // ScopedFactorySlots empties the class's slot, so only registerToolsFactories can fill it, and
    // createInstance then goes through that slot.
    testsupport::ScopedFactorySlots slots;
    slots.empty<VornhelmDebugManagerClass>();
    registerToolsFactories();
    RefPtr<VornhelmDebugManagerClass> managerClass = new VornhelmDebugManagerClass;
    RefPtr<AbstractClassInstance> made = managerClass->createInstance();
    auto* manager = dynamic_cast<VornhelmDebugManager*>(made.get());
    ASSERT_NE(manager, nullptr);
    // A manager made through the factory installs itself as the global one, just as direct
    // construction does.
    EXPECT_EQ(getVornhelmDebugManager(), manager);
}

// Keys and frames after the manager has gone reach nothing of it (the
// sanitizer build catches a stale connection).
TEST_F(VornhelmDebugManagerTest, DestructionLeavesTheEnginesSignals)
{
    // The global holds the only reference here, so the release destroys the manager, and the emits
    // after it must reach no slot of it.
    new VornhelmDebugManager(nullptr);
    releaseVornhelmDebugManager();
    engine().keyDownSignal.emit(VornhelmDebugManager::kKeyControl);
    engine::UpdateContext context;
    engine().updateSignal.emit(&context);
    EXPECT_EQ(getVornhelmDebugManager(), nullptr);
}

} // namespace
