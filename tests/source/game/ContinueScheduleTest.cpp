// Where the continues fall: at each threshold, past the last one in steps of
// the last interval, one per check, and where a saved score places the
// schedule.
#include "source/game/ContinueSchedule.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// The scores, in order, at which checks pay a continue while the score climbs
// one point per check from 1 to the limit.
std::vector<int> paidAt(ContinueSchedule& schedule, int limit)
{
    std::vector<int> paid;
    for (int score = 1; score <= limit; ++score)
        if (schedule.check(score))
            paid.push_back(score);
    return paid;
}

} // namespace

TEST(ContinueSchedule, PaysAtEachThresholdThenInStepsOfTheLastInterval)
{
    struct Case {
        std::set<int> thresholds;
        int limit;
        std::vector<int> paid;
        int step;
    };
    const Case cases[] = {
        {{10000}, 30000, {10000, 20000, 30000}, 10000},
        {{5000, 10000, 20000}, 40000, {5000, 10000, 20000, 30000, 40000}, 10000},
        {{}, 20000, {10000, 20000}, 10000},  // empty: the usual {10000}
        {{3, 4}, 6, {3, 4, 5, 6}, 1},
        {{0}, 3, {1, 2, 3}, 1},  // a threshold of 0 still steps by at least 1
    };
    for (const Case& c : cases) {
        ContinueSchedule schedule(c.thresholds);
        schedule.init(0);
        EXPECT_EQ(paidAt(schedule, c.limit), c.paid) << "first threshold " << c.paid.front();
        EXPECT_EQ(schedule.step(), c.step);
    }
}

// A single threshold used to leave the step at 1: past it, every point paid.
TEST(ContinueSchedule, RegressionSingleThresholdDoesNotPayEveryPointPastIt)
{
    ContinueSchedule schedule({10000});
    schedule.init(0);
    EXPECT_TRUE(schedule.check(10000));
    EXPECT_FALSE(schedule.check(10001));
    EXPECT_FALSE(schedule.check(19999));
    EXPECT_EQ(schedule.nextAt(), 20000);
}

TEST(ContinueSchedule, AJumpAcrossTwoThresholdsPaysOneNowAndTheSecondAtTheNextCheck)
{
    ContinueSchedule schedule({5000, 10000, 20000});
    schedule.init(0);
    EXPECT_TRUE(schedule.check(12000));
    EXPECT_EQ(schedule.nextAt(), 10000);
    EXPECT_TRUE(schedule.check(12001));
    EXPECT_EQ(schedule.nextAt(), 20000);
    EXPECT_FALSE(schedule.check(12002));
}

TEST(ContinueSchedule, InitPlacesTheNextContinueAboveASavedScore)
{
    struct Case {
        std::set<int> thresholds;
        int score;
        long long next;
    };
    const Case cases[] = {
        {{5000, 10000, 20000}, 25000, 30000},
        {{5000, 10000, 20000}, 0, 5000},
        {{5000, 10000, 20000}, 7000, 10000},
        // A score on a threshold has had that continue.
        {{5000, 10000, 20000}, 10000, 20000},
        {{5000, 10000, 20000}, 30000, 40000},
        {{10000}, 25000, 30000},
        {{10000}, INT_MAX, 2147490000LL},
    };
    for (const Case& c : cases) {
        ContinueSchedule schedule(c.thresholds);
        schedule.init(c.score);
        EXPECT_EQ(schedule.nextAt(), c.next) << "score " << c.score;
    }
}

TEST(ContinueSchedule, ASaturatedScorePaysNoMore)
{
    ContinueSchedule schedule({10000});
    schedule.init(INT_MAX - 5000);
    EXPECT_EQ(schedule.nextAt(), 2147480000LL);
    EXPECT_TRUE(schedule.check(INT_MAX));
    EXPECT_GT(schedule.nextAt(), INT_MAX);
    EXPECT_FALSE(schedule.check(INT_MAX));
    EXPECT_FALSE(schedule.check(INT_MAX));
}
