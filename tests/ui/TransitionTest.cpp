// Transitions: progress over the duration in either direction, reversal from
// the progress reached, and the slide between two points.

#include "engine/Container.h"
#include "engine/UpdateContext.h"
#include "tests/support/HeadlessEngineTest.h"
#include "ui/Transition.h"
#include "ui/VornhelmMenuSlideTransition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Records every progress it applies.
class RecordingTransition : public Transition {
public:
    using Transition::Transition;
    // Every progress value applyProgress received, in order.
    std::vector<float> applied;

protected:
    void applyProgress() override { applied.push_back(progress_); }
};

void step(Transition& t, float dt)
{
    engine::UpdateContext ctx;
    ctx.timeStep = dt;
    // One apply call per step, with a fresh context holding only dt.
    t.apply(&ctx, nullptr);
}

} // namespace

TEST(Transitions, ForwardRunsFromZeroToOneAndFinishes)
{
    RefPtr<RecordingTransition> t = new RecordingTransition(2.0f);
    // Before start, a transition counts as finished.
    EXPECT_TRUE(t->isFinished());
    t->start(Transition::FORWARD);
    EXPECT_FALSE(t->isFinished());
    EXPECT_EQ(t->getProgress(), 0.0f);
    for (int i = 0; i < 4; ++i)
        step(*t, 0.5f);
    // 0.5 of 2 seconds adds 0.25 per step; once the transition has finished, a further step
    // applies nothing.
    EXPECT_EQ(t->applied, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(t->isFinished());
    step(*t, 0.5f);
    EXPECT_EQ(t->applied.size(), 4u);
}

TEST(Transitions, BackwardRunsDownToZero)
{
    RefPtr<RecordingTransition> t = new RecordingTransition(1.0f);
    // Backward starts from 1: 0.25 of 1 second gives 0.75, and a 5 second step clamps at 0.
    t->start(Transition::BACKWARD);
    step(*t, 0.25f);
    EXPECT_FLOAT_EQ(t->getProgress(), 0.75f);
    step(*t, 5.0f);
    EXPECT_EQ(t->getProgress(), 0.0f);
    EXPECT_TRUE(t->isFinished());
}

TEST(Transitions, ReversingContinuesFromTheProgressReached)
{
    RefPtr<RecordingTransition> t = new RecordingTransition(1.0f);
    t->start(Transition::FORWARD);
    step(*t, 0.75f);
    t->start(Transition::FORWARD);  // same direction: nothing changes
    // Starting again in the current direction keeps the progress; reversing turns the 0.25 left
    // into 0.75, since all the progress reached must be run back.
    EXPECT_FLOAT_EQ(t->getRemaining(), 0.25f);
    t->start(Transition::BACKWARD);
    EXPECT_FLOAT_EQ(t->getRemaining(), 0.75f);
    step(*t, 0.25f);
    EXPECT_FLOAT_EQ(t->getProgress(), 0.5f);
}

TEST(Transitions, SetProgressClampsAndFinishesAtTheEndOfItsDirection)
{
    RefPtr<RecordingTransition> t = new RecordingTransition(4.0f);
    t->start(Transition::FORWARD);
    t->setProgress(0.5f);
    // Remaining is the duration times what is left: 4 × (1 - 0.5) = 2. Values outside 0..1 clamp,
    // and reaching 1 while running forward finishes the transition.
    EXPECT_FLOAT_EQ(t->getRemaining(), 2.0f);
    EXPECT_FALSE(t->isFinished());
    t->setProgress(7.0f);
    EXPECT_EQ(t->getProgress(), 1.0f);
    EXPECT_TRUE(t->isFinished());
    t->setProgress(-1.0f);
    EXPECT_EQ(t->getProgress(), 0.0f);
}

TEST(Transitions, ZeroDurationEndsAtTheFirstStep)
{
    RefPtr<RecordingTransition> t = new RecordingTransition(0.0f);
    t->start(Transition::FORWARD);
    // With no duration, even a zero step completes the run.
    step(*t, 0.0f);
    EXPECT_EQ(t->getProgress(), 1.0f);
    EXPECT_TRUE(t->isFinished());
}

TEST(SlideTransitions, MovesTheTargetFromStartToEndEasedAtBothEnds)
{
    RefPtr<engine::Container> target = new engine::Container;
    target->setAlpha(0.3f);
    RefPtr<VornhelmMenuSlideTransition> slide = new VornhelmMenuSlideTransition(1.0f);
    slide->setEndpoints(engine::Vector2<float>(0.0f, 0.0f), engine::Vector2<float>(100.0f, -50.0f));
    slide->setTarget(target.get());
    slide->start(Transition::FORWARD);
    // The slide is added as a modifier after it has started, so each update of the target drives
    // it.
    target->addModifier(slide.get());

    engine::UpdateContext ctx;
    ctx.timeStep = 0.01f;
    target->update(&ctx);
    // Applying the slide is expected to set the target's alpha to 1, replacing the 0.3 set above.
    EXPECT_EQ(target->getAlpha(), 1.0f);
    // Starts at rest: the first hundredth covers far less than a hundredth.
    EXPECT_GT(target->getPosition().x, 0.0f);
    // Linear motion would reach 1 after 0.01 of the second; staying below 0.5 shows the easing at
    // the start.
    EXPECT_LT(target->getPosition().x, 0.5f);
    float last = target->getPosition().x;
    for (int i = 0; i < 98; ++i) {
        target->update(&ctx);
        EXPECT_GE(target->getPosition().x, last);
        last = target->getPosition().x;
    }
    // Ends at rest too.
    EXPECT_GT(last, 99.5f);
    // After 99 hundredths the position is past 99.5; a half second step then overshoots and lands
    // exactly on the end point.
    ctx.timeStep = 0.5f;
    target->update(&ctx);
    EXPECT_EQ(target->getPosition(), engine::Vector2<float>(100.0f, -50.0f));
    EXPECT_TRUE(slide->isFinished());
    EXPECT_FLOAT_EQ(slide->positionAt(0.0f).x, 0.0f);
}
