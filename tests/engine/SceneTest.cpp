// The scene on the headless engine's signals: one update and draw per frame,
// mouse routing with hover, capture, cancel and wheel, the modal input
// stack, its debug text, and components dying while registered.

#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "tests/engine/SceneGraphHelpers.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <new>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

using engine::Component;
using engine::Scene;
using engine::Vector2;
using scenetest::Box;
using scenetest::Leaf;
using scenetest::MouseCall;
using scenetest::MouseLog;

namespace {

// Both flags are set on a leaf so that it counts as shown and can receive mouse calls; the leaves
// in this fixture get them at set-up.
constexpr uint32_t kShownInteractive = Component::FLAG_VISIBLE | Component::FLAG_INTERACTIVE;

// scene > panel (100, 100) > button (10, 10), 50 x 20, and other (70, 10), 20 x 20.
class SceneRouting : public testsupport::HeadlessEngineTest {
protected:
    // The scene is built as interactive and puts itself in its always-allowed set, so every
    // component in the tree passes the input check. Input-stack tests revoke that first.
    void SetUp() override
    {
        scene = new Scene;
        scene->setInteractive(true);
        panel = new Box("panel", &log);
        button = new Leaf("button", 50, 20, &log);
        other = new Leaf("other", 20, 20, &log);
        scene->addChild(panel);
        panel->addChild(button);
        panel->addChild(other);
        panel->setPosition(100, 100);
        button->setPosition(10, 10);
        other->setPosition(70, 10);
        button->setFlags(kShownInteractive);
        other->setFlags(kShownInteractive);
        // With the scene itself always allowed, any descendant is let through. Without an owner,
        // nothing receives input unless free input is on.
        scene->allowInputAlways(scene.get());
        // One update computes the bounds before any mouse event arrives, so the first pick already
        // sees the button at screen (110, 110) to (160, 130).
        frame();
    }

    // Each call emits one engine update of 0.02, which the scene turns into one update pass over
    // its tree.
    void frame() { engine().emitUpdate(0.02f); }
    // The mouse helpers emit screen coordinates on the engine's signals, which the scene routes to
    // whatever it picks.
    void move(int x, int y) { engine().mouseMoveSignal.emit(Vector2<int>(x, y)); }
    void down(int x, int y) { engine().leftDownSignal.emit(Vector2<int>(x, y)); }
    void up(int x, int y) { engine().leftUpSignal.emit(Vector2<int>(x, y)); }

    // A single log is shared by all three components, so the tests can compare the exact order of
    // calls across receivers, with who, what and the position each one got.
    MouseLog log;
    // The scene is held by reference, while the components are held only by their parents and are
    // reached here through plain pointers.
    RefPtr<Scene> scene;
    Box* panel = nullptr;
    Leaf* button = nullptr;
    Leaf* other = nullptr;
};

// This builds an expected log entry. The position is what the receiver got: for example, screen
// (115, 112) becomes (15, 12) in the panel's frame, which sits at (100, 100).
MouseCall call(const char* who, const char* what, float x, float y)
{
    return {who, what, {x, y}};
}

} // namespace

TEST_F(SceneRouting, EachFrameUpdatesAndDrawsTheTreeOnce)
{
    button->setFlags(Component::FLAG_NEEDS_UPDATE);
    button->fillOnDraw = true;
    for (int i = 0; i < 3; ++i)
        frame();
    // The button has the update flag, so each of the three frames updates it exactly once.
    EXPECT_EQ(button->updates, 3);
    testsupport::RecordingDrawContext dc;
    engine().drawSignal.emit(&dc);
    EXPECT_EQ(button->draws, 1);
    ASSERT_EQ(dc.fills().size(), 1u);
    // The fill lands at screen (110, 110): the panel's (100, 100) plus the button's (10, 10).
    EXPECT_EQ(dc.fills()[0].origin, Vector2<float>(110, 110));

    button->setPosition(20, 10);
    frame();
    // The rect reads left, top, right, bottom: with x at 20, the right edge is 20 + 50 = 70, and
    // the bottom is 10 + 20 = 30.
    EXPECT_EQ(button->getBounds(), engine::Rect<float>(20, 10, 70, 30)) << "bounds are fresh after every update";

    scene->setInteractive(false);
    frame();
    engine().drawSignal.emit(&dc);
    // A scene that is not interactive skips the whole frame, so the count stays at 4 from the
    // earlier frame and no second draw happens.
    EXPECT_EQ(button->updates, 4);
    EXPECT_EQ(button->draws, 1);
    EXPECT_EQ(scene->getClassName(), "Scene");
}

TEST_F(SceneRouting, MovesEnterAndLeaveWithPositionsInTheParentsFrame)
{
    move(115, 112);
    move(120, 112);
    move(300, 300);
    // The enter and the first move carry the same point. The leave, with nothing under the
    // pointer, carries the raw screen point.
    EXPECT_EQ(log, (MouseLog{call("button", "enter", 15, 12), call("button", "move", 15, 12),
                             call("button", "move", 20, 12), call("button", "leave", 300, 300)}));
    EXPECT_EQ(scene->getHover(), nullptr);
    EXPECT_EQ(scene->getLastMousePosition(), Vector2<int>(300, 300));
}

TEST_F(SceneRouting, MovingBetweenComponentsLeavesOneAndEntersTheOther)
{
    move(115, 112);
    log.clear();
    move(175, 115);
    // The leave carries the position computed for the new pick: (175, 115) minus the panel's
    // origin gives (75, 15).
    EXPECT_EQ(log, (MouseLog{call("button", "leave", 75, 15), call("other", "enter", 75, 15),
                             call("other", "move", 75, 15)}));
    EXPECT_EQ(scene->getHover(), other);
}

TEST_F(SceneRouting, ContainerTargetGetsItsOwnCoordinates)
{
    panel->setFlags(kShownInteractive);
    frame();
    // Leaves are seen in the panel's frame, but a container that is itself the target gets its own
    // coordinates: (105, 125) minus (100, 100) gives (5, 25).
    move(105, 125);  // inside the panel's box, on no child
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], call("panel", "move", 5, 25));
}

TEST_F(SceneRouting, ButtonsAreTrackedInTheEvent)
{
    down(115, 115);
    engine().rightDownSignal.emit(Vector2<int>(115, 115));
    // Left is bit 0x1 and right is bit 0x2, so both held gives 0x3. Each release clears its own
    // bit.
    EXPECT_EQ(scene->getEvent().buttons, 0x3u);
    engine().rightUpSignal.emit(Vector2<int>(115, 115));
    up(115, 115);
    EXPECT_EQ(scene->getEvent().buttons, 0u);
    std::vector<std::string> what;
    for (const MouseCall& c : log)
        what.push_back(c.what);
    EXPECT_EQ(what, (std::vector<std::string>{"enter", "down", "rdown", "rup", "up"}));
}

TEST_F(SceneRouting, CaptureGetsTheReleaseOutsideRelativeToItsOrigin)
{
    down(115, 115);
    scene->setCapture(button);
    log.clear();

    // While the button holds the capture, no other component becomes the hover. Moves and the
    // release are sent to the capture relative to its own origin, (110, 110): (175, 115) gives
    // (65, 5) and (400, 300) gives (290, 190).
    move(175, 115);   // over the other leaf: no hover, no enter
    up(400, 300);
    EXPECT_EQ(log, (MouseLog{call("button", "leave", 75, 15), call("button", "move", 65, 5),
                             call("button", "up", 290, 190)}));
    EXPECT_EQ(scene->getHover(), nullptr);

    log.clear();
    move(112, 112);   // back over the capture: it is the hover again
    // On re-entering, the enter uses the panel frame (12, 12) and the move uses the capture's
    // frame (2, 2).
    EXPECT_EQ(log, (MouseLog{call("button", "enter", 12, 12), call("button", "move", 2, 2)}));
    scene->setCapture(nullptr);
    // With the capture released, the two references left are the panel's and the hover's.
    EXPECT_EQ(button->getRefCount(), 2);
}

TEST_F(SceneRouting, CaptureThatStopsBeingInteractiveIsDropped)
{
    scene->setCapture(button);
    button->setInteractive(false);
    // Losing the interactive flag drops the capture at the next move, and the pick then finds the
    // other leaf as usual.
    move(175, 115);
    EXPECT_EQ(scene->getCapture(), nullptr);
    EXPECT_EQ(scene->getHover(), other);
}

TEST_F(SceneRouting, DeactivationCancelsThePressAndIgnoresTheMouseUntilActiveAgain)
{
    down(115, 115);
    scene->setCapture(button);
    log.clear();
    engine().activationSignal.emit(false);
    // The cancel goes to the capture at the last known position, in the panel's frame.
    EXPECT_EQ(log, (MouseLog{call("button", "cancel", 15, 15)}));
    EXPECT_EQ(scene->getHover(), nullptr);
    EXPECT_EQ(scene->getCapture(), button) << "the capture stays";

    scene->setCapture(nullptr);
    log.clear();
    move(115, 115);
    down(115, 115);
    // While inactive, the scene ignores moves and presses: nothing is logged and no hover is set.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene->getHover(), nullptr);

    engine().activationSignal.emit(true);
    move(115, 115);
    // After activation, the next move is handled again, giving an enter and a move.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SceneRouting, WithoutCaptureTheHoverIsCancelled)
{
    move(115, 115);
    log.clear();
    engine().activationSignal.emit(false);
    engine().activationSignal.emit(false);
    // The second deactivation finds no hover and no capture, so only one cancel is sent.
    EXPECT_EQ(log, (MouseLog{call("button", "cancel", 15, 15)}));
}

TEST_F(SceneRouting, WheelReachesTheHoverThroughMove)
{
    // With no component under the point, the wheel is dropped and the event's delta stays 0.
    engine().wheelSignal.emit(Vector2<int>(300, 300), 120);  // nobody under the mouse
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene->getEvent().wheelDelta, 0);
    engine().wheelSignal.emit(Vector2<int>(115, 115), -240);
    // The wheel is delivered as an enter followed by a move that carries the delta.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].what, "move");
    EXPECT_EQ(log[1].wheel, -240);
    move(116, 115);
    // A plain move keeps the last wheel delta in the event.
    EXPECT_EQ(log.back().wheel, -240) << "the delta stays until the next turn";
}

TEST_F(SceneRouting, HiddenComponentStopsReceivingAtTheNextPick)
{
    move(115, 115);
    button->setVisible(false);
    log.clear();
    move(116, 115);
    // The hidden button is no longer picked, so it gets a leave at the raw screen point.
    EXPECT_EQ(log, (MouseLog{call("button", "leave", 116, 115)}));
}

TEST_F(SceneRouting, PickableWhenHiddenIsFoundByTheSecondPass)
{
    button->setVisible(false);
    // This flag lets a hidden component still be found. The frame after it refreshes the tree
    // before the move.
    button->setFlags(Component::FLAG_PICKABLE_HIDDEN);
    frame();
    move(115, 115);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], call("button", "enter", 15, 15));
}

// A hover taken out of the tree gets a cancel, so that it ends what the
// pointer started (a button's hover-end notice), and is let go: at the next
// frame without the pointer moving, or at the next move.
TEST_F(SceneRouting, AHoverThatLeavesTheTreeIsCancelledAndForgotten)
{
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "at the next move" : "at the next frame");
        Leaf* leaving = new Leaf("leaving", 50, 20, &log);
        leaving->setFlags(kShownInteractive);
        leaving->setPosition(10, 40);
        // The component is placed at (10, 40) under the panel, so it covers screen (110, 140) to
        // (160, 160), and (115, 145) falls inside it.
        panel->addChild(leaving);
        frame();
        move(115, 145);
        ASSERT_EQ(scene->getHover(), leaving);
        int destroyed = 0;
        leaving->countDestructionIn(&destroyed);
        // The panel drops its reference, but the hover keeps the component alive until the scene
        // lets it go.
        panel->removeChild(leaving);
        EXPECT_EQ(destroyed, 0) << "the hover still holds it";
        log.clear();
        if (moved)
            move(300, 300);
        else
            frame();
        // Letting the hover go removes the last reference, so the component is destroyed right
        // after its cancel. The event no longer points at it.
        EXPECT_EQ(destroyed, 1);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].who, "leaving");
        EXPECT_EQ(log[0].what, "cancel");
        EXPECT_EQ(scene->getHover(), nullptr);
        EXPECT_EQ(scene->getEvent().target, nullptr);
    }
}

TEST_F(SceneRouting, CaptureAndHoverHeldOnlyByTheSceneAreBothForgotten)
{
    move(115, 115);
    scene->setCapture(button);
    int destroyed = 0;
    button->countDestructionIn(&destroyed);
    // Only the capture and hover references are left. The next move finds the button out of the
    // tree, releases both references and picks the other leaf.
    panel->removeChild(button);
    move(175, 115);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene->getCapture(), nullptr);
    EXPECT_EQ(scene->getHover(), other);
}

// --- the input stack ---------------------------------------------------------------

TEST_F(SceneRouting, NothingReceivesInputWithoutAnOwner)
{
    scene->revokeInputAlways(scene.get());
    move(115, 115);
    EXPECT_TRUE(log.empty());
    scene->setFreeInput(true);
    move(115, 115);
    // Free input lets everything through even with no owner registered.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SceneRouting, OnlyTheTopLayerReceivesAndPoppingItHandsBack)
{
    scene->revokeInputAlways(scene.get());
    scene->addInputOwner(panel);
    scene->pushInputLayer();
    scene->addInputOwner(other);
    // The push opened a second layer, and only the top layer's owners receive input.
    EXPECT_EQ(scene->getInputLayerCount(), 2);

    EXPECT_FALSE(scene->isInputAllowed(button));
    EXPECT_TRUE(scene->isInputAllowed(other));
    move(115, 115);
    // The button sits under the panel, whose layer is below the top, so the move reaches no one.
    EXPECT_TRUE(log.empty());

    scene->removeInputOwner(other);
    // Removing the last owner of the top layer drops that layer, handing input back to the panel's
    // layer.
    EXPECT_EQ(scene->getInputLayerCount(), 1);
    EXPECT_TRUE(scene->isInputAllowed(button)) << "a descendant of the panel";
    move(115, 115);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SceneRouting, AlwaysAllowedComponentsReceiveUnderAnyLayerUnlessExclusive)
{
    scene->revokeInputAlways(scene.get());
    scene->addInputOwner(other);
    scene->pushInputLayer();
    // Adding an owner already on a lower layer moves it to the top. A layer left empty is removed,
    // which brings the count back to 1.
    scene->addInputOwner(other);  // moved up; the emptied bottom layer goes
    EXPECT_EQ(scene->getInputLayerCount(), 1);
    scene->allowInputAlways(button);
    EXPECT_TRUE(scene->isInputAllowed(button));
    scene->setExclusive(true);
    // In exclusive mode, the always-allowed set is ignored and only owners on the top layer pass.
    // A null component never passes.
    EXPECT_FALSE(scene->isInputAllowed(button));
    EXPECT_TRUE(scene->isInputAllowed(other));
    EXPECT_FALSE(scene->isInputAllowed(nullptr));
}

TEST_F(SceneRouting, ReaddingTheOnlyOwnerKeepsALayer)
{
    scene->addInputOwner(button);
    // Adding the same owner again on the same layer neither duplicates the layer nor removes it.
    scene->addInputOwner(button);
    EXPECT_EQ(scene->getInputLayerCount(), 1);
    EXPECT_TRUE(scene->isInputAllowed(button));
}

TEST_F(SceneRouting, InputStackTextDescribesLayersTopDownAndTheAlwaysSet)
{
    scene->revokeInputAlways(scene.get());
    // With no owners and an empty always set, the text is empty.
    EXPECT_EQ(scene->getInputStackText(), "");
    scene->addInputOwner(panel);
    scene->pushInputLayer();
    scene->addInputOwner(button);
    scene->addInputOwner(other);
    other->setInteractive(false);
    scene->allowInputAlways(panel);

    // Names within one layer follow pointer order, so the expected text is built for either order.
    // Owners that are not interactive are marked as disabled.
    std::string names = std::less<Component*>()(button, other) ? "button,other(disabled)" : "other(disabled),button";
    // Layers are listed from the top down, one per line, followed by a dashed rule and the
    // always-allowed set.
    EXPECT_EQ(scene->getInputStackText(), "input stack:\\n" + names + "\\npanel\\n-------------\\nalways allowed:\\npanel\\n");

    scene->removeInputOwner(button);
    scene->removeInputOwner(other);
    scene->removeInputOwner(panel);
    // With the layers gone, only the always-allowed section remains.
    EXPECT_EQ(scene->getInputStackText(), "always allowed:\\npanel\\n");

    scene->setFreeInput(true);
    // Free input replaces the whole listing, and a scene that is not interactive replaces even
    // that.
    EXPECT_EQ(scene->getInputStackText(), "free input");
    scene->setInteractive(false);
    EXPECT_EQ(scene->getInputStackText(), "Scene Not Interactive");
}

TEST_F(SceneRouting, DestroyedComponentLeavesTheInputLayersAndTheAlwaysSet)
{
    // A component that dies while registered must not be reached through
    // the scene's plain pointers afterwards.
    Leaf* doomed = new Leaf("doomed", 5, 5, &log);
    panel->addChild(doomed);
    scene->revokeInputAlways(scene.get());
    scene->addInputOwner(doomed);
    scene->pushInputLayer();
    scene->addInputOwner(doomed);
    scene->addInputOwner(button);
    scene->allowInputAlways(doomed);
    // Destroying the component removes it from both layers and from the always set. The bottom
    // layer held only this component, so it goes, leaving the top layer with the button.
    panel->removeChild(doomed);  // its last reference

    EXPECT_EQ(scene->getInputLayerCount(), 1);
    EXPECT_EQ(scene->getInputStackText(), "input stack:\\nbutton\\n");
    scene->removeInputOwner(button);
    EXPECT_EQ(scene->getInputLayerCount(), 0);
    EXPECT_EQ(scene->getInputStackText(), "");
}

TEST_F(SceneRouting, ComponentDyingAsTheHoverIsReleasedIsNoLongerTheEventTarget)
{
    Leaf* doomed = new Leaf("doomed", 5, 5, &log);
    doomed->setFlags(kShownInteractive);
    panel->addChild(doomed);
    frame();
    // The doomed component has no position of its own, so it sits at the panel's origin, and (101,
    // 101) falls inside its 5 x 5 box.
    move(101, 101);
    ASSERT_EQ(scene->getHover(), doomed);
    panel->removeChild(doomed);  // now only the hover holds it
    engine().activationSignal.emit(false);
    // The cancel is sent while the component is still alive, at (1, 1) in the panel's frame.
    // Releasing the hover afterwards destroys it and clears the event target.
    EXPECT_EQ(log.back(), call("doomed", "cancel", 1, 1));
    EXPECT_EQ(scene->getHover(), nullptr);
    EXPECT_EQ(scene->getEvent().target, nullptr);
}

// --- visibility and the current scene ---------------------------------------------------

TEST_F(SceneRouting, VisibleOnSceneNeedsEveryAncestorShownAndOpaque)
{
    EXPECT_TRUE(engine::isVisibleOnScene(button));
    EXPECT_TRUE(engine::isVisibleOnScene(scene.get()));
    EXPECT_FALSE(engine::isVisibleOnScene(nullptr));

    // An alpha of 0 on any ancestor hides the button, while a partial alpha still counts as
    // visible.
    panel->setAlpha(0.0f);
    EXPECT_FALSE(engine::isVisibleOnScene(button)) << "the parent is transparent";
    panel->setAlpha(0.3f);
    EXPECT_TRUE(engine::isVisibleOnScene(button));
    panel->setVisible(false);
    EXPECT_FALSE(engine::isVisibleOnScene(button));
    panel->setVisible(true);

    RefPtr<Leaf> loose = new Leaf("loose");
    loose->setFlags(Component::FLAG_VISIBLE);
    // A component outside every scene is not visible on one, even with its visible flag set.
    EXPECT_FALSE(engine::isVisibleOnScene(loose.get()));
    // This extra reference keeps the button alive after removal, so the checks below run on a live
    // object.
    RefPtr<Leaf> held = button;
    panel->removeChild(button);
    EXPECT_FALSE(engine::isVisibleOnScene(button));
    EXPECT_FALSE(button->isInScene());
    EXPECT_TRUE(other->isInScene());
}

TEST(SceneLifetime, LatestSceneIsCurrentUntilItDies)
{
    // The scoped engine is the one the scene connects to. No scene exists before one is
    // constructed.
    testsupport::ScopedHeadlessEngine headless;
    EXPECT_EQ(engine::getScene(), nullptr);
    {
        RefPtr<Scene> scene = new Scene;
        EXPECT_EQ(engine::getScene(), scene.get());
        EXPECT_EQ(scene->getEvent().scene, scene.get());
        EXPECT_TRUE(scene->isActive());
        scene->setInteractive(true);
        // Turning on interactivity connects exactly one update slot.
        EXPECT_EQ(headless->updateSignal.connectionCount(), 1u);
    }
    // Destroying the scene clears the current scene and disconnects its update and wheel slots.
    EXPECT_EQ(engine::getScene(), nullptr);
    EXPECT_EQ(headless->updateSignal.connectionCount(), 0u);
    EXPECT_EQ(headless->wheelSignal.connectionCount(), 0u);
}

// --- threads ---------------------------------------------------------------------------

namespace {

// A scene on memory pages of its own, which the test can make unreadable while
// other code runs: any access to the scene then faults.
class SealableScene {
public:
    SealableScene()
    {
        // The size is rounded up to whole pages: for example, with 4096-byte pages and a 5000-byte
        // scene, (5000 + 4095) / 4096 = 2 pages, or 8192 bytes.
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        bytes_ = (sizeof(Scene) + page - 1) / page * page;
        memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory_ == MAP_FAILED)
            throw std::bad_alloc();
        // The scene is built in place, so the destructor below has to call its destructor and
        // unmap the pages by hand.
        scene_ = new (memory_) Scene;
    }
    ~SealableScene()
    {
        // Access must be restored before the scene's destructor touches its own memory.
        unseal();
        scene_->~Scene();
        munmap(memory_, bytes_);
    }
    SealableScene(const SealableScene&) = delete;
    SealableScene& operator=(const SealableScene&) = delete;

    Scene* get() const { return scene_; }
    Scene* operator->() const { return scene_; }
    // With no access at all, any read or write of the scene faults until it is unsealed.
    void seal() { ASSERT_EQ(mprotect(memory_, bytes_, PROT_NONE), 0); }
    void unseal() { mprotect(memory_, bytes_, PROT_READ | PROT_WRITE); }

private:
    void* memory_ = nullptr;
    std::size_t bytes_ = 0;
    Scene* scene_ = nullptr;
};

} // namespace

// Components that the scene's routing does not hold (built and dropped by a
// loader thread, as particle pools are, or once registered and since let go)
// must not touch the scene as they die: the scene belongs to the main thread.
TEST(SceneThreads, ComponentDeathOnALoaderThread)
{
    SealableScene scene;
    ASSERT_EQ(engine::getScene(), scene.get());
    RefPtr<Leaf> former = new Leaf("former");
    // The component is registered in every routing structure and then removed from each one, so
    // the scene no longer refers to it.
    scene->addInputOwner(former.get());
    scene->allowInputAlways(former.get());
    scene->setCapture(former.get());
    scene->removeInputOwner(former.get());
    scene->revokeInputAlways(former.get());
    scene->setCapture(nullptr);

    // From here until the unseal, any code that touches the scene crashes the test.
    scene.seal();
    std::thread loader([&] {
        // Each of the 32 systems holds an image and a leaf. All of them are built and destroyed on
        // this thread without ever being added to the scene.
        RefPtr<engine::Container> pool = new engine::Container("pool");
        for (int i = 0; i < 32; ++i) {
            auto* system = new engine::Container;
            system->addChild(new engine::Image);
            system->addChild(new Leaf);
            pool->addChild(system);
        }
        pool->setInteractive(false);
        pool->removeChild(pool->getChild(0));
        pool = nullptr;
        // The component that was once registered with the scene dies here, away from the main
        // thread.
        former = nullptr;  // its last reference goes on this thread
    });
    loader.join();
    scene.unseal();
    EXPECT_EQ(scene->getInputLayerCount(), 0);
}

// Leaving one routing structure keeps a component known to the others: it
// is still forgotten there when it dies.
TEST(SceneThreads, ComponentLeavingOneStructureIsStillForgottenByTheOthers)
{
    RefPtr<Scene> scene = new Scene;
    // The interactive flag is needed for the text to list anything, rather than report that the
    // scene is not interactive.
    scene->setFlags(Component::FLAG_INTERACTIVE);
    RefPtr<Leaf> doomed = new Leaf("doomed");
    scene->addInputOwner(doomed.get());
    scene->allowInputAlways(doomed.get());
    scene->removeInputOwner(doomed.get());
    // Leaving the input layers keeps the component in the always set, so the listing still names
    // it.
    EXPECT_EQ(scene->getInputStackText(), "always allowed:\\ndoomed\\n");
    doomed = nullptr;
    // Its death removes it from the always set as well, leaving empty text.
    EXPECT_EQ(scene->getInputStackText(), "");
}
