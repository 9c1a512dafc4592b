/*
 * Checks TimingRing, a fixed ring of frame times with a running sum and average that overwrites
 * its oldest slot once full.
 */
#include "engine/TimingRing.h"

#include <gtest/gtest.h>

namespace {

TEST(TimingRing, SteadyFramesGiveTheirRate)
{
    TimingRing ring;
    ring.resize(60);
    EXPECT_EQ(TimingRing::frameRate(ring, 65535), 0.0f);
    ring.push(1092);
    EXPECT_EQ(ring.getAverage(), 18);
    // The average divides by all 60 slots, so 1092/60 gives 18, and the rate is 65535/18, about
    // 3640.8; once the ring is full, 65535/1092 is about 60.01.
    EXPECT_NEAR(TimingRing::frameRate(ring, 65535), 3640.8f, 0.1f);
    for (int i = 1; i < 60; ++i)
        ring.push(1092);
    EXPECT_NEAR(TimingRing::frameRate(ring, 65535), 60.01f, 0.01f);
}

TEST(TimingRing, SixtyFirstPushOverwritesTheFirstSample)
{
    TimingRing ring;
    ring.resize(60);
    ring.push(1000);
    for (int i = 1; i < 60; ++i)
        ring.push(1);
    ring.push(7);
    EXPECT_EQ(ring.getSum(), 59 + 7);
    EXPECT_EQ(ring.getSample(0), 7);
    EXPECT_EQ(ring.getLast(), 7);
    EXPECT_EQ(ring.getCursor(), 1u);
}

} // namespace
