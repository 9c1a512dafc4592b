// Key interpolators, their ease curves and time drivers.

#include "resources/EaseCurve.h"
#include "resources/KeyInterpolator.h"
#include "resources/TimeDriver.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Vec = engine::Vector2<float>;

// Builds one segment from value 0 at time 0 to value 10 at time 1. The first key's outgoing ease
// and speed and the second key's incoming ones come from the arguments, so a speed of 0 with an
// ease time of 1 makes that end start or stop at rest across the whole segment.
KeyInterpolator<float> twoKeys(float outSpeed = 1.0f, float outEase = 0.0f, float inSpeed = 1.0f,
                               float inEase = 0.0f)
{
    KeyInterpolator<float> k;
    k.addKey(InterpolatorKey<float>(0.0f, 0.0f, 0.0f, 1.0f, outEase, outSpeed));
    k.addKey(InterpolatorKey<float>(1.0f, 10.0f, inEase, inSpeed, 0.0f, 1.0f));
    return k;
}

} // namespace

TEST(KeyInterpolator, ValuesAtTimes)
{
    struct Case {
        const char* name;
        float outSpeed, outEase, inSpeed, inEase;
        float time, value;
    };
    // With outSpeed 0 and outEase 1 the value follows x squared, so 0.25 gives 0.0625 of 10, which
    // is 0.625. Ease out mirrors it as 1 minus (1 − x) squared, so 0.75 gives 0.9375 of 10. Times
    // outside the keys clamp to the nearer key's value.
    const Case cases[] = {
        {"linear middle", 1, 0, 1, 0, 0.5f, 5.0f},
        {"linear quarter", 1, 0, 1, 0, 0.25f, 2.5f},
        {"before the first key", 1, 0, 1, 0, -1.0f, 0.0f},
        {"at the first key", 1, 0, 1, 0, 0.0f, 0.0f},
        {"at the last key", 1, 0, 1, 0, 1.0f, 10.0f},
        {"after the last key", 1, 0, 1, 0, 7.0f, 10.0f},
        {"ease in, middle", 0, 1, 1, 0, 0.5f, 2.5f},
        {"ease in, quarter (x squared)", 0, 1, 1, 0, 0.25f, 0.625f},
        {"ease in, end", 0, 1, 1, 0, 1.0f, 10.0f},
        {"ease out, middle (mirror of ease in)", 1, 0, 0, 1, 0.5f, 7.5f},
        {"ease out, three quarters", 1, 0, 0, 1, 0.75f, 9.375f},
        {"ease both ways, middle", 0, 0.5f, 0, 0.5f, 0.5f, 5.0f},
    };
    for (const Case& c : cases) {
        KeyInterpolator<float> k = twoKeys(c.outSpeed, c.outEase, c.inSpeed, c.inEase);
        EXPECT_NEAR(k.valueAt(c.time), c.value, 1e-5f) << c.name;
    }
}

TEST(KeyInterpolator, VectorKindUsesOneCurveForBothComponents)
{
    KeyInterpolator<Vec> k;
    // The out ease of 2 spans the whole segment from 0 to 2, so at time 1 the fraction is 0.5
    // squared, 0.25. That gives x as 0.25 of 8, which is 2, and y as 100 + 0.25 × (60 − 100),
    // which is 90.
    k.addKey(InterpolatorKey<Vec>(0.0f, Vec(0, 100), 0, 1, 2.0f, 0.0f));
    k.addKey(InterpolatorKey<Vec>(2.0f, Vec(8, 60)));
    const Vec v = k.valueAt(1.0f); // ease in: a quarter of the way
    EXPECT_NEAR(v.x, 2.0f, 1e-5f);
    EXPECT_NEAR(v.y, 90.0f, 1e-4f);
    EXPECT_EQ(k.valueAt(5.0f), Vec(8, 60));
}

TEST(KeyInterpolator, WalkingInAnyOrderGivesTheSameValuesAsAFreshSearch)
{
    const std::vector<InterpolatorKey<float>> keys = {
        {0.0f, 0.0f, 0, 1, 0.5f, 0.0f}, {1.0f, 4.0f, 0.2f, 2.0f, 0, 1}, {1.5f, -3.0f},
        {4.0f, 8.0f, 1.0f, 0.0f, 0.5f, 0.5f}, {5.0f, 1.0f},
    };
    KeyInterpolator<float> walker;
    for (const auto& key : keys)
        walker.addKey(key);
    // The times jump forward and backward, before the first key, past the last key and onto exact
    // key times. This exercises, in each direction, whatever position the walker keeps from one
    // call to the next, while each fresh interpolator answers only its first query.
    const float times[] = {0.2f, 4.5f, 0.7f, 1.2f, 1.3f, 3.0f, -2.0f, 4.9f, 1.0f, 9.0f, 1.5f, 0.0f, 2.5f};
    for (float t : times) {
        KeyInterpolator<float> fresh;
        for (const auto& key : keys)
            fresh.addKey(key);
        EXPECT_FLOAT_EQ(walker.valueAt(t), fresh.valueAt(t)) << "time " << t;
    }
}

TEST(KeyInterpolator, KeyChangedInPlaceAfterUseIsPickedUp)
{
    KeyInterpolator<float> k = twoKeys();
    EXPECT_NEAR(k.valueAt(0.5f), 5.0f, 1e-5f);
    KeyInterpolator<float>::KeyData* first = k.firstKey();
    ASSERT_NE(first, nullptr);
    // Changing the first key to ease in through its pointer must change the next evaluation, so
    // half way now gives 0.25 of 10.
    first->outSpeed = 0.0f;
    first->outEaseTime = 1.0f;
    EXPECT_NEAR(k.valueAt(0.5f), 2.5f, 1e-5f);
    // The ease stays in place, so the half-way value is 0.25 of the new 20, which is 5.
    k.lastKey()->value = 20.0f;
    EXPECT_NEAR(k.valueAt(0.5f), 5.0f, 1e-5f);
}

TEST(KeyInterpolator, KeyAddedInsideTheCurrentSegmentSplitsIt)
{
    KeyInterpolator<float> k = twoKeys();
    EXPECT_NEAR(k.valueAt(0.75f), 7.5f, 1e-5f);
    // The new key at 0.5 with value 0 splits the segment. Time 0.75 is half way from 0 to 10 on
    // the second part, and 0.25 lies between two keys of value 0.
    k.addKey(InterpolatorKey<float>(0.5f, 0.0f));
    EXPECT_NEAR(k.valueAt(0.75f), 5.0f, 1e-5f);
    EXPECT_NEAR(k.valueAt(0.25f), 0.0f, 1e-5f);
}

TEST(KeyInterpolator, SecondKeyAtTheSameTimeKeepsTheFirst)
{
    KeyInterpolator<float> k = twoKeys();
    k.addKey(InterpolatorKey<float>(1.0f, 99.0f));
    EXPECT_EQ(k.getKeyCount(), 2u);
    EXPECT_FLOAT_EQ(k.valueAt(1.0f), 10.0f);
}

TEST(KeyInterpolator, EmptyInterpolatorGivesZeroInsteadOfReadingPastItsEnd)
{
    KeyInterpolator<float> f;
    EXPECT_EQ(f.valueAt(3.0f), 0.0f);
    EXPECT_EQ(f.startTime(), 0.0f);
    EXPECT_EQ(f.endTime(), 0.0f);
    KeyInterpolator<Vec> v;
    EXPECT_EQ(v.valueAt(-1.0f), Vec());

    KeyInterpolator<float> k = twoKeys();
    k.addKey(InterpolatorKey<float>(-2.0f, 1.0f));
    EXPECT_EQ(k.startTime(), -2.0f);
    EXPECT_EQ(k.endTime(), 1.0f);
    // Evaluating before clear leaves in place whatever the interpolator keeps from a query. Clear
    // must reset that too, so the following calls report an empty interpolator.
    k.valueAt(0.5f);
    k.clear();
    EXPECT_EQ(k.valueAt(0.5f), 0.0f);
    EXPECT_EQ(k.startTime(), 0.0f);
    EXPECT_EQ(k.endTime(), 0.0f);
    EXPECT_EQ(k.firstKey(), nullptr);
}

TEST(KeyInterpolator, KeyTimeThatIsNotANumberIsIgnored)
{
    KeyInterpolator<float> k = twoKeys();
    k.addKey(InterpolatorKey<float>(std::numeric_limits<float>::quiet_NaN(), 3.0f));
    k.addKey(InterpolatorKey<float>(std::numeric_limits<float>::infinity(), 3.0f));
    EXPECT_EQ(k.getKeyCount(), 2u);
    EXPECT_NEAR(k.valueAt(0.5f), 5.0f, 1e-5f);
}

TEST(KeyInterpolator, CopiesEvaluateOnTheirOwn)
{
    KeyInterpolator<float> a = twoKeys();
    a.addKey(InterpolatorKey<float>(2.0f, 0.0f));
    // The source is queried before it is copied, and clearing it afterwards must not touch the
    // copy. The keys are 0→0, 1→10 and 2→0, so 1.5 is half way down from 10, giving 5, and 1.75 is
    // a quarter of 10, giving 2.5.
    a.valueAt(1.5f);
    KeyInterpolator<float> b = a;
    a.clear();
    EXPECT_NEAR(b.valueAt(1.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(b.valueAt(0.5f), 5.0f, 1e-5f);
    KeyInterpolator<float> c;
    c = b;
    b.clear();
    EXPECT_NEAR(c.valueAt(1.75f), 2.5f, 1e-5f);
}

TEST(EaseCurve, CoversTheWholeDistanceAndJoinsItsPieces)
{
    struct Case {
        float start, end, t1, t2;
    };
    // The cases mix equal and unequal start and end values, and some put the two joints together
    // or at 0 or 1, so a piece can have no width. Every curve must still run from 0 at 0 to 1 at
    // 1, with no jump just before either joint.
    const Case cases[] = {
        {1, 1, 0, 1}, {0, 1, 1, 1}, {0, 0, 0.3f, 0.6f}, {2, 0.5f, 0.2f, 0.9f}, {0.5f, 3, 0.5f, 0.5f}, {1, 1, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        EaseCurve curve;
        curve.build(c.start, c.end, c.t1, c.t2);
        EXPECT_NEAR(curve.evaluate(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(curve.evaluate(1.0f), 1.0f, 1e-5f) << c.start << " " << c.end << " " << c.t1 << " " << c.t2;
        for (float x : {c.t1, c.t2}) {
            EXPECT_NEAR(curve.evaluate(x - 1e-4f), curve.evaluate(x), 1e-3f) << "joint at " << x;
        }
    }
    // Start and end values of 1, with joints at 0 and 1, give the identity, and evaluate stays
    // linear past 1, as 1.5 shows.
    EaseCurve identity;
    identity.build(1, 1, 0, 1);
    for (float x : {0.1f, 0.5f, 0.9f, 1.5f})
        EXPECT_NEAR(identity.evaluate(x), x, 1e-6f);
}

TEST(TimeDriver, UpdatesAtTheEnds)
{
    struct Case {
        const char* name;
        int mode, direction;
        float time, dt;
        float endTime;
        int endDirection;
    };
    // The duration is 1, so a step of 0.3 from 0.9 reaches 1.2. Stop clamps it to 1 and sets the
    // direction to 0, ping-pong reflects it to 0.8 and reverses, and loop wraps it to 0.2. The
    // last case steps by 2.0 from 0.5 to 2.5, and loop subtracts only one duration, leaving 1.5.
    const Case cases[] = {
        {"stop forward", TimeDriver::STOP, 1, 0.9f, 0.3f, 1.0f, 0},
        {"stop backward", TimeDriver::STOP, -1, 0.1f, 0.3f, 0.0f, 0},
        {"ping-pong forward", TimeDriver::PING_PONG, 1, 0.9f, 0.3f, 0.8f, -1},
        {"ping-pong backward", TimeDriver::PING_PONG, -1, 0.1f, 0.3f, 0.2f, 1},
        {"loop forward", TimeDriver::LOOP, 1, 0.9f, 0.3f, 0.2f, 1},
        {"loop backward", TimeDriver::LOOP, -1, 0.1f, 0.3f, 0.8f, -1},
        {"inside, forward", TimeDriver::STOP, 1, 0.2f, 0.3f, 0.5f, 1},
        {"stopped driver ignores update", TimeDriver::LOOP, 0, 0.4f, 0.3f, 0.4f, 0},
        {"long step wraps once only", TimeDriver::LOOP, 1, 0.5f, 2.0f, 1.5f, 1},
    };
    for (const Case& c : cases) {
        TimeDriver d;
        d.setDuration(1.0f);
        d.mode = c.mode;
        d.direction = c.direction;
        d.time = c.time;
        d.update(c.dt);
        EXPECT_NEAR(d.time, c.endTime, 1e-6f) << c.name;
        EXPECT_EQ(d.direction, c.endDirection) << c.name;
    }
}

TEST(TimeDriver, NewDriverIsStopped)
{
    TimeDriver d;
    // A default driver has direction 0, so update leaves its time at 0.
    d.update(1.0f);
    EXPECT_EQ(d.time, 0.0f);
    EXPECT_EQ(d.direction, 0);
    // A zero duration gives an inverse duration of 0 rather than an infinite one.
    d.setDuration(0.0f);
    EXPECT_EQ(d.inverseDuration, 0.0f);
    d.setDuration(4.0f);
    EXPECT_EQ(d.inverseDuration, 0.25f);
}
