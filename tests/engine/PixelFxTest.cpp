/*
 * Checks WaveFx, a blit effect with a table of integer offsets that it steps through over time,
 * along with the base BltFx and the PixelFx interface. rebuildTable refills the table from
 * sampleCount and height. update advances time, wraps it into one period and sets phase from it,
 * and rowOffset reads the table at the row shifted by that phase. The tests pin the edge cases:
 * huge, infinite, NaN and negative steps, periods of zero or less, and sample counts below one.
 * SwapRedBlue shows a per-pixel effect that is reference-counted through its interface.
 */
#include "engine/BltFx.h"
#include "engine/Object.h"
#include "engine/PixelFx.h"
#include "engine/RefPtr.h"
#include "engine/WaveFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::WaveFx;

TEST(WaveFx, DefaultTableMatchesTheSinglePrecisionSine)
{
    const WaveFx fx;
    EXPECT_EQ(fx.kind, engine::BltFx::kKindWave);
    // Defaults are 20 samples, height 5 and period 2. The expected table peaks at 2560 at entry 5,
    // falls to 0 at entry 15 and reads 1279, not 1280, at entry 10.
    EXPECT_EQ(fx.sampleCount, 20);
    EXPECT_FLOAT_EQ(fx.height, 5.0f);
    EXPECT_FLOAT_EQ(fx.period, 2.0f);
    EXPECT_EQ(fx.phase, 0);
    const std::vector<int32_t> expected{1280, 1675, 2032, 2315, 2497, 2560, 2497, 2315, 2032, 1675,
                                        1279, 884,  527,  244,  62,   0,    62,   244,  527,  884};
    EXPECT_EQ(fx.table, expected);
}

TEST(WaveFx, RebuildFollowsSampleCountAndHeight)
{
    WaveFx fx;
    fx.sampleCount = 4;
    fx.height = 1.0f;
    fx.rebuildTable();
    // sinf of the single-precision pi lies just below 0, so entry 2 is 255.
    EXPECT_EQ(fx.table, (std::vector<int32_t>{256, 512, 255, 0}));
}

TEST(WaveFx, NegativeHeightGivesNoSway)
{
    WaveFx fx;
    fx.height = -3.0f;
    fx.rebuildTable();
    // A negative height flattens every entry to 0 while keeping all 20 of them.
    EXPECT_EQ(fx.table, std::vector<int32_t>(20, 0));
}

TEST(WaveFx, UpdateWrapsTimeAndSetsThePhase)
{
    WaveFx fx;
    for (int i = 0; i < 4; ++i)
        fx.update(0.5f);
    // Four steps of 0.5 reach exactly one period without wrapping, which leaves phase at 20.
    // rowOffset wraps that back to entry 0.
    EXPECT_FLOAT_EQ(fx.time, 2.0f);
    EXPECT_EQ(fx.phase, 20);
    EXPECT_EQ(fx.rowOffset(0), fx.table[0]);
    fx.update(0.5f);
    // The fifth step wraps time to 0.5, giving phase 0.5 / 2 × 20 = 5. rowOffset then reads entry
    // (row + 5) modulo 20, so row 0 gives entry 5, row 10 gives entry 15 and row -5 gives entry 0.
    EXPECT_FLOAT_EQ(fx.time, 0.5f);
    EXPECT_EQ(fx.phase, 5);
    EXPECT_EQ(fx.rowOffset(0), 2560);
    EXPECT_EQ(fx.rowOffset(10), 0);
    EXPECT_EQ(fx.rowOffset(-5), 1280);
}

TEST(WaveFx, StepsOfManyPeriodsEndWithinOnePeriod)
{
    for (float step : {7.3f, 2001.0f, 1e9f, 1e30f, std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN(), -0.7f, -1e20f}) {
        WaveFx fx;
        fx.update(0.25f);
        fx.update(step);
        // Whatever the step, including infinity, NaN and negative values, time must land in [0,
        // period] and phase in [0, sampleCount].
        EXPECT_GE(fx.time, 0.0f) << step;
        EXPECT_LE(fx.time, fx.period) << step;
        EXPECT_GE(fx.phase, 0) << step;
        EXPECT_LE(fx.phase, fx.sampleCount) << step;
    }
    WaveFx fx;
    // 7.3 seconds is three periods plus 1.3, which gives phase 1.3 / 2 × 20 = 13.
    fx.update(7.3f);
    EXPECT_NEAR(fx.time, 1.3f, 1e-5f);
    EXPECT_EQ(fx.phase, 13);
}

TEST(WaveFx, PeriodOfZeroOrLessDoesNotHangOrDivideByZero)
{
    // A period of 0, below 0 or NaN must not loop or divide by zero. Time stays between 0 and the
    // smallest normal float.
    for (float period : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        WaveFx fx;
        fx.period = period;
        fx.update(0.0f);
        fx.update(0.5f);
        fx.update(3.0f);
        EXPECT_GE(fx.time, 0.0f);
        EXPECT_LE(fx.time, std::numeric_limits<float>::min());
        EXPECT_GE(fx.phase, 0);
        EXPECT_LE(fx.phase, fx.sampleCount);
    }
}

TEST(WaveFx, SampleCountOfZeroOrLessCountsAsOne)
{
    // rebuildTable raises sampleCount to 1, leaving the single entry 1280. Phase is then always 0
    // and every row reads that entry.
    for (int count : {0, -5}) {
        WaveFx fx;
        fx.sampleCount = count;
        fx.rebuildTable();
        EXPECT_EQ(fx.sampleCount, 1);
        EXPECT_EQ(fx.table, std::vector<int32_t>{1280});
        fx.update(1.5f);
        EXPECT_EQ(fx.phase, 0);
        EXPECT_EQ(fx.rowOffset(7), 1280);
    }
    WaveFx fx;
    fx.sampleCount = 0;  // changed without a rebuild
    // Even without the rebuild, update must keep phase between 0 and 1.
    fx.update(1.5f);
    EXPECT_GE(fx.phase, 0);
    EXPECT_LE(fx.phase, 1);
}

TEST(BltFx, BaseHasKindZeroAndIsCounted)
{
    // The base effect reports kind none and its update can be called. Through a BltFx holder, a
    // WaveFx's own update still runs, giving phase 5 for half a period.
    RefPtr<engine::BltFx> base(new engine::BltFx);
    EXPECT_EQ(base->kind, engine::BltFx::kKindNone);
    base->update(1.0f);
    RefPtr<engine::BltFx> wave(new WaveFx);
    wave->update(0.5f);
    EXPECT_EQ(static_cast<WaveFx*>(wave.get())->phase, 5);
}

// A pixel effect as a surface would run it: one call per pixel.
class SwapRedBlue : public engine::PixelFx, public engine::Object {
public:
    // Swaps red and blue, passes green and alpha through, and records the coordinates of the last
    // call.
    void process(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                 uint8_t& outRed, uint8_t& outGreen, uint8_t& outBlue, uint8_t& outAlpha) override
    {
        lastX = x;
        lastY = y;
        outRed = blue;
        outGreen = green;
        outBlue = red;
        outAlpha = alpha;
    }
    std::string getName() const override { return "swaprb"; }
    int lastX = -1;
    int lastY = -1;
};

TEST(PixelFx, ImplementationIsCountedThroughTheInterface)
{
    RefPtr<SwapRedBlue> fx(new SwapRedBlue);
    engine::PixelFx* asFx = fx.get();
    {
        // A RefPtr of the interface type adds to the same count as the RefPtr of the class. The
        // count is 2 while both hold the object, and the interface holder gives its share back on
        // leaving scope.
        RefPtr<engine::PixelFx> held(asFx);
        EXPECT_EQ(fx->getRefCount(), 2);
    }
    EXPECT_EQ(fx->getRefCount(), 1);
    uint8_t r = 0, g = 0, b = 0, a = 0;
    asFx->process(3, 4, 10, 20, 30, 40, r, g, b, a);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(a, 40);
    EXPECT_EQ(fx->lastX, 3);
    EXPECT_EQ(fx->lastY, 4);
    EXPECT_EQ(asFx->getName(), "swaprb");
}

} // namespace
