// The menu stack on a game scene with the land stack's layers: which screen
// takes input, the darkening layers, removal, the region check and the
// menu-open signal.

#include "engine/UpdateContext.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/HeadlessEngineTest.h"
#include "ui/MenuStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Slot holder for the stack's two signals; each call is appended in order, so a test can compare
// the whole sequence of values and catch a missing or repeated signal.
class Signals : public sigslot::HasSlots {
public:
    void onOpen(bool open) { opened.push_back(open); }
    void onRemoved(GenericScreen* screen) { removed.push_back(screen); }
    std::vector<bool> opened;
    std::vector<GenericScreen*> removed;
};

// Each test gets a fresh scene with five named layers and two regions, plus one stack bound to the
// "land" region, whose signals are recorded by the Signals member.
class MenuStackTest : public testsupport::HeadlessEngineTest {
protected:
    MenuStackTest()
    {
        sceneClass = new VornhelmSceneClass;
        // Every name in this order string gets a layer class in the loops below; the stack is
        // built from these same names.
        sceneClass->appendLayerOrder("menu_under,menu,darken,menupopup,darkenpopup");
        for (const char* name : {"menu_under", "menu", "menupopup"})
            sceneClass->addLayer(name, new VornhelmSceneLayerClass, false);
        // The two darkening layers are flagged with opacity 0.5, which is the value darkTarget
        // reads back when the stack darkens one of them.
        for (const char* name : {"darken", "darkenpopup"}) {
            RefPtr<VornhelmSceneLayerClass> dark = new VornhelmSceneLayerClass;
            dark->darkenLayer = true;
            dark->darkenOpacity = 0.5f;
            sceneClass->addLayer(name, dark.get(), false);
        }
        // "land" is the default region and also the stack's region, so the stack starts active;
        // "sky", at an offset of (0, -600), is where tests move the camera to deactivate it.
        sceneClass->addRegion("land", {0.0f, 0.0f});
        sceneClass->addRegion("sky", {0.0f, -600.0f});
        sceneClass->setDefaultRegion("land");
        scene = VornhelmScene::create(sceneClass);
        // The fake host gets this scene; the destructor clears it again before the scene is
        // released.
        app.scene = scene.get();
        // Arguments are the layer names in the order menu, under-menu, darkening, pop-up and
        // pop-up darkening, as getLayerName shows in WithoutARegionTheStackStaysActive.
        stack = new MenuStack("menu", "menu_under", "darken", "menupopup", "darkenpopup");
        stack->setRegion("land");
        stack->menuOpenChanged.connect(&signals, &Signals::onOpen);
        stack->screenRemoved.connect(&signals, &Signals::onRemoved);
    }
    // The stack is released first, then the scene is emptied, and the host's pointer is cleared
    // before the scene itself goes.
    ~MenuStackTest() override
    {
        stack = nullptr;
        scene->removeAllChildren();
        app.scene = nullptr;
        scene = nullptr;
    }

    // Frames enough for a screen without transitions to settle.
    void settle()
    {
        // Three updates of 0.01 each.
        for (int i = 0; i < 3; ++i) {
            engine::UpdateContext context;
            context.timeStep = 0.01f;
            scene->update(&context);
        }
    }

    // A new screen is in STATE_NEW; RemovingBelowTheTopOrAnUnknownScreen checks that a stranger
    // stays so.
    RefPtr<GenericScreen> screen()
    {
        RefPtr<GenericScreen> s = new GenericScreen;
        return s;
    }

    // Input on: the interactive bit is not masked (an empty screen has no
    // interactive children to report it through isInteractive).
    static bool inputOn(const engine::Component* c) { return !(c->getMaskFlags() & engine::Component::FLAG_INTERACTIVE); }
    // Both parts are needed: the screen's own interactive bit must be unmasked, and the scene must
    // allow input to it, which it refuses below a pop-up or outside the top input layer.
    bool takesInput(GenericScreen* s) { return inputOn(s) && scene->isInputAllowed(s); }
    // Reads the target field of the named darkening layer, which is 0.5 when that layer darkens
    // and 0 when it does not.
    float darkTarget(const char* name) { return scene->getDarkenLayer(name)->target; }

    RefPtr<VornhelmSceneClass> sceneClass;
    RefPtr<VornhelmScene> scene;
    testsupport::FakeSceneHost app;
    RefPtr<MenuStack> stack;
    Signals signals;
};

} // namespace

// Pushing a second menu hides the first and takes input, but both stay held; removing the top
// hides it in place and shows the first again.
TEST_F(MenuStackTest, AMenuPushedOverAnotherTakesInputAndGivesItBackWhenRemoved)
{
    RefPtr<GenericScreen> first = screen();
    RefPtr<GenericScreen> second = screen();
    // The second flag picks the under-menu layer (see the test below) and the third picks the
    // pop-up layer; with both false the screen goes to "menu".
    EXPECT_TRUE(stack->push(first.get(), false, false, true));
    EXPECT_EQ(first->getParent(), scene->getLayer("menu"));
    settle();
    EXPECT_TRUE(takesInput(first.get()));

    stack->push(second.get(), false, false, true);
    settle();
    EXPECT_EQ(first->getState(), GenericScreen::STATE_HIDDEN);
    EXPECT_FALSE(takesInput(first.get()));
    EXPECT_TRUE(takesInput(second.get()));
    // One input layer per held menu, so hiding a screen does not drop its layer.
    EXPECT_EQ(scene->getInputLayerCount(), 2) << "the hidden menu keeps its input layer";
    EXPECT_TRUE(stack->contains(first.get()));

    EXPECT_TRUE(stack->remove(second.get()));
    settle();
    EXPECT_FALSE(stack->contains(second.get()));
    EXPECT_EQ(second->getState(), GenericScreen::STATE_HIDDEN);
    EXPECT_EQ(second->getParent(), scene->getLayer("menu")) << "the screen stays in its layer";
    EXPECT_EQ(first->getState(), GenericScreen::STATE_SHOWN);
    EXPECT_TRUE(takesInput(first.get()));
    // Exactly one removal signal, carrying the removed screen.
    EXPECT_EQ(signals.removed, std::vector<GenericScreen*>{second.get()});
}

// A menu over an under-menu darkens "darken"; a pop-up moves the darkening to "darkenpopup", takes
// input from every menu and makes the scene exclusive, and its removal undoes all three.
TEST_F(MenuStackTest, APopupTakesInputFromEveryMenuAndSwapsTheDarkening)
{
    RefPtr<GenericScreen> under = screen();
    RefPtr<GenericScreen> menu = screen();
    RefPtr<GenericScreen> popup = screen();
    stack->push(under.get(), true, false, true);
    EXPECT_EQ(under->getParent(), scene->getLayer("menu_under"));
    stack->push(menu.get(), false, false, true);
    settle();
    EXPECT_EQ(darkTarget("darken"), 0.5f) << "a menu over an under-menu darkens";
    EXPECT_EQ(darkTarget("darkenpopup"), 0.0f);
    EXPECT_TRUE(takesInput(menu.get()));
    EXPECT_FALSE(takesInput(under.get()));

    stack->push(popup.get(), false, true, true);
    settle();
    EXPECT_EQ(popup->getParent(), scene->getLayer("menupopup"));
    EXPECT_TRUE(takesInput(popup.get()));
    EXPECT_FALSE(takesInput(menu.get()));
    EXPECT_FALSE(takesInput(under.get()));
    EXPECT_EQ(darkTarget("darken"), 0.0f);
    EXPECT_EQ(darkTarget("darkenpopup"), 0.5f);
    EXPECT_TRUE(scene->isExclusive());

    stack->remove(popup.get());
    settle();
    EXPECT_TRUE(takesInput(menu.get()));
    EXPECT_EQ(darkTarget("darken"), 0.5f);
    EXPECT_EQ(darkTarget("darkenpopup"), 0.0f);
    EXPECT_FALSE(scene->isExclusive());
}

// Only one menu is held, so there is no under-menu below it for "darken" to cover.
TEST_F(MenuStackTest, AMenuWithoutAnUnderMenuDoesNotDarken)
{
    RefPtr<GenericScreen> menu = screen();
    stack->push(menu.get(), false, false, true);
    settle();
    EXPECT_EQ(darkTarget("darken"), 0.0f);
}

// Removing a screen the stack does not hold returns false, sends no signal and leaves the screen
// in STATE_NEW; removing a screen below the top leaves the top shown and taking input.
TEST_F(MenuStackTest, RemovingBelowTheTopOrAnUnknownScreen)
{
    RefPtr<GenericScreen> first = screen();
    RefPtr<GenericScreen> second = screen();
    RefPtr<GenericScreen> stranger = screen();
    stack->push(first.get(), false, false, true);
    stack->push(second.get(), false, false, true);
    settle();
    EXPECT_FALSE(stack->remove(stranger.get()));
    EXPECT_TRUE(signals.removed.empty());
    EXPECT_EQ(stranger->getState(), GenericScreen::STATE_NEW);

    EXPECT_TRUE(stack->remove(first.get()));
    settle();
    EXPECT_EQ(second->getState(), GenericScreen::STATE_SHOWN);
    EXPECT_TRUE(takesInput(second.get()));
    EXPECT_EQ(stack->getMenus().size(), 1u);
    // A second remove of the same screen returns false, so a screen is not held twice.
    EXPECT_FALSE(stack->remove(first.get())) << "removed once";
}

// After the camera jumps to "sky", checkRegion makes the stack inactive and masks input on the
// menu layer. A removal while inactive leaves "darken" at 0.5. Back in "land", the darkening is
// recomputed to 0, because no menu is left over the under-menu.
TEST_F(MenuStackTest, WhileTheCameraIsAwayTheStackTakesNoInputAndKeepsItsDarkening)
{
    RefPtr<GenericScreen> under = screen();
    RefPtr<GenericScreen> menu = screen();
    stack->push(under.get(), true, false, true);
    stack->push(menu.get(), false, false, true);
    settle();
    scene->jumpToRegion("sky");
    // The stack does not follow the camera by itself; it only reacts when checkRegion is called.
    stack->checkRegion();
    EXPECT_FALSE(stack->isActive());
    EXPECT_FALSE(takesInput(menu.get()));
    EXPECT_FALSE(inputOn(scene->getLayer("menu")));
    stack->remove(menu.get());
    EXPECT_EQ(darkTarget("darken"), 0.5f) << "an inactive stack leaves its darkening as it was";

    scene->jumpToRegion("land");
    stack->checkRegion();
    settle();
    EXPECT_TRUE(stack->isActive());
    EXPECT_TRUE(inputOn(scene->getLayer("menu")));
    EXPECT_TRUE(takesInput(under.get()));
    EXPECT_EQ(darkTarget("darken"), 0.0f);
}

// The signal fires true on the first push only, not again for the pop-up, and false only when the
// last screen leaves.
TEST_F(MenuStackTest, MenuOpenChangedFiresOnceEachWay)
{
    RefPtr<GenericScreen> first = screen();
    RefPtr<GenericScreen> second = screen();
    stack->push(first.get(), false, false, true);
    stack->push(second.get(), false, true, true);
    EXPECT_EQ(signals.opened, std::vector<bool>{true});
    stack->remove(second.get());
    stack->remove(first.get());
    EXPECT_EQ(signals.opened, (std::vector<bool>{true, false}));
    // Asserts the expected open-signal sequence exactly.
    EXPECT_TRUE(stack->isNoneOpen());
}

// With an empty region name, moving the camera does not deactivate the stack.
TEST_F(MenuStackTest, WithoutARegionTheStackStaysActive)
{
    stack->setRegion("");
    scene->jumpToRegion("sky");
    stack->checkRegion();
    EXPECT_TRUE(stack->isActive());
    // getLayerName takes the pop-up flag first and the under-menu flag second; with both set, the
    // pop-up layer wins.
    EXPECT_EQ(stack->getLayerName(true, true), "menupopup");
    EXPECT_EQ(stack->getLayerName(false, true), "menu_under");
    EXPECT_EQ(stack->getLayerName(false, false), "menu");
}

// A screen pushed while the stack holds it is not held twice (a second copy
// could never be removed): it moves to the top of the stack it is pushed on,
// or stays as it is when it is that top already; each screen then leaves
// with one remove, and the stack ends empty.
TEST_F(MenuStackTest, RegressionAScreenPushedAgainMovesInsteadOfBeingHeldTwice)
{
    // One push call: the screen and whether it goes on as a pop-up.
    struct Push {
        GenericScreen* screen;
        bool popup;
    };
    RefPtr<GenericScreen> a = screen();
    RefPtr<GenericScreen> b = screen();
    using List = MenuStack::ScreenList;
    // Expected menu and pop-up lists after the pushes, plus the screen that must end on top and
    // take input.
    struct Case {
        const char* name;
        std::vector<Push> pushes;
        List menus;
        List popups;
        GenericScreen* top;  // takes input
    };
    // For example, "a menu below" pushes a, b, a, so a moves above b and the menus are {b, a}; in
    // the third case b leaves the menus and becomes the only pop-up.
    const Case cases[] = {
        {"the top again", {{a.get(), false}, {a.get(), false}}, {a}, {}, a.get()},
        {"a menu below", {{a.get(), false}, {b.get(), false}, {a.get(), false}}, {b, a}, {}, a.get()},
        {"a menu as a pop-up", {{a.get(), false}, {b.get(), false}, {b.get(), true}}, {a}, {b}, b.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A push returns true even when it only moves or keeps a screen that is already held.
        for (const Push& push : c.pushes)
            EXPECT_TRUE(stack->push(push.screen, false, push.popup, true));
        settle();
        EXPECT_EQ(stack->getMenus(), c.menus);
        EXPECT_EQ(stack->getPopups(), c.popups);
        EXPECT_TRUE(takesInput(c.top));
        EXPECT_EQ(c.top->getState(), GenericScreen::STATE_SHOWN);
        for (GenericScreen* held : {a.get(), b.get()}) {
            // Checked only when a pop-up exists: in that case the menu below stays shown, unlike a
            // menu covered by another menu, which is hidden.
            if (held != c.top && stack->contains(held) && !c.popups.empty()) {
                EXPECT_EQ(held->getState(), GenericScreen::STATE_SHOWN) << "the menu left below a pop-up shows";
            }
        }
        // The loop would remove a duplicate entry too; ASSERT_TRUE ends the test if a remove
        // fails, so the loop cannot spin forever.
        for (GenericScreen* held : {a.get(), b.get()})
            while (stack->contains(held))
                ASSERT_TRUE(stack->remove(held));
        EXPECT_TRUE(stack->isNoneOpen());
        EXPECT_TRUE(stack->getMenus().empty());
        EXPECT_TRUE(stack->getPopups().empty());
        settle();
        // The stack is reused by the next case, so it has to end with no input layer left.
        EXPECT_EQ(scene->getInputLayerCount(), 0) << "no input layer is left behind";
    }
}
