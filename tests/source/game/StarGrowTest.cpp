// A growing star: it moves only in whole 1/60 s steps, swells past its target
// size, eases back and then flies to the meter from its place on screen; a
// kept star waits until it is released.
#include "source/game/StarGrow.h"

#include "engine/Container.h"
#include "tests/support/game/StandInHud.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Component;
using engine::Container;
using testsupport::StandInHud;

namespace {

// camera (coordinate root, scrolled) > container > star image
struct StarScene {
    RefPtr<Container> camera = new Container("camera");
    Container* holder = new Container("holder");
    Container* image = new Container("star");

    StarScene()
    {
        camera->setPosition(-800.0f, 0.0f);
        camera->setFlags(Component::FLAG_COORDINATE_ROOT);
        holder->setPosition(100.0f, 50.0f);
        image->setPosition(4.0f, 6.0f);
        image->setScale(StarGrow::kStartScale);
        camera->addChild(holder);
        holder->addChild(image);
    }
};

// Steps the star frame by frame (at most ten seconds); the number of frames
// until it went, or -1. maxRatio gets the largest size over the target.
int framesUntilGone(StarGrow& star, StandInHud& hud, float frame, float& maxRatio)
{
    maxRatio = 0.0f;
    for (int i = 1; i <= 600; ++i) {
        const bool gone = star.update(frame, &hud);
        maxRatio = std::max(maxRatio, star.getImage()->getScale().x / star.getTargetScale());
        if (gone)
            return i;
    }
    return -1;
}

} // namespace

TEST(StarGrow, MovesOnlyInWholeStepsOfASixtiethOfASecond)
{
    StarScene scene;
    StandInHud hud;
    StarGrow star(scene.image, false, 1.0f, 5.0f);
    EXPECT_FALSE(star.update(StarGrow::kStep * 0.6f, &hud));
    EXPECT_FLOAT_EQ(scene.image->getScale().x, 0.1f);
    // The rest of the step arrives: one step of 1.5 x speed x 1/60.
    EXPECT_FALSE(star.update(StarGrow::kStep * 0.6f, &hud));
    EXPECT_FLOAT_EQ(scene.image->getScale().x, 0.1f + 1.5f * 5.0f / 60.0f);
}

TEST(StarGrow, SwellsPastItsTargetEasesBackAndFliesToTheMeter)
{
    StarScene scene;
    StandInHud hud;
    StarGrow star(scene.image, false, 2.0f, 5.0f);
    float maxRatio = 0.0f;
    const int frames = framesUntilGone(star, hud, StarGrow::kStep, maxRatio);
    ASSERT_GT(frames, 0);
    EXPECT_GT(maxRatio, 1.45f);
    EXPECT_LT(maxRatio, 1.45f + 1.5f * 5.0f / 60.0f);
    EXPECT_TRUE(star.isShrinking());
    const float finalRatio = scene.image->getScale().x / 2.0f;
    EXPECT_GE(finalRatio, 1.0f);
    EXPECT_LT(finalRatio, 1.05f);
    ASSERT_EQ(hud.starsAdded.size(), 1u);
    EXPECT_FLOAT_EQ(hud.starsAdded[0].startScale, 2.0f);
    // From the image's place below the coordinate root.
    EXPECT_FLOAT_EQ(hud.starsAdded[0].start.x, 104.0f);
    EXPECT_FLOAT_EQ(hud.starsAdded[0].start.y, 56.0f);
    EXPECT_TRUE(scene.image->getOwnFlags() & Component::FLAG_DELETE_PENDING);

    // Long frames run several steps each and reach the same end.
    StarScene other;
    StandInHud otherHud;
    StarGrow fast(other.image, false, 2.0f, 5.0f);
    const int longFrames = framesUntilGone(fast, otherHud, StarGrow::kStep * 4.0f, maxRatio);
    EXPECT_NEAR(longFrames, (frames + 3) / 4, 1);
    EXPECT_EQ(otherHud.starsAdded.size(), 1u);
}

TEST(StarGrow, AKeptStarWaitsAtItsSizeUntilReleased)
{
    StarScene scene;
    StandInHud hud;
    StarGrow star(scene.image, true, 1.0f, 5.0f);
    for (int i = 0; i < 600; ++i)
        ASSERT_FALSE(star.update(StarGrow::kStep, &hud));
    const float held = scene.image->getScale().x;
    EXPECT_GE(held, 1.0f);
    EXPECT_LE(held, 1.05f);
    EXPECT_FALSE(star.update(StarGrow::kStep, &hud));
    EXPECT_FLOAT_EQ(scene.image->getScale().x, held);
    EXPECT_TRUE(hud.starsAdded.empty());

    star.release();
    EXPECT_TRUE(star.update(StarGrow::kStep, &hud));
    EXPECT_EQ(hud.starsAdded.size(), 1u);
}

TEST(StarGrow, WithoutAHudOrWithABadTargetTheStarStillEnds)
{
    StarScene scene;
    StarGrow star(scene.image, false, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(star.getTargetScale(), 1.0f);
    bool gone = false;
    for (int i = 0; i < 600 && !gone; ++i)
        gone = star.update(StarGrow::kStep, nullptr);
    EXPECT_TRUE(gone);
}
