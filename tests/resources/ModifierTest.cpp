// Wave, scale and rotate modifiers driving a real image inside a container.

#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"
#include "resources/EffectMath.h"
#include "resources/RotateModifier.h"
#include "resources/ScaleModifier.h"
#include "resources/WaveModifier.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Component;
using engine::Container;
using engine::Image;

namespace {

using effects::kPi;

// An image in a container; every step is one container update.
class ModifierFixture : public ::testing::Test {
protected:
    // The image sits at (50, 40) inside the container, so each step's container update reaches the
    // image's modifiers. The 8 by 8 surface gives the bounds a known width.
    void SetUp() override
    {
        root = new Container;
        image = new Image(new testsupport::TestSurface(8, 8, "dot"));
        root->addChild(image);
        image->setPosition(50.0f, 40.0f);
    }

    // Each step uses a new context with only the time step set.
    void step(float dt)
    {
        engine::UpdateContext context;
        context.timeStep = dt;
        root->update(&context);
    }

    RefPtr<Container> root;
    Image* image = nullptr;
};

} // namespace

TEST_F(ModifierFixture, WaveMovesByTheChangeOfItsOffset)
{
    // Here x has period 2 and amplitude 10, and y has no amplitude. The x offset is 10 sin(2π t /
    // 2), which is 10 at 0.5, 0 at 1 and −10 at 1.5. Each update adds only the change in offset,
    // so after the move to 100 the fall from 0 to −10 gives 90.
    image->addModifier(new WaveModifier(2.0f, 1.0f, 10.0f, 0.0f, 0.0f));
    step(0.5f);
    EXPECT_NEAR(image->getPosition().x, 60.0f, 1e-4f);
    EXPECT_NEAR(image->getPosition().y, 40.0f, 1e-4f);
    step(0.5f);
    EXPECT_NEAR(image->getPosition().x, 50.0f, 1e-4f);

    // Something else moves the image: the wave adds to it.
    image->setPosition(100.0f, 40.0f);
    step(0.5f);
    EXPECT_NEAR(image->getPosition().x, 90.0f, 1e-4f);
}

TEST_F(ModifierFixture, WaveSwaysBothAxesFromItsStartTime)
{
    // A quarter period in: the first update (of no time) already applies the crest.
    image->addModifier(new WaveModifier(4.0f, 8.0f, 10.0f, 6.0f, 1.0f));
    step(0.0f);
    // The start time of 1 is a quarter of x's period 4, so x gets 10 sin(π/2), which is 10, and y
    // with period 8 gets 6 sin(π/4).
    EXPECT_NEAR(image->getPosition().x, 60.0f, 1e-4f);
    EXPECT_NEAR(image->getPosition().y, 40.0f + 6.0f * std::sin(kPi / 4.0f), 1e-4f);
    EXPECT_TRUE(image->getSubtreeFlags() & Component::FLAG_BOUNDS_DIRTY);
}

TEST(WaveModifier, PeriodsOfZeroOrLessCountAsOne)
{
    struct Case {
        float given;
        float used;
    };
    // Zero, negative and NaN periods all become 1, both in the constructors and in the setters,
    // while a positive period such as 0.25 is kept.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-3.0f, 1.0f}, Case{NAN, 1.0f}, Case{0.25f, 0.25f}}) {
        RefPtr<WaveModifier> wave = new WaveModifier(c.given, c.given, 1.0f, 1.0f, 0.0f);
        EXPECT_EQ(wave->getPeriodX(), c.used) << c.given;
        EXPECT_EQ(wave->getPeriodY(), c.used) << c.given;
        wave->setX(c.given, 2.0f);
        wave->setY(c.given, 2.0f);
        EXPECT_EQ(wave->getPeriodX(), c.used) << c.given;
        EXPECT_EQ(wave->getPeriodY(), c.used) << c.given;
        RefPtr<ScaleModifier> scale = new ScaleModifier(c.given, 1.0f, 2.0f, c.given, 1.0f, 2.0f, 0.0f);
        EXPECT_EQ(scale->getPeriodX(), c.used) << c.given;
        scale->setY(c.given, 1.0f, 2.0f);
        EXPECT_EQ(scale->getPeriodY(), c.used) << c.given;
    }
}

TEST_F(ModifierFixture, WaveWithAZeroPeriodStillMovesTheImage)
{
    // The zero period counts as 1, so a quarter second is the crest and x moves by the full
    // amplitude of 10.
    image->addModifier(new WaveModifier(0.0f, 0.0f, 10.0f, 0.0f, 0.0f));
    step(0.25f);
    EXPECT_NEAR(image->getPosition().x, 60.0f, 1e-4f);
}

TEST_F(ModifierFixture, ScalePulsesBetweenItsBounds)
{
    // The scale is the midpoint of its bounds plus half their range times sin(2π t / period), so
    // at 0 it is 1.5 and 0.75. At 1, a quarter of x's period 4, x peaks at 2, while y is half way
    // through its period 2 and back at 0.75. At 3, x is at its minimum of 1.
    image->addModifier(new ScaleModifier(4.0f, 1.0f, 2.0f, 2.0f, 0.5f, 1.0f, 0.0f));
    step(0.0f);
    EXPECT_NEAR(image->getScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(image->getScale().y, 0.75f, 1e-5f);
    step(1.0f);
    EXPECT_NEAR(image->getScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(image->getScale().y, 0.75f, 1e-5f);
    step(2.0f);
    EXPECT_NEAR(image->getScale().x, 1.0f, 1e-5f);

    // The scale reaches the image's bounds.
    root->updateBounds();
    // The x scale is back at 1, so the 8-pixel-wide image gives bounds 8 wide.
    EXPECT_NEAR(image->getBounds().right - image->getBounds().left, 8.0f, 1e-4f);
}

TEST_F(ModifierFixture, RotationSpinsWithinOneTurnOfItsStartAngle)
{
    image->addModifier(new RotateModifier(0.5f, 90.0f, 0.0f));
    // The bounds are updated first so the dirty flag starts clear, and the check after the step
    // shows that rotation does not set it.
    root->updateBounds();
    // The spin is half a turn a second from 90 degrees. After 1 second the angle is π/2 + π, and
    // after 2 a whole turn brings it back to π/2. After 12.25 seconds it has made 6.125 turns, and
    // only the 0.125 turn, π/4, counts.
    step(1.0f);
    EXPECT_NEAR(image->getRotation(), kPi / 2.0f + kPi, 1e-5f);
    EXPECT_FALSE(image->getSubtreeFlags() & Component::FLAG_BOUNDS_DIRTY);
    step(1.0f);
    EXPECT_NEAR(image->getRotation(), kPi / 2.0f, 1e-5f);
    step(10.25f);
    EXPECT_NEAR(image->getRotation(), kPi / 2.0f + kPi / 4.0f, 1e-4f);
}

TEST_F(ModifierFixture, NegativeTurnsSpinTheOtherWay)
{
    image->addModifier(new RotateModifier(-0.25f, 0.0f, 0.0f));
    // A quarter turn back each second gives −π/2 after 1 second.
    step(1.0f);
    EXPECT_NEAR(image->getRotation(), -kPi / 2.0f, 1e-5f);
    step(3.5f);  // 1.125 turns back: only the fraction counts
    EXPECT_NEAR(image->getRotation(), -kPi / 4.0f, 1e-5f);
}

TEST_F(ModifierFixture, ModifiersCombineOnOneImage)
{
    image->addModifier(new WaveModifier(2.0f, 2.0f, 0.0f, 4.0f, 0.0f));
    // Equal bounds of 3 keep the scale at 3 at any time. One turn a second for 0.5 second adds π
    // to the 45-degree start.
    image->addModifier(new ScaleModifier(1.0f, 3.0f, 3.0f, 1.0f, 3.0f, 3.0f, 0.0f));
    image->addModifier(new RotateModifier(1.0f, 45.0f, 0.0f));
    step(0.5f);
    EXPECT_NEAR(image->getPosition().y, 44.0f, 1e-4f);  // a quarter period: the crest
    EXPECT_FLOAT_EQ(image->getScale().x, 3.0f);
    EXPECT_NEAR(image->getRotation(), kPi + kPi / 4.0f, 1e-5f);
    EXPECT_EQ(image->getModifiers().size(), 3u);
}
