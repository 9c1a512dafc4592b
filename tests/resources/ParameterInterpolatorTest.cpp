// Parameter interpolators writing into real components, driven by time drivers
// to their end states.

#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "resources/PositionInterpolator.h"
#include "resources/RotationInterpolator.h"
#include "resources/TimeDriver.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Component;
using engine::Vector2;

namespace {

using Key = InterpolatorKey<Vector2<float>>;

struct Fixture : ::testing::Test {
    void SetUp() override
    {
        root = new engine::Container;
        image = new engine::Image(new testsupport::TestSurface(4, 4, "dot"));
        root->addChild(image);
        root->updateBounds();
        slide = new PositionInterpolator;
        slide->addKey(Key(0.0f, {0.0f, 0.0f}));
        slide->addKey(Key(1.0f, {100.0f, 50.0f}));
    }

    RefPtr<engine::Container> root;
    engine::Image* image = nullptr;
    RefPtr<PositionInterpolator> slide;
};

} // namespace

TEST_F(Fixture, PositionInterpolatorMovesTheComponentAndDirtiesItsBounds)
{
    ParameterModifier* modifier = slide.get();
    modifier->apply(0.25f, image);
    EXPECT_EQ(image->getPosition(), (Vector2<float>(25.0f, 12.5f)));
    EXPECT_TRUE(image->getSubtreeFlags() & Component::FLAG_BOUNDS_DIRTY);
    modifier->apply(-3.0f, image);
    EXPECT_EQ(image->getPosition(), (Vector2<float>(0.0f, 0.0f)));
    modifier->apply(9.0f, image);
    EXPECT_EQ(image->getPosition(), (Vector2<float>(100.0f, 50.0f)));
    modifier->apply(0.5f, nullptr);  // no target: nothing to write
}

TEST_F(Fixture, EasedKeysShapeTheWrittenValues)
{
    RefPtr<RotationInterpolator> turn = new RotationInterpolator;
    // Leaves the first key at rest and accelerates over the whole segment.
    turn->addKey(InterpolatorKey<float>(0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f));
    turn->addKey(InterpolatorKey<float>(2.0f, 4.0f));
    std::vector<float> angles;
    for (float t : {0.0f, 1.0f, 2.0f}) {
        turn->apply(t, image);
        angles.push_back(image->getRotation());
    }
    EXPECT_NEAR(angles[0], 0.0f, 1e-6f);
    EXPECT_NEAR(angles[1], 1.0f, 1e-5f);  // x^2 at half way: a quarter of 4
    EXPECT_NEAR(angles[2], 4.0f, 1e-6f);
    // Writing a rotation leaves the bounds alone.
    EXPECT_FALSE(image->getSubtreeFlags() & Component::FLAG_BOUNDS_DIRTY);
}

TEST_F(Fixture, TimeDriverModesEndWhereTheirModeSays)
{
    struct Case {
        int mode;
        int steps;
        float x;          // expected position x after the steps
        int direction;    // and the driver's direction
    };
    // Duration 1, steps of 0.3: after 4 steps the clock has run 1.2.
    const std::vector<Case> cases = {
        {TimeDriver::STOP, 4, 100.0f, 0},
        {TimeDriver::PING_PONG, 4, 80.0f, -1},
        {TimeDriver::LOOP, 4, 20.0f, 1},
        {TimeDriver::PING_PONG, 8, 40.0f, 1},  // 2.4: back at 0 after 2.0, then 0.4
    };
    for (const Case& c : cases) {
        TimeDriver driver;
        driver.setDuration(1.0f);
        driver.mode = c.mode;
        driver.direction = 1;
        for (int i = 0; i < c.steps; ++i) {
            driver.update(0.3f);
            slide->apply(driver.time * driver.inverseDuration, image);
        }
        EXPECT_NEAR(image->getPosition().x, c.x, 1e-3f) << "mode " << c.mode << " steps " << c.steps;
        EXPECT_EQ(driver.direction, c.direction) << "mode " << c.mode;
    }
}

TEST_F(Fixture, StoppedDriverLeavesTheComponentWhereItIs)
{
    TimeDriver driver;
    driver.setDuration(2.0f);
    driver.mode = TimeDriver::STOP;
    driver.direction = -1;
    driver.time = 2.0f;
    while (driver.direction != 0) {
        driver.update(0.5f);
        slide->apply(driver.time * driver.inverseDuration, image);
    }
    EXPECT_EQ(image->getPosition(), (Vector2<float>(0.0f, 0.0f)));
    driver.update(1.0f);
    EXPECT_EQ(driver.time, 0.0f);
}
