// Generic screens: the show/hide machine with its delay and transitions,
// modal input through the scene's input stack, the fades and named elements.
// (What a layout state does with its screen as it exits is the state
// templates' test.)

#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "tests/support/HeadlessEngineTest.h"
#include "ui/FadeInTransition.h"
#include "ui/FadeOutTransition.h"
#include "ui/FadeTransition.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A leaf that draws nothing.
class Leaf : public engine::Component {
public:
    // These empty overrides give a concrete component with no drawing or bounds of its own, enough
    // to carry alpha and mask flags.
    void drawContent(engine::DrawContext*) override {}
    void updateBounds() override {}
};

class GenericScreenTest : public testsupport::HeadlessEngineTest {
protected:
    GenericScreenTest()
    {
        scene = new engine::Scene;
        screen = new GenericScreen;
        // The screen is added to the scene so that scene updates reach it and it can join the
        // scene's input layers.
        scene->addChild(screen.get());
    }
    ~GenericScreenTest() override
    {
        // The children are removed first, then the screen reference is dropped before the scene
        // reference.
        scene->removeAllChildren();
        screen = nullptr;
        scene = nullptr;
    }

    // One frame of the scene (the screen's update with it).
    void frame(float dt)
    {
        engine::UpdateContext context;
        context.timeStep = dt;
        // The screen is advanced only through the scene's update, just as in a running frame.
        scene->update(&context);
    }

    // Input on: the interactive bit is not masked (an empty screen has no
    // interactive children to report it through isInteractive).
    static bool inputOn(const engine::Component* c) { return !(c->getMaskFlags() & engine::Component::FLAG_INTERACTIVE); }
    // Input needs both conditions: the screen does not mask its interactive bit, and the scene's
    // input stack allows the screen.
    bool takesInput() { return inputOn(screen.get()) && scene->isInputAllowed(screen.get()); }

    RefPtr<engine::Scene> scene;
    RefPtr<GenericScreen> screen;
};

} // namespace

TEST_F(GenericScreenTest, ShowRunsTheDelayThenTheFadeThenRestsShown)
{
    RefPtr<Transition> fade = new FadeTransition(0.5f);
    // One fade object serves as both the show and the hide transition.
    screen->setTransitions(fade.get(), fade.get());
    screen->setDelay(0.25f);
    EXPECT_EQ(screen->getState(), GenericScreen::STATE_NEW);
    EXPECT_TRUE(screen->isIdle());
    screen->show();

    // Frames of 0.125 s: the delay runs out at the third (remaining below 0),
    // which also starts the fade and applies its first step; the fade is over
    // after the sixth and the seventh update sees it finished: state 2 for
    // the 0.25 s delay, state 3 for the 0.5 s fade.
    struct Step {
        int frames;
        int state;
        bool idle;
    };
    const std::vector<Step> steps = {
        {0, GenericScreen::STATE_SHOW_DELAY, false}, {1, GenericScreen::STATE_SHOW_DELAY, false},
        {2, GenericScreen::STATE_SHOW_DELAY, false}, {3, GenericScreen::STATE_SHOWING, false},
        {6, GenericScreen::STATE_SHOWING, false},    {7, GenericScreen::STATE_SHOWN, true},
    };
    // done carries over between steps, so each step's frame count is a running total since show().
    int done = 0;
    for (const Step& s : steps) {
        for (; done < s.frames; ++done)
            frame(0.125f);
        EXPECT_EQ(screen->getState(), s.state) << "after " << s.frames << " frames";
        EXPECT_EQ(screen->isIdle(), s.idle) << "after " << s.frames << " frames";
    }
    EXPECT_FLOAT_EQ(screen->getAlpha(), 1.0f);
    EXPECT_TRUE(screen->getModifiers().empty()) << "a transition is a modifier only while it runs";

    // The hide also has the 0.25 s delay. At the third frame, the fade starts and applies its
    // first 0.125 s step of 0.5 s, which is why the alpha is 1 - 0.25 = 0.75.
    screen->hide(false);
    EXPECT_EQ(screen->getState(), GenericScreen::STATE_HIDE_DELAY);
    for (int i = 0; i < 3; ++i)
        frame(0.125f);
    EXPECT_EQ(screen->getState(), GenericScreen::STATE_HIDING);
    EXPECT_FLOAT_EQ(screen->getAlpha(), 0.75f);
    for (int i = 0; i < 4; ++i)
        frame(0.125f);
    EXPECT_EQ(screen->getState(), GenericScreen::STATE_HIDDEN);
    EXPECT_TRUE(screen->isFinished());
    EXPECT_FLOAT_EQ(screen->getAlpha(), 0.0f);
    // Both durations are the fade's 0.5 s; the delay is not counted in them.
    EXPECT_EQ(screen->getShowDuration(), 0.5f);
    EXPECT_EQ(screen->getHideDuration(), 0.5f);
}

TEST_F(GenericScreenTest, WithoutTransitionsTheScreenShowsAndHidesThroughItsMask)
{
    // With no transitions, the screen shows by clearing its visible mask bit and hides by setting
    // it again.
    screen->setMaskFlags(engine::Component::FLAG_VISIBLE);
    screen->show();
    // With zero delay, a 0.0 frame leaves the remaining time at 0, which is not below 0, so the
    // screen does not advance. The 0.01 frame ends the delay, and the next frame finishes the
    // show.
    frame(0.0f);  // delay 0: remaining is not below 0 yet
    frame(0.01f);
    frame(0.0f);
    EXPECT_EQ(screen->getState(), GenericScreen::STATE_SHOWN);
    EXPECT_EQ(screen->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);
    screen->hide(false);
    frame(0.01f);
    frame(0.0f);
    EXPECT_EQ(screen->getState(), GenericScreen::STATE_HIDDEN);
    EXPECT_NE(screen->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);
    EXPECT_EQ(screen->getShowDuration(), 0.0f);
}

TEST_F(GenericScreenTest, AModalScreenTakesInputOnlyOnceShownAndLosesItOnHide)
{
    RefPtr<Transition> fade = new FadeTransition(0.2f);
    screen->setTransitions(fade.get(), fade.get());
    screen->show();
    // Making the screen modal after show() still pushes one input layer, yet the screen takes no
    // input until it is shown.
    screen->setModal(true, true, false, false);
    EXPECT_EQ(scene->getInputLayerCount(), 1);
    while (screen->getState() != GenericScreen::STATE_SHOWN) {
        EXPECT_FALSE(takesInput()) << "state " << screen->getState();
        frame(0.05f);
    }
    EXPECT_TRUE(takesInput());
    screen->hide(false);
    // Hiding takes input away at once, before the fade has even run.
    EXPECT_FALSE(takesInput());
    EXPECT_EQ(scene->getInputLayerCount(), 0) << "hiding without keeping input leaves the input stack";
}

TEST_F(GenericScreenTest, ANonModalScreenNeverTakesInput)
{
    screen->show();
    for (int i = 0; i < 5; ++i) {
        frame(0.1f);
        // Whatever setInteractive(true) does, a non-modal screen keeps its interactive bit masked.
        screen->setInteractive(true);
        EXPECT_FALSE(inputOn(screen.get()));
    }
    EXPECT_EQ(screen->getState(), GenericScreen::STATE_SHOWN);
}

TEST_F(GenericScreenTest, HidingWithKeepInputStaysInTheInputLayers)
{
    screen->setModal(true, true, false, false);
    screen->show();
    frame(0.01f);
    frame(0.0f);
    ASSERT_TRUE(takesInput());
    // hide(true) masks the screen's own input but keeps its layer, so the scene still allows it.
    screen->hide(true);
    EXPECT_FALSE(inputOn(screen.get()));
    EXPECT_EQ(scene->getInputLayerCount(), 1);
    EXPECT_TRUE(scene->isInputAllowed(screen.get()));
}

TEST_F(GenericScreenTest, AlwaysAllowedAndReleasedModality)
{
    RefPtr<GenericScreen> other = new GenericScreen;
    scene->addChild(other.get());
    // The other screen's modal layer is pushed first, so it is the layer that screen is judged
    // against.
    other->setModal(true, true, false, false);
    // With these arguments, screen is allowed input even though the other modal screen is on top.
    // With the next set, it is refused, while isModal still reports true.
    screen->setModal(true, false, true, false);
    EXPECT_TRUE(scene->isInputAllowed(screen.get())) << "always allowed beside the top layer";
    screen->setModal(true, false, false, true);
    EXPECT_FALSE(scene->isInputAllowed(screen.get()));
    EXPECT_TRUE(screen->isModal());
}

TEST(FadeTransitions, OneWayFadesNeverUndoAnotherEffect)
{
    struct Case {
        const char* kind;
        float before;
        float progress;
        float after;
    };
    // Expected results by kind: a plain fade sets the alpha to the progress; "in" only ever raises
    // the alpha to the progress; "out" only ever lowers it to the progress.
    const std::vector<Case> cases = {
        {"fade", 0.8f, 0.3f, 0.3f},    {"fade", 0.1f, 0.3f, 0.3f},    {"in", 0.8f, 0.3f, 0.8f},
        {"in", 0.1f, 0.3f, 0.3f},      {"out", 0.8f, 0.3f, 0.3f},     {"out", 0.1f, 0.3f, 0.1f},
    };
    for (const Case& c : cases) {
        RefPtr<Leaf> leaf = new Leaf;
        RefPtr<Transition> t;
        const std::string kind = c.kind;
        if (kind == "fade")
            t = new FadeTransition(1.0f);
        else if (kind == "in")
            t = new FadeInTransition;
        else
            t = new FadeOutTransition(1.0f);
        t->setTarget(leaf.get());
        leaf->setAlpha(c.before);
        t->setProgress(c.progress);
        EXPECT_FLOAT_EQ(leaf->getAlpha(), c.after) << kind << " from " << c.before;
    }
    // A FadeInTransition made without a duration lasts 0.3 s.
    EXPECT_FLOAT_EQ(FadeInTransition().getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(FadeInTransition(0.2f).getDuration(), 0.2f);
}

TEST(FadeTransitions, ReversingARunningFadeContinuesFromTheOpacityReached)
{
    RefPtr<Leaf> leaf = new Leaf;
    RefPtr<Transition> fade = new FadeTransition(1.0f);
    fade->setTarget(leaf.get());
    fade->start(Transition::FORWARD);
    engine::UpdateContext context;
    context.timeStep = 0.6f;
    fade->apply(&context, nullptr);
    EXPECT_FLOAT_EQ(leaf->getAlpha(), 0.6f);
    // Reversing at 0.6 carries on from that opacity: a 0.2 s backward step gives 0.6 - 0.2 = 0.4,
    // rather than starting again from an end.
    fade->start(Transition::BACKWARD);
    context.timeStep = 0.2f;
    fade->apply(&context, nullptr);
    EXPECT_NEAR(leaf->getAlpha(), 0.4f, 1e-5f);
}

TEST_F(GenericScreenTest, DestroyedScreenDetachesATransitionHeldElsewhere)
{
    RefPtr<Transition> fade = new FadeTransition(0.5f);
    // The screen is the fade's target while the screen runs, and the test also keeps its own
    // reference to the fade.
    screen->setTransitions(fade.get(), fade.get());
    screen->show();
    frame(0.01f);
    ASSERT_EQ(fade->getTarget(), screen.get());
    scene->removeAllChildren();
    screen = nullptr;
    // Destroying the screen clears the fade's target, so a later apply has nothing to act on.
    EXPECT_EQ(fade->getTarget(), nullptr);
    engine::UpdateContext context;
    context.timeStep = 0.1f;
    fade->apply(&context, nullptr);  // must not touch the dead screen
}

TEST_F(GenericScreenTest, NamedElementsHideAndShowThroughTheirMask)
{
    RefPtr<Leaf> title = new Leaf;
    screen->addChild(title.get());
    // Elements are looked up by name without regard to case: the name is registered as "Title" and
    // found as both "TITLE" and "title". An unknown name returns null.
    screen->registerComponent(title.get(), "Title");
    EXPECT_EQ(screen->hideElement("TITLE"), title.get());
    EXPECT_NE(title->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);
    EXPECT_EQ(screen->showElement("title"), title.get());
    EXPECT_EQ(title->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);
    EXPECT_EQ(screen->hideElement("nothing"), nullptr);
}
