// The screen layout: its name registries and their finders, actions from
// buttons and keys (Enter and Escape, key actions), key routing while
// interactive, clicks under a modal screen, repeated loads and the path
// constructor.
#include "engine/Modifier.h"
#include "engine/Object.h"
#include "tests/support/ActionRecorder.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/ButtonBase.h"
#include "ui/ImageButton.h"
#include "ui/TextItem.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

using testsupport::ActionRecorder;

// A modifier that does nothing, used to check which registration the layout keeps and holds a
// reference to.
class NullModifier : public engine::Object, public engine::Modifier {
public:
    void apply(engine::UpdateContext*, engine::Component*) override {}
};

class ScreenLayouts : public uitest::LayoutTest {
protected:
    // Each action the layout fires is recorded by name in actions.names.
    void listen(ScreenLayout* layout) { layout->actionSignal.connect(&actions, &ActionRecorder::fired); }

    // A loaded layout with one image button "Play" (action "play") at (0, 0),
    // 100 x 40.
    RefPtr<ScreenLayout> withButton(const std::string& rootAttributes = std::string())
    {
        image("up.png", 100, 40);
        RefPtr<ScreenLayout> layout =
            load("<imageButton name='Play' upImg='up.png' action='play'/>", nullptr, rootAttributes);
        listen(layout.get());
        return layout;
    }

    // The pointer is moved to the point first, then pressed and released there.
    void click(int x, int y)
    {
        scene->handleMouseMove({x, y});
        scene->handleLeftDown({x, y});
        scene->handleLeftUp({x, y});
    }

    ActionRecorder actions;
};

} // namespace

TEST_F(ScreenLayouts, AnEmptyLayoutIsUpdatedEveryFrame)
{
    // A layout that has never loaded has an empty name, is flagged for update every frame, and
    // returns false for an empty path instead of throwing.
    RefPtr<ScreenLayout> layout = new ScreenLayout;
    EXPECT_EQ(layout->getClassName(), "ScreenLayout");
    EXPECT_TRUE(layout->getOwnFlags() & engine::Component::FLAG_NEEDS_UPDATE);
    EXPECT_TRUE(layout->getName().empty());
    EXPECT_FALSE(layout->loadLayout(""));
}

TEST_F(ScreenLayouts, FindersRetryLowerCaseAndKeepTheNameAsAsked)
{
    RefPtr<ScreenLayout> layout = load("<group name='Panel'/><text name='Title' font='fonts/f.xml' string='x'/>"
                                       "<rect name='Bar'/><rect/>");
    using Finder = std::function<engine::Component*(const std::string&, bool)>;
    const struct {
        const char* registry;
        Finder find;
        const char* name;
    } cases[] = {
        {"components", [&](const std::string& n, bool r) { return layout->findComponent(n, r); }, "Bar"},
        {"groups", [&](const std::string& n, bool r) { return layout->findGroup(n, r); }, "Panel"},
        {"text items", [&](const std::string& n, bool r) { return layout->findTextItem(n, r); }, "Title"},
    };
    // Names are registered lower-cased, so an exact mixed-case lookup misses. With the retry flag,
    // the lower-cased name is found and then kept under the name as asked, so a later plain lookup
    // of "Title" succeeds. Empty and unknown names still return null with the retry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registry);
        const std::string name = c.name;
        const std::string lower = toLowerCopy(name);
        EXPECT_NE(c.find(lower, false), nullptr) << "registered lower-cased";
        EXPECT_EQ(c.find(name, false), nullptr) << "a mixed-case name needs the retry";
        engine::Component* found = c.find(name, true);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getName(), name);
        EXPECT_EQ(c.find(name, false), found) << "kept under the name as asked";
        EXPECT_EQ(c.find("", true), nullptr);
        EXPECT_EQ(c.find("nothing", true), nullptr);
    }
    // Text items are registered as components as well, but a rect is not found among the text
    // items.
    EXPECT_NE(layout->findComponent("title"), nullptr) << "texts are components too";
    EXPECT_EQ(layout->findTextItem("bar"), nullptr);
}

TEST_F(ScreenLayouts, EnterAndEscapeFireTheDefaultAndCancelActionsElseTheirKeyActions)
{
    // Enter (13) fires the default action when one is set and Escape (27) fires the cancel action;
    // when the matching action is empty the key's own key action fires, as in "ok" with Escape
    // giving "escape-key". Key 66 has no action and fires nothing.
    const struct {
        const char* defaultAction;
        const char* cancelAction;
        int key;
        std::vector<std::string> fired;
    } cases[] = {
        {"ok", "back", 13, {"ok"}},
        {"ok", "back", 27, {"back"}},
        {"", "", 13, {"enter-key"}},
        {"", "", 27, {"escape-key"}},
        {"ok", "", 27, {"escape-key"}},
        {"", "back", 13, {"enter-key"}},
        {"ok", "back", 65, {"a-key"}},
        {"ok", "back", 66, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        RefPtr<ScreenLayout> layout = new ScreenLayout;
        listen(layout.get());
        layout->setDefaultAction(c.defaultAction);
        layout->setCancelAction(c.cancelAction);
        layout->addKeyAction(13, "enter-key");
        layout->addKeyAction(27, "escape-key");
        layout->addKeyAction(65, "a-key");
        layout->setInteractive(true);
        actions.names.clear();
        engine().keyDownSignal.emit(c.key);
        EXPECT_EQ(actions.names, c.fired);
        // Each case's layout stops listening before the next case makes a new one, so only one
        // layout answers each emitted key.
        layout->setInteractive(false);
    }
}

TEST_F(ScreenLayouts, KeyActionsFireInNameOrderOnceEachFromACopy)
{
    RefPtr<ScreenLayout> layout = new ScreenLayout;
    listen(layout.get());
    // The same name added twice fires once, and names fire in sorted order, "a" before "b".
    layout->addKeyAction(65, "b");
    layout->addKeyAction(65, "a");
    layout->addKeyAction(65, "b");
    // Clearing the key actions from inside a fired action must not cut short the names still to
    // fire, because the firing goes over a copy.
    actions.onFire = [&](const std::string&) { layout->clearKeyActions(); };
    layout->onKey(65);
    EXPECT_EQ(actions.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(layout->getKeyActions().empty());
}

TEST_F(ScreenLayouts, KeysArriveOnlyWhileInteractiveAndOnlyOnce)
{
    RefPtr<ScreenLayout> layout = new ScreenLayout;
    listen(layout.get());
    layout->addKeyAction(65, "a");
    engine().keyDownSignal.emit(65);
    EXPECT_TRUE(actions.names.empty()) << "not interactive yet";
    layout->setInteractive(true);
    // Turning input on twice must not connect twice; one key still gives one action.
    layout->setInteractive(true);
    engine().keyDownSignal.emit(65);
    EXPECT_EQ(actions.names.size(), 1u);
    layout->setInteractive(false);
    engine().keyDownSignal.emit(65);
    EXPECT_EQ(actions.names.size(), 1u);
    // After input is turned off, FLAG_INTERACTIVE is expected to stay in the mask flags.
    EXPECT_TRUE(layout->getMaskFlags() & engine::Component::FLAG_INTERACTIVE);
}

TEST_F(ScreenLayouts, KeysAndClicksOfALayoutWithoutInputAreIgnored)
{
    RefPtr<ScreenLayout> layout = withButton();
    layout->addKeyAction(65, "a");
    layout->setInteractive(true);
    // A modal screen takes the input.
    scene->setFreeInput(false);
    RefPtr<engine::Container> modal = new engine::Container;
    scene->addChild(modal.get());
    scene->pushInputLayer();
    scene->addInputOwner(modal.get());
    engine().keyDownSignal.emit(65);
    // The button is named "Play" but is found by its lower-cased registered name.
    auto* button = dynamic_cast<ButtonBase*>(layout->findComponent("play"));
    ASSERT_NE(button, nullptr);
    button->fireClick();
    EXPECT_TRUE(actions.names.empty());
    // A button allowed input of its own still fires.
    scene->allowInputAlways(button);
    button->fireClick();
    EXPECT_EQ(actions.names, (std::vector<std::string>{"play"}));
    // Back on top: keys and clicks again.
    scene->removeInputOwner(modal.get());
    scene->addInputOwner(layout.get());
    // Once the layout owns input again, the button's own permission is no longer needed, and both
    // the key and the click fire.
    scene->revokeInputAlways(button);
    engine().keyDownSignal.emit(65);
    button->fireClick();
    EXPECT_EQ(actions.names, (std::vector<std::string>{"play", "a", "play"}));
}

TEST_F(ScreenLayouts, AClickOnAButtonFiresItsActionOnce)
{
    RefPtr<ScreenLayout> layout = withButton();
    // One frame runs before the click, and the point 50, 20 lies inside the 100 by 40 button at
    // the origin.
    frame();
    click(50, 20);
    EXPECT_EQ(actions.names, (std::vector<std::string>{"play"}));
}

TEST_F(ScreenLayouts, ASecondLoadAddsToTheFirstAndReplacesTheKeyActions)
{
    write("one.xml", "<screen defaultAction='ok'><rect name='first'/><keyAction key='a' action='one'/></screen>");
    write("two.xml", "<screen><rect name='second'/><keyAction key='b' action='two'/></screen>");
    RefPtr<ScreenLayout> layout = loadFile("one.xml");
    // A second load adds to the components already built, but replaces the key actions, resets the
    // default action from the new root and renames the layout after the new file.
    ASSERT_TRUE(layout->loadLayout("two.xml"));
    EXPECT_NE(layout->findComponent("first"), nullptr);
    EXPECT_NE(layout->findComponent("second"), nullptr);
    EXPECT_EQ(layout->getChildCount(), 2);
    // Key letters are stored upper-cased: key='a' is kept as 'A'.
    EXPECT_EQ(layout->getKeyActions().count('A'), 0u);
    EXPECT_EQ(layout->getKeyActions().count('B'), 1u);
    EXPECT_EQ(layout->getDefaultAction(), "") << "the second file's root says none";
    EXPECT_EQ(layout->getName(), "two.xml");
}

TEST_F(ScreenLayouts, TheFirstModifierAndBlitEffectOfANameStay)
{
    RefPtr<ScreenLayout> layout = new ScreenLayout;
    RefPtr<NullModifier> first = new NullModifier, second = new NullModifier;
    layout->registerModifier(first.get(), "m");
    // The second modifier under the same name is ignored, and lookups use the exact name.
    layout->registerModifier(second.get(), "m");
    EXPECT_EQ(layout->findModifier("m"), first.get());
    EXPECT_EQ(layout->findModifier("M"), nullptr) << "exact names";
    // A count of one means only the local reference holds the ignored modifier.
    EXPECT_EQ(second->getRefCount(), 1) << "the second is not held";
}

TEST_F(ScreenLayouts, ThePathConstructorNamesTheLayoutAfterTheFileItLoaded)
{
    write("menu.xml", "<screen name='Menu'><rect/></screen>");
    // The layout takes its name from the file path, not from the root's name='Menu'.
    RefPtr<ScreenLayout> loaded = new ScreenLayout("menu.xml", nullptr);
    EXPECT_EQ(loaded->getName(), "menu.xml");
    EXPECT_EQ(loaded->getChildCount(), 1);
}

TEST_F(ScreenLayouts, AFailedLoadLeavesTheLayoutUnnamedAndLogsThePath)
{
    engine().clearLog();
    // A failed load in the constructor throws nothing; it logs the path and leaves the name empty.
    RefPtr<ScreenLayout> missing = new ScreenLayout("config/screens/missing.xml", nullptr);
    EXPECT_EQ(missing->getName(), "");
    EXPECT_THAT(engine().getLog(), HasSubstr("could not load the screen layout \"config/screens/missing.xml\""));
}

TEST_F(ScreenLayouts, AComponentThatLeftTheLayoutIsStillSafeToFind)
{
    // Freezing drops the composite's children; their names stay registered.
    RefPtr<ScreenLayout> layout = load("<compositeGroup name='plaque'><rect name='inside' bounds='0,0,4,4'/>"
                                       "<text font='fonts/f.xml' string='x'/></compositeGroup>");
    ASSERT_EQ(layout->findGroup("plaque")->getChildCount(), 0);
    engine::Component* inside = layout->findComponent("inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getName(), "inside");
    EXPECT_EQ(inside->getParent(), nullptr);
    ASSERT_NE(layout->findComponent("_text_"), nullptr);
    EXPECT_EQ(layout->findComponent("_text_")->getClassName(), "TextItem");
}
