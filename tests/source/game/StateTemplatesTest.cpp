// The state templates on a small owner whose state base appends one
// operation of its own: layout states with and without a layout, their
// close and exit (what the exit does with the screen for each time-out),
// delay states and region changes overtaken by another slide.

#include "engine/Container.h"
#include "engine/Scene.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/UpdateContext.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/StateTemplates.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Owner;

// A state base with one operation of its own after StaticState's.
class OwnerState : public StaticState<Owner> {
public:
    virtual int ownOperation() { return 1; }
};

class Layout : public LayoutState<OwnerState> {
public:
    void onDone() override { ++doneCalls; }
    void onFadedIn() override { ++fadedInCalls; }
    int doneCalls = 0;
    int fadedInCalls = 0;
};

class Delay : public DelayState<OwnerState> {
public:
    void enter() override
    {
        delay = 0.5f;
        elapsed = 0.0f;
    }
    void done() override { ++doneCalls; }
    int doneCalls = 0;
};

class RegionChange : public RegionChangeState<OwnerState> {
public:
    void onRegionReached() override { ++reached; }
    int reached = 0;
};

class Sub : public StaticSubState<OwnerState> {};

class Owner {
public:
    Owner() : machine(this) {}
    StaticStateMachine<Owner> machine;
};

class StateTemplatesTest : public testsupport::HeadlessEngineTest {
protected:
    StateTemplatesTest()
    {
        engine().setBaseDirectory(dir.path());
        dir.write("screen.xml", "<screen></screen>");
    }

    // Updates of the given step until the count is reached; the update
    // numbers (from 1) after which doneCalls grew.
    template <class State>
    std::vector<int> doneAfter(State& state, float step, int updates)
    {
        std::vector<int> grew;
        for (int i = 1; i <= updates; ++i) {
            const int before = state.doneCalls;
            state.update(step);
            if (state.doneCalls > before)
                grew.push_back(i);
        }
        return grew;
    }

    testsupport::TempDir dir;
    testsupport::FakeVornhelmApp app;
    Owner owner;
};

TEST_F(StateTemplatesTest, TheTemplatesKeepTheBaseOperations)
{
    Layout layout;
    Delay delay;
    Sub sub;
    EXPECT_EQ(static_cast<OwnerState&>(layout).ownOperation(), 1);
    EXPECT_EQ(static_cast<OwnerState&>(delay).ownOperation(), 1);
    sub.setParent(&layout);
    EXPECT_EQ(sub.parent, &layout);
}

TEST_F(StateTemplatesTest, AnEmptyLayoutIsDoneOnceAfterItsCloseDelay)
{
    Layout state;
    state.showLayout("", 0.01f, 0.5f, false, false, true);
    EXPECT_EQ(doneAfter(state, 0.004f, 10), std::vector<int>{3});
}

TEST_F(StateTemplatesTest, ARefusedScreenEndsAfterTheCloseDelay)
{
    Layout state;
    state.showLayout("screen.xml", 0.1f, 0.5f, true, false, true);  // the fake app refuses every push
    ASSERT_NE(state.screen, nullptr);
    EXPECT_EQ(doneAfter(state, 0.06f, 5), std::vector<int>{2});
}

TEST_F(StateTemplatesTest, OnlyOkClosesAndClosingTwiceStillEndsOnce)
{
    Layout state;
    state.showLayout("", 0.1f, 0.5f, false, false, true);
    state.timeOut = Layout::kNoTimeOut;  // as if the screen had been taken
    state.onAction("cancel");
    EXPECT_EQ(state.timeOut, Layout::kNoTimeOut);
    state.onAction("ok");
    EXPECT_FLOAT_EQ(state.timeOut, 0.1f);
    state.update(0.06f);
    state.close();
    EXPECT_FLOAT_EQ(state.timeOut, 0.1f) << "close re-arms the time-out";
    EXPECT_EQ(doneAfter(state, 0.06f, 5), std::vector<int>{2});
}

TEST_F(StateTemplatesTest, ExitWhileShowingEmptiesTheLayoutButNotAfterDone)
{
    struct Case {
        const char* name;
        int updates;  // of 0.06 s before the exit, close delay 0.1
        bool emptied;
    };
    const Case cases[] = {{"still counting", 1, true}, {"after done", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout state;
        state.showLayout("screen.xml", 0.1f, 0.5f, false, false, true);
        RefPtr<GenericScreen> screen = state.screen;
        ASSERT_NE(screen, nullptr);
        screen->addChild(new engine::Container);
        for (int i = 0; i < c.updates; ++i)
            state.update(0.06f);
        state.exit();
        EXPECT_EQ(state.screen, nullptr);
        EXPECT_EQ(screen->getChildCount() == 0, c.emptied);
        EXPECT_EQ((screen->getOwnFlags() & engine::Component::FLAG_DELETE_PENDING) != 0, c.emptied);
    }
}

// The time-out ran out when it lies strictly between -100 (never armed) and
// 0: only then is the screen, popped by close, left to its own hide.
TEST_F(StateTemplatesTest, ExitTakesTheScreenOffItsStackAndEmptiesItUnlessTheTimeOutRanOut)
{
    struct Case {
        float timeOut;
        bool closed;
    };
    RefPtr<engine::Scene> scene = new engine::Scene;
    for (const Case c : {Case{-1.0f, false}, Case{-99.0f, false}, Case{-100.0f, true}, Case{0.0f, true},
                         Case{5.0f, true}}) {
        SCOPED_TRACE(c.timeOut);
        Layout state;
        state.showLayout("screen.xml", 0.1f, 0.5f, false, false, true);
        ASSERT_NE(state.screen, nullptr);
        GenericScreen* raw = state.screen.get();
        RefPtr<GenericScreen> watch(raw);
        raw->addChild(new engine::Container);
        scene->addChild(raw);
        app.popsNow.clear();
        state.timeOut = c.timeOut;
        state.exit();
        EXPECT_EQ(state.screen, nullptr) << "the state always lets go";
        EXPECT_EQ(raw->getChildCount(), c.closed ? 0 : 1);
        EXPECT_EQ(app.popsNow, c.closed ? std::vector<GenericScreen*>{raw} : std::vector<GenericScreen*>{});
        engine::UpdateContext context;
        scene->update(&context);
        EXPECT_EQ(scene->containsChild(raw), !c.closed) << "the scene deletes a closed screen";
        if (scene->containsChild(raw))
            scene->removeChild(raw);
    }
}

TEST_F(StateTemplatesTest, ADelayStateIsDoneInEveryUpdateOnceItsDelayPassed)
{
    Delay state;
    owner.machine.changeState(&state);
    EXPECT_EQ(doneAfter(state, 0.2f, 5), (std::vector<int>{3, 4, 5}));
    owner.machine.changeState(&state);  // its enter starts the wait anew
    EXPECT_EQ(doneAfter(state, 0.2f, 2), std::vector<int>{});
}

TEST_F(StateTemplatesTest, ARegionChangeReactsToTheFirstArrivalOfAnySlide)
{
    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    sceneClass->addRegion("sky", {0.0f, 0.0f});
    sceneClass->addRegion("land", {0.0f, 600.0f});
    sceneClass->addRegion("map", {800.0f, 600.0f});
    sceneClass->setDefaultRegion("land");
    RefPtr<VornhelmScene> scene = VornhelmScene::create(sceneClass);
    app.scene = scene.get();

    RegionChange state;
    state.slideToRegion("sky");
    scene->slideToRegion(1.0f, "map");  // overtaken by another slide
    scene->finishRegionTransition();
    EXPECT_EQ(state.reached, 1);
    scene->slideToRegion(1.0f, "sky");
    scene->finishRegionTransition();
    EXPECT_EQ(state.reached, 1) << "the state stopped listening";
    app.scene = nullptr;
}

} // namespace
