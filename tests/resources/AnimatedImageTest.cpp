// AnimatedImage: once, shuttle and loop, forwards and backwards, the carried
// frame time, stopping and its signal, drawing and bounds.

#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"
#include "resources/AnimatedImage.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Component;

namespace {

// Exercises AnimatedImage, which steps through the frames of one sequence in an AnimationData and
// carries a frame timer across updates. The fixture fills the data with 20 surfaces and three
// sequences, points an image at it, and records each sequenceStopped emission in a StopListener.
// play sets the public mode, picks a sequence with a starting offset and then sets a direction.
// run feeds updates of a fixed step and collects getFrame after each one. A frame advances only
// once the timer drops below zero, and each advance adds one frame time back.
class StopListener : public sigslot::HasSlots {
public:
    // Keeps the sequence index the signal passes, so tests can check how often it fired and for
    // which sequence.
    void onStopped(unsigned int index) { stops.push_back(index); }
    std::vector<unsigned int> stops;
};

// Data of 20 frames (each 10 x 6, the centre as pivot) with the sequences
// "idle" 0..3, "walk" 10..13 and "one" 15, and an image playing "walk".
class AnimatedImageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = new AnimationData;
        for (int i = 0; i < 20; ++i)
            data->addFrame(new testsupport::TestSurface(10, 6, "frame" + std::to_string(i)));
        // End frames are exclusive. idle holds frames 0..3 at 5 frames a second, a frame time of
        // 0.2.
        data->addSequence("idle", 0, 4, 5.0f);
        // walk holds frames 10..13 with a frame time of 0.1; "one" holds only frame 15.
        data->addSequence("walk", 10, 14, 10.0f);
        data->addSequence("one", 15, 16, 10.0f);
        image = new AnimatedImage;
        image->setAnimationData(data.get());
        image->sequenceStopped.connect(&listener, &StopListener::onStopped);
    }

    void play(const char* sequence, int32_t mode, int32_t direction, uint32_t offset = 0)
    {
        image->mode = mode;
        // An unknown name gives -1, which the cast turns into a huge index, and setSequence
        // ignores an index that names no sequence.
        image->setSequence(static_cast<uint32_t>(data->findSequence(sequence)), offset);
        image->setDirection(direction);
    }

    // The frames shown after each of n steps of dt.
    std::vector<uint32_t> run(int n, float dt)
    {
        std::vector<uint32_t> shown;
        for (int i = 0; i < n; ++i) {
            engine::UpdateContext context;
            context.timeStep = dt;
            image->update(&context);
            shown.push_back(image->getFrame());
        }
        return shown;
    }

    RefPtr<AnimationData> data;
    RefPtr<AnimatedImage> image;
    StopListener listener;
};

using Frames = std::vector<uint32_t>;

} // namespace

TEST_F(AnimatedImageFixture, NewImageIsNamedAndStopped)
{
    RefPtr<AnimatedImage> fresh = new AnimatedImage;
    EXPECT_EQ(fresh->getName(), "AnimatedImage");
    // The name is set, but the class name reported is the base one.
    EXPECT_EQ(fresh->getClassName(), "Component");
    EXPECT_FLOAT_EQ(fresh->speed, 1.0f);
    EXPECT_FALSE(fresh->isPlaying());
    EXPECT_TRUE(fresh->isStopped());
    EXPECT_FALSE(fresh->isFinished());
    // Without data or a sequence, both the length and the position are 0.
    EXPECT_EQ(fresh->getSequenceLength(), 0u);
    EXPECT_EQ(fresh->getSequenceFrame(), 0u);
}

TEST_F(AnimatedImageFixture, TimeCarriesItsRemainderAcrossSteps)
{
    play("walk", AnimatedImage::MODE_LOOP, 1);
    EXPECT_EQ(image->getFrame(), 10u);
    // setSequence loads one whole frame time, which is 0.1 for walk.
    EXPECT_FLOAT_EQ(image->getFrameTimer(), 0.1f);
    // 0.1 - 0.25 = -0.15 goes below zero twice: 10 becomes 11 at -0.05, then 11 becomes 12 at
    // 0.05, the remainder checked next.
    EXPECT_EQ(run(1, 0.25f), (Frames{12}));
    EXPECT_NEAR(image->getFrameTimer(), 0.05f, 1e-6f);
    EXPECT_EQ(image->getSequenceFrame(), 2u);
    EXPECT_EQ(image->getSequenceLength(), 4u);
    // Steps of one frame time each advance one frame; the loop wraps.
    EXPECT_EQ(run(4, 0.1f), (Frames{13, 10, 11, 12}));
    // A long step advances several.
    EXPECT_EQ(run(1, 0.33f), (Frames{11}));
}

TEST_F(AnimatedImageFixture, SpeedScalesTheClock)
{
    play("walk", AnimatedImage::MODE_LOOP, 1);
    image->speed = 2.0f;
    // Each 0.1 step counts as 0.2. The first step leaves the timer at about 0 after one frame, and
    // the second moves two frames, to 13.
    EXPECT_EQ(run(2, 0.1f), (Frames{11, 13}));
}

TEST_F(AnimatedImageFixture, LoopBackwardsWrapsToTheLastFrame)
{
    play("walk", AnimatedImage::MODE_LOOP, -1, 1);
    // Offset 1 starts on 11, and the first step only uses up the loaded frame time. Below 10 the
    // loop goes to the last frame, 13.
    EXPECT_EQ(run(4, 0.1f), (Frames{11, 10, 13, 12}));
    EXPECT_TRUE(image->isPlaying());
}

TEST_F(AnimatedImageFixture, ShuttleTurnsAtBothEnds)
{
    play("walk", AnimatedImage::MODE_SHUTTLE, 1, 2);
    // Offset 2 starts on 12. At 13 the direction flips back toward 10 and later flips forward
    // again, with no stop signal.
    EXPECT_EQ(run(8, 0.1f), (Frames{12, 13, 12, 11, 10, 11, 12, 13}));
    EXPECT_TRUE(listener.stops.empty());

    play("one", AnimatedImage::MODE_SHUTTLE, 1);
    // A one-frame sequence has nowhere to turn, so it keeps showing 15 and keeps playing.
    EXPECT_EQ(run(3, 0.1f), (Frames{15, 15, 15}));
    EXPECT_TRUE(image->isPlaying());
}

TEST_F(AnimatedImageFixture, OnceStopsOnTheLastFrameAndSignals)
{
    EXPECT_FALSE(image->isFinished());  // never started
    play("walk", AnimatedImage::MODE_ONCE, 1, 1);
    // The step after 13 would pass the end, so playback stops there and the image stays on 13.
    EXPECT_EQ(run(4, 0.1f), (Frames{11, 12, 13, 13}));
    EXPECT_FALSE(image->isPlaying());
    EXPECT_TRUE(image->isFinished());
    // The signal carries walk's index, 1.
    EXPECT_EQ(listener.stops, (std::vector<unsigned int>{1}));
    // Stopping clears the update request.
    EXPECT_FALSE(image->getOwnFlags() & Component::FLAG_NEEDS_UPDATE);

    // Backwards, once: stops on the first frame.
    play("idle", AnimatedImage::MODE_ONCE, -1, 3);
    EXPECT_TRUE(image->isPlaying());
    // The frame time 0.2 equals the step. The step past frame 0 stops there and signals idle's
    // index, 0.
    EXPECT_EQ(run(5, 0.2f), (Frames{3, 2, 1, 0, 0}));
    EXPECT_EQ(listener.stops, (std::vector<unsigned int>{1, 0}));
}

TEST_F(AnimatedImageFixture, StartResetAndStop)
{
    // Direction 0 holds the image still; start sets it to forward and asks for updates again.
    play("walk", AnimatedImage::MODE_LOOP, 0, 2);
    image->start();
    EXPECT_EQ(image->getDirection(), 1);
    EXPECT_TRUE(image->getOwnFlags() & Component::FLAG_NEEDS_UPDATE);
    image->reset();
    EXPECT_EQ(image->getFrame(), 0u);  // the data's first frame, not the sequence's
    EXPECT_EQ(image->getFrameTimer(), 0.0f);
    // reset counts as a stop: it finishes playback and fires the signal once.
    EXPECT_TRUE(image->isFinished());
    EXPECT_EQ(listener.stops.size(), 1u);
}

TEST_F(AnimatedImageFixture, SequenceWithoutFrameRateShowsItsSecondFrameAndStays)
{
    RefPtr<AnimationData> still = new AnimationData;
    for (int i = 0; i < 4; ++i)
        still->addFrame(new testsupport::TestSurface(2, 2));
    still->addSequence("still", 0, 4, 0.0f);  // infinite frame time
    RefPtr<AnimatedImage> fresh = new AnimatedImage;
    fresh->setAnimationData(still.get());
    fresh->start();
    // The first advance moves to frame 1. The infinite frame time that is then added keeps the
    // timer above zero for any later step.
    fresh->advance(0.1f);
    EXPECT_EQ(fresh->getFrame(), 1u);
    fresh->advance(1e6f);
    EXPECT_EQ(fresh->getFrame(), 1u);

    // After setSequence the whole (infinite) frame time lies ahead.
    data->addSequence("still", 4, 8, 0.0f);
    play("still", AnimatedImage::MODE_LOOP, 1);
    EXPECT_EQ(run(3, 0.5f), (Frames{4, 4, 4}));
}

TEST_F(AnimatedImageFixture, OffsetPastTheSequenceIsClampedToItsLastFrame)
{
    play("walk", AnimatedImage::MODE_ONCE, 1, 100);
    // Offset 100 is clamped to walk's last index, 3, which is frame 13.
    EXPECT_EQ(image->getFrame(), 13u);
    // Already on the last frame, the step past its frame time ends the once playback.
    EXPECT_EQ(run(1, 0.2f), (Frames{13}));
    EXPECT_TRUE(image->isFinished());

    // An index naming no sequence changes nothing.
    image->setSequence(99, 0);
    // walk, index 1, stays selected.
    EXPECT_EQ(image->getSequenceIndex(), 1u);
}

TEST_F(AnimatedImageFixture, FramesOutsideTheDataAreNeverDrawn)
{
    // The data has only frames 0..19, so frames 20..29 of this sequence have no surface.
    data->addSequence("beyond", 18, 30, 10.0f);
    play("beyond", AnimatedImage::MODE_LOOP, 1);
    testsupport::RecordingDrawContext dc;
    int drawn = 0;
    for (int i = 0; i < 12; ++i) {
        dc.clearOps();
        image->drawContent(&dc);
        // Frames past the data draw nothing rather than failing.
        drawn += static_cast<int>(dc.blits().size());
        run(1, 0.1f);
    }
    EXPECT_EQ(drawn, 3);  // frame 18 twice (the first step pays the first frame time), then 19
    // Looping continues through the frames that have no surface.
    EXPECT_TRUE(image->isPlaying());
}

TEST_F(AnimatedImageFixture, ZeroOrNegativeFrameTimesDoNotStall)
{
    data->addSequence("fast", 0, 4, INFINITY);  // frame time 0
    data->addSequence("back", 0, 4, -5.0f);     // frame time -0.2
    for (const char* name : {"fast", "back"}) {
        play(name, AnimatedImage::MODE_LOOP, 1);
        // With a frame time of 0 or below, adding it back never lifts the timer above zero. This
        // checks that each update still returns and keeps frames inside 0..3.
        const Frames shown = run(3, 0.1f);
        EXPECT_EQ(shown.size(), 3u) << name;
        for (uint32_t f : shown)
            EXPECT_LT(f, 4u) << name;
    }
}

TEST_F(AnimatedImageFixture, DrawsTheFrameShownOnlyWhenVisible)
{
    play("walk", AnimatedImage::MODE_LOOP, 1, 3);
    testsupport::RecordingDrawContext dc;
    image->drawContent(&dc);
    ASSERT_EQ(dc.blits().size(), 1u);
    // Offset 3 shows frame 13, drawn whole from the full 10 x 6 surface.
    EXPECT_EQ(dc.blits()[0].surface, data->getFrame(13));
    EXPECT_EQ(dc.blits()[0].source, (engine::Rect<int>(0, 0, 10, 6)));

    dc.clearOps();
    image->setVisible(false);
    image->drawContent(&dc);
    // An invisible image issues no blit.
    EXPECT_TRUE(dc.blits().empty());
}

TEST_F(AnimatedImageFixture, BoundsComeFromTheFirstFrameWhateverIsShown)
{
    image->setPosition(100.0f, 50.0f);
    play("walk", AnimatedImage::MODE_LOOP, 1, 2);
    // Choosing a sequence marks the bounds dirty.
    EXPECT_TRUE(image->getSubtreeFlags() & Component::FLAG_BOUNDS_DIRTY);
    image->updateBounds();
    // A 10 x 6 frame with its centre (5, 3) as pivot, placed at (100, 50), spans 95..105 by
    // 47..53. Frame 12 is shown, but the bounds come from the first frame.
    EXPECT_EQ(image->getBounds(), (engine::Rect<float>(95.0f, 47.0f, 105.0f, 53.0f)));
    EXPECT_FALSE(image->getSubtreeFlags() & Component::FLAG_BOUNDS_DIRTY);

    RefPtr<AnimatedImage> empty = new AnimatedImage;
    empty->setPosition(3.0f, 4.0f);
    empty->updateBounds();
    // Without data, the bounds are empty whatever the position.
    EXPECT_EQ(empty->getBounds(), (engine::Rect<float>()));
}

TEST_F(AnimatedImageFixture, UpdateRunsOnlyTheClock)
{
    RefPtr<engine::Container> root = new engine::Container;
    root->addChild(image.get());
    // Asks for deletion once finished; the test expects it not to happen here.
    image->setFlags(Component::FLAG_DELETE_WHEN_FINISHED);
    play("walk", AnimatedImage::MODE_ONCE, 1, 3);
    engine::UpdateContext context;
    context.timeStep = 0.2f;
    // The image starts on walk's last frame, so the 0.2 step finishes the once playback.
    root->update(&context);
    EXPECT_TRUE(image->isFinished());
    // Finished, but the base update (which would mark it for deletion) is not run.
    root->update(&context);
    // The child is still there after a second update, so no deletion took place.
    EXPECT_EQ(root->getChildCount(), 1);
}

TEST(AnimatedImageText, PlaybackWordsMapToModesAndDirections)
{
    EXPECT_EQ(AnimatedImage::modeFromText("once"), 0);
    EXPECT_EQ(AnimatedImage::modeFromText("shuttle"), 1);
    EXPECT_EQ(AnimatedImage::modeFromText("loop"), 2);
    // Words are matched case-sensitively, and an unknown word gives loop, 2.
    EXPECT_EQ(AnimatedImage::modeFromText("Once"), 2);
    EXPECT_EQ(AnimatedImage::directionFromText("reverse"), -1);
    EXPECT_EQ(AnimatedImage::directionFromText("stop"), 0);
    EXPECT_EQ(AnimatedImage::directionFromText("forward"), 1);
}
