// AnimImage: numbered frames from loose files and archives, the frame clock
// with its loop, stop and range, and the frame setters.

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/UpdateContext.h"
#include "resources/AnimImage.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"
#include "tools/safpack/ArchiveBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Component;

namespace {

// Exercises AnimImage, which loads numbered image files as child frames and moves a floating-point
// frame position by speed times each update's time step. The fixture points the engine at an empty
// temporary folder and writes one-byte frame files, with sizes given through the test engine. It
// drives updates through step and reads back, through frameName, which file a child frame came
// from. Tests build a player with player or loadFrames, set speed, looping, frame and range, then
// step and check the selected child, the position and whether it still plays.
class AnimImageFixture : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // Relative frame names resolve inside this test's own folder, so each test starts with no
        // files.
        engine().setBaseDirectory(folder.path());
        // Lookups see loose files only; the archive test turns this off before it mounts its
        // archive.
        engine().setFilesOnly(true);
    }

    // Loose files with the given names (their bytes do not matter to the
    // test engine's surfaces, which take their size from setImageSize).
    void files(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            folder.write(name, "x");
    }

    // A player over n frames f0.png .. f<n-1>.png, each 16 x 8.
    RefPtr<AnimImage> player(int n)
    {
        for (int i = 0; i < n; ++i) {
            const std::string name = "f" + std::to_string(i) + ".png";
            files({name});
            // The test engine takes surface sizes from this call, so every frame is 16 x 8
            // whatever its bytes.
            engine().setImageSize(name, 16, 8);
        }
        RefPtr<AnimImage> anim = new AnimImage;
        // loadFrames returns the frame count, so n shows that f0 up to f<n-1> were all found.
        EXPECT_EQ(anim->loadFrames("f", ".png", 0), n);
        return anim;
    }

    static void step(AnimImage* anim, float dt)
    {
        engine::UpdateContext context;
        context.timeStep = dt;
        anim->update(&context);
    }

    static std::string frameName(AnimImage* anim, int index)
    {
        auto* image = dynamic_cast<engine::Image*>(anim->getChild(index));
        // Gives an empty name when the child is missing, is not an Image or has no surface, so a
        // wrong frame fails as a name mismatch.
        return image && image->getSurface() ? image->getSurface()->getName() : std::string();
    }

    testsupport::TempDir folder;
};

} // namespace

TEST_F(AnimImageFixture, NewPlayerHasItsDefaults)
{
    RefPtr<AnimImage> anim = new AnimImage;
    EXPECT_EQ(anim->getClassName(), "AnimImage");
    EXPECT_FLOAT_EQ(anim->getSpeed(), 10.0f);
    EXPECT_EQ(anim->getCurrentFrame(), 0);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->isLooping());
    // -1 means no child is shown, since no frames are loaded.
    EXPECT_EQ(anim->getSelectedIndex(), -1);
    EXPECT_EQ(anim->getFrameCount(), 0);
}

TEST_F(AnimImageFixture, FramesStopAtTheFirstGapAndTakePngWithoutAJpg)
{
    files({"a3.png", "a4.png", "a6.png", "a5.jpg"});
    engine().setImageSize("a3.png", 20, 10);
    RefPtr<AnimImage> anim = new AnimImage;
    // No extension is given and a3 exists as .png only, so .png is used. a5.png is missing, so
    // loading stops after a3 and a4 even though a6.png exists.
    ASSERT_EQ(anim->loadFrames("a", nullptr, 3), 2);
    EXPECT_EQ(frameName(anim.get(), 0), "a3.png");
    EXPECT_EQ(frameName(anim.get(), 1), "a4.png");
    // Rewound: frame 0 shown, its box taken, the whole range in play.
    EXPECT_EQ(anim->getSelectedIndex(), 0);
    // The bounds take the 20 x 10 size of the first frame.
    EXPECT_EQ(anim->getBounds(), (engine::Rect<float>(0.0f, 0.0f, 20.0f, 10.0f)));
    EXPECT_EQ(anim->getFirstFrame(), 0);
    EXPECT_EQ(anim->getLastFrame(), 1);
    const uint32_t flags = Component::FLAG_VISIBLE | Component::FLAG_NEEDS_UPDATE;
    // Masked so that other flags on the player do not affect the check.
    EXPECT_EQ(anim->getOwnFlags() & flags, flags);
}

TEST_F(AnimImageFixture, JpgFramesAreTakenWhenTheFirstExistsAsJpg)
{
    files({"b0.jpg", "b1.jpg", "b1.png", "b2.png"});
    RefPtr<AnimImage> anim = new AnimImage;
    // b0 exists as .jpg, so .jpg is used throughout. b1.jpg is taken over b1.png, and b2 exists
    // only as .png, which ends the run at 2.
    ASSERT_EQ(anim->loadFrames("b", nullptr, 0), 2);
    EXPECT_EQ(frameName(anim.get(), 1), "b1.jpg");

    RefPtr<AnimImage> given = new AnimImage;
    // With .png given and a start of 1, the frames are b1.png and b2.png.
    EXPECT_EQ(given->loadFrames("b", ".png", 1), 2);
    // The return is the total frame count, not the number added.
    EXPECT_EQ(given->loadFrames("nothing", ".png", 0), 2);  // adds none
}

TEST_F(AnimImageFixture, FramesAreFoundInAMountedArchive)
{
    safpack::ArchiveBuilder builder;
    for (const char* name : {"anim/c0.png", "anim/c1.png", "anim/c2.png"})
        ASSERT_TRUE(builder.addData(name, "x"));
    ASSERT_TRUE(builder.writeFile(folder.file("frames.saf")));
    engine().setFilesOnly(false);
    ASSERT_TRUE(engine().addArchive(folder.file("frames.saf")));

    RefPtr<AnimImage> anim = new AnimImage;
    // The prefix includes the directory inside the archive, matching the stored names anim/c0.png
    // to anim/c2.png.
    EXPECT_EQ(anim->loadFrames("anim/c", nullptr, 0), 3);
}

TEST_F(AnimImageFixture, LoopingWrapsPastTheLastFrame)
{
    RefPtr<AnimImage> anim = player(5);
    anim->setFrame(4);
    anim->play();
    // Position 4 + 10 x 0.09 = 4.9 stays in frame 4.
    step(anim.get(), 0.09f);  // 4.9
    EXPECT_EQ(anim->getCurrentFrame(), 4);
    // 6.9 is past the range 0..4, so the range length 5 is taken off once, leaving frame 1
    // selected.
    step(anim.get(), 0.2f);  // 6.9 wraps to 1.9
    EXPECT_NEAR(anim->getPosition(), 1.9f, 1e-4f);
    EXPECT_EQ(anim->getCurrentFrame(), 1);
    EXPECT_EQ(anim->getSelectedIndex(), 1);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimImageFixture, WithoutLoopingItStopsOnTheLastFrame)
{
    RefPtr<AnimImage> anim = player(5);
    anim->setLooping(false);
    anim->setFrame(4);
    anim->play();
    // 4 + 10 x 0.29 = 6.9 overshoots the last frame. Without looping the player stops and holds
    // frame 4 instead of wrapping.
    step(anim.get(), 0.29f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->getCurrentFrame(), 4);
    EXPECT_EQ(anim->getSelectedIndex(), 4);
    step(anim.get(), 1.0f);  // stopped: nothing moves
    EXPECT_EQ(anim->getCurrentFrame(), 4);
}

TEST_F(AnimImageFixture, StepsFollowTheSpeedInsideARange)
{
    RefPtr<AnimImage> anim = player(8);
    // setRange returns the range's last frame. The range is frames 2..5, a length of 4.
    EXPECT_EQ(anim->setRange(2, 5), 5);
    anim->setFrame(2);
    anim->setSpeed(4.0f);
    anim->play();
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        // Speed 4 times 0.25 is one frame per step: 3, 4, 5, and then 6 wraps by 4 to 2.
        step(anim.get(), 0.25f);
        shown.push_back(anim->getSelectedIndex());
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 4, 5, 2, 3, 4}));

    // A position before the range is moved into it by whole ranges.
    anim->setFrame(1);
    step(anim.get(), 0.0f);
    // Frame 1 lies before the range start 2; adding the length 4 gives 5, and a zero step is
    // enough to apply it.
    EXPECT_EQ(anim->getSelectedIndex(), 5);
}

TEST_F(AnimImageFixture, NegativeSpeedLoopsBackwards)
{
    RefPtr<AnimImage> anim = player(5);
    anim->setSpeed(-10.0f);
    anim->play();
    // Moving backwards, the wrap adds the range length instead of taking it off, and the integer
    // part, 3, is shown.
    step(anim.get(), 0.15f);  // -1.5 wraps to 3.5
    EXPECT_EQ(anim->getSelectedIndex(), 3);
    // 3.5 - 3.0 = 0.5 stays in frame 0 without a wrap.
    step(anim.get(), 0.3f);  // 0.5
    EXPECT_EQ(anim->getSelectedIndex(), 0);

    anim->setLooping(false);
    // 0.5 - 2.0 falls below the first frame; without looping the player stops on frame 0.
    step(anim.get(), 0.2f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->getSelectedIndex(), 0);
}

TEST_F(AnimImageFixture, SetFrameAndRangeStayInsideTheFrames)
{
    RefPtr<AnimImage> anim = player(5);
    struct Case {
        int given;
        int frame;
    };
    // Any index outside 0..4, whether negative or too large, becomes the last frame, 4.
    for (const Case& c : {Case{-1, 4}, Case{9, 4}, Case{5, 4}, Case{2, 2}, Case{0, 0}}) {
        anim->setFrame(c.given);
        EXPECT_EQ(anim->getCurrentFrame(), c.frame) << c.given;
    }
    // Both ends are clamped into 0..4, and the last frame, 4, is returned.
    EXPECT_EQ(anim->setRange(-3, 12), 4);
    EXPECT_EQ(anim->getFirstFrame(), 0);
    EXPECT_EQ(anim->getLastFrame(), 4);
    EXPECT_EQ(anim->resetRange(), 4);
}

TEST_F(AnimImageFixture, ReversedRangeIsPutInOrderSoTheLoopEnds)
{
    RefPtr<AnimImage> anim = player(6);
    // The ends are swapped to 1..4, which gives the range a positive length of 4, and the last
    // frame, 4, is returned.
    EXPECT_EQ(anim->setRange(4, 1), 4);
    EXPECT_EQ(anim->getFirstFrame(), 1);
    anim->setFrame(4);
    anim->play();
    // Position 4 + 10 x 0.1 = 5 is past 4, and 5 - 4 = 1.
    step(anim.get(), 0.1f);  // 5 wraps to 1
    EXPECT_EQ(anim->getSelectedIndex(), 1);

    // Runaway positions come back at once.
    anim->setSpeed(1e30f);
    // A position near 1e30 must come back into 1..4 in this one update; only the range is checked,
    // not the exact frame.
    step(anim.get(), 1.0f);
    EXPECT_GE(anim->getSelectedIndex(), 1);
    EXPECT_LE(anim->getSelectedIndex(), 4);
    anim->setSpeed(INFINITY);
    step(anim.get(), 1.0f);
    // An infinite position is expected to land on the range start, frame 1.
    EXPECT_EQ(anim->getSelectedIndex(), 1);
}

TEST_F(AnimImageFixture, PivotReachesEveryFrame)
{
    RefPtr<AnimImage> anim = player(3);
    anim->setPivot(engine::PIVOT_CENTER);
    for (int i = 0; i < 3; ++i) {
        auto* frame = dynamic_cast<engine::Image*>(anim->getChild(i));
        ASSERT_NE(frame, nullptr);
        // The centre of a 16 x 8 frame is (8, 4), so the bounds of every frame, shown or not, run
        // from -8 to 8 and from -4 to 4.
        EXPECT_EQ(*frame->getSurface()->getPivot(), (engine::Vector2<float>(8.0f, 4.0f)));
        EXPECT_EQ(frame->getBounds(), (engine::Rect<float>(-8.0f, -4.0f, 8.0f, 4.0f)));
    }
}

TEST_F(AnimImageFixture, EmptyPlayerNeitherShowsNorMoves)
{
    RefPtr<AnimImage> anim = new AnimImage;
    EXPECT_EQ(anim->loadFrames("missing", nullptr, 0), 0);
    anim->play();
    step(anim.get(), 1.0f);
    // With no frames, play and update leave nothing selected.
    EXPECT_EQ(anim->getSelectedIndex(), -1);
    EXPECT_EQ(anim->getCurrentFrame(), 0);
    anim->setFrame(3);
    // setFrame clamps to the last frame, count - 1, which is -1 when there are no frames.
    EXPECT_EQ(anim->getCurrentFrame(), -1);
}
