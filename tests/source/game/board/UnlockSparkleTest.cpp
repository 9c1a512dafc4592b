// The sparkle's run along a straight track of cells: the hidden start delay,
// ticks too short to move, the order of its notices from centre to centre,
// acceleration after its delay up to the cap, cells outside the path meter
// crossed within one tick, and the end of the run at the last cell.
#include "engine/Component.h"
#include "source/game/board/UnlockSparkle.h"
#include "tests/source/game/board/UnlockTrack.h"

#include <gtest/gtest.h>

namespace {

using Journal = std::vector<std::string>;

class UnlockSparkleTest : public UnlockTrack {
protected:
    UnlockSparkle* running()
    {
        UnlockSparkle* first = processor ? processor->getLiveSparkle(0) : nullptr;
        EXPECT_NE(first, nullptr);
        return first;
    }
    float x() { return running()->getWorldPosition().x; }
};

TEST_F(UnlockSparkleTest, WaitsHiddenForItsDelayAndMovesInTheTickThatEndsIt)
{
    sparkle->delay = {0.25f, 0.25f};
    unlock(path(line(3, 60.0f)));
    ASSERT_EQ(processor->getLiveSparkleCount(), 1u);
    for (int i = 0; i < 2; ++i) {
        processor->update(0.1f);
        EXPECT_TRUE(journal.empty());
        EXPECT_TRUE(running()->getSceneItem()->getMaskFlags() & 1u);
        EXPECT_EQ(running()->getSceneItem()->getParent(), nullptr);
    }
    processor->update(0.1f);
    EXPECT_EQ(journal, (Journal{"entered a", "reached a"}));
    EXPECT_FALSE(running()->getSceneItem()->getMaskFlags() & 1u);
    EXPECT_NEAR(x(), 10.0f, 1e-3f);
}

TEST_F(UnlockSparkleTest, ATickOfAMillisecondStartsTheRunButMovesNothing)
{
    unlock(path(line(3, 60.0f)));
    processor->update(0.001f);
    EXPECT_EQ(journal, (Journal{"entered a", "reached a"}));
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

// Speed 100 over centres 60 apart: one second carries the sparkle from a's
// centre to b's and 40 beyond, past the midpoint toward c.
TEST_F(UnlockSparkleTest, ExitsEntersAndReachesFromCentreToCentre)
{
    unlock(path(line(4, 60.0f)));
    processor->update(1.0f);
    EXPECT_EQ(journal, (Journal{"entered a", "reached a", "exited a", "entered b", "reached b", "passed a",
                                "exited b", "entered c"}));
    EXPECT_NEAR(x(), 100.0f, 1e-3f);
}

TEST_F(UnlockSparkleTest, AcceleratesAfterItsDelayUpToTheCap)
{
    sparkle->accel = {50.0f, 50.0f};
    sparkle->accelDelay = {1.0f, 1.0f};
    sparkle->maxSpeed = {150.0f, 150.0f};
    unlock(path(line(2, 100000.0f)));
    std::vector<float> speeds;
    for (int i = 0; i < 6; ++i) {
        processor->update(0.5f);
        speeds.push_back(running()->getSpeed());
    }
    EXPECT_EQ(speeds, (std::vector<float>{100.0f, 100.0f, 125.0f, 150.0f, 150.0f, 150.0f}));
}

// b does not count in the path meter: entered, reached and left in the tick
// that reaches it, taking no time, so the sparkle ends 40 past c.
TEST_F(UnlockSparkleTest, CrossesACellOutsideThePathMeterWithinOneTick)
{
    std::vector<TrackCell*> track = line(4, 60.0f);
    track[1]->advances = false;
    unlock(path(track));
    processor->update(1.0f);
    EXPECT_EQ(journal, (Journal{"entered a", "reached a", "exited a", "entered b", "reached b", "passed a",
                                "exited b", "entered c", "reached c", "passed b", "exited c", "entered d"}));
    EXPECT_NEAR(x(), 160.0f, 1e-3f);
}

TEST_F(UnlockSparkleTest, EndsAtTheLastCellAndLeavesTheScene)
{
    unlock(path(line(2, 60.0f)));
    RefPtr<UnlockSparkle> kept = running();
    processor->update(1.0f);
    EXPECT_EQ(journal, (Journal{"entered a", "reached a", "exited a", "entered b", "reached b", "passed a",
                                "exited b", "passed b"}));
    EXPECT_EQ(processor->getLiveSparkleCount(), 0u);
    EXPECT_EQ(kept->getSceneItem()->getParent(), nullptr);
}

} // namespace
