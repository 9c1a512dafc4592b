/*
 * Checks the Rect helpers, whose rectangles are built as left, top, right, bottom with the right
 * and bottom edges outside, and the random point pickers. seedForDraws runs the generator's step
 * backwards to find a seed whose first two draws are chosen, and seedFor checks and applies that
 * seed, so each random-point test can pin its draws and compare the exact pixel or coordinate they
 * map to.
 */
#include "engine/Random.h"
#include "engine/Rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>

namespace {

using R = engine::Rect<int>;
using Rf = engine::Rect<float>;

// Width is right minus left, 4 - 1 = 3, and height is 7 - 2 = 5; points on the left and top edges
// are inside, points on the right and bottom edges are not.
TEST(Rect, WidthHeightAndContainsWithExclusiveEdges)
{
    const Rf r(1.0f, 2.0f, 4.0f, 7.0f);
    EXPECT_FLOAT_EQ(engine::rectWidth(r), 3.0f);
    EXPECT_FLOAT_EQ(engine::rectHeight(r), 5.0f);
    struct Point { float x, y; bool inside; };
    for (const Point& p : {Point{1.0f, 2.0f, true}, Point{3.99f, 6.99f, true},
                           Point{4.0f, 3.0f, false}, Point{2.0f, 7.0f, false},
                           Point{0.99f, 3.0f, false}, Point{2.0f, 1.99f, false}})
        EXPECT_EQ(engine::rectContains(r, p.x, p.y), p.inside) << p.x << ", " << p.y;
}

TEST(Rect, IntersectMayBeEmptyAndMayWriteOverItsInput)
{
    R out;
    engine::intersectRect(R(0, 0, 10, 10), R(5, -5, 20, 8), out);
    EXPECT_EQ(out, R(5, 0, 10, 8));
    // For disjoint inputs left and top come out as the larger of the two and right and bottom as
    // the smaller, here (20, 20, 10, 10), an inverted rectangle that counts as empty.
    engine::intersectRect(R(0, 0, 10, 10), R(20, 20, 30, 30), out);
    EXPECT_EQ(out, R(20, 20, 10, 10));
    EXPECT_TRUE(out.isEmpty());
    R a(0, 0, 10, 10);
    engine::intersectRect(a, R(2, 3, 40, 50), a);
    EXPECT_EQ(a, R(2, 3, 10, 10));
}

TEST(Rect, UnionGrowsToTheBoundingBox)
{
    R a(0, 5, 10, 10);
    // The result takes the smaller left and top and the larger right and bottom: (-3, 5, 10, 20).
    engine::unionRect(a, R(-3, 7, 4, 20));
    EXPECT_EQ(a, R(-3, 5, 10, 20));
}

TEST(Rect, OverlapNeedsASharedPixel)
{
    const R a(0, 0, 10, 10);
    EXPECT_TRUE(engine::rectsOverlap(a, R(9, 9, 11, 11)));
    EXPECT_TRUE(engine::rectsOverlap(a, R(-5, 2, 50, 3)));
    EXPECT_FALSE(engine::rectsOverlap(a, R(10, 0, 20, 10)));   // touching right edge
    EXPECT_FALSE(engine::rectsOverlap(a, R(0, -10, 10, 0)));   // touching top edge
    EXPECT_FALSE(engine::rectsOverlap(a, R(5, 5, 5, 8)));      // empty, inside a
    EXPECT_FALSE(engine::rectsOverlap(R(8, 8, 2, 2), a));      // inverted
}

// Finds a seed after which engine::rand() gives `first` and then a value that
// satisfies `second`, by running the generator backwards from the states that
// give `first`.
std::optional<uint32_t> seedForDraws(int first, const std::function<bool(int)>& second)
{
    // mul and add make the generator's step, state = state * mul + add, and a draw is bits 16 to
    // 30 of the new state, as the check below reads it.
    const uint32_t mul = 214013u;
    const uint32_t add = 2531011u;
    // An odd mul is its own inverse modulo 8, so the start is right in 3 bits, and each step
    // doubles that to 6, 12, 24 and 48, which covers 32 bits after five steps.
    uint32_t inverse = mul;  // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - mul * inverse;
    // A state that draws first has those 15 bits fixed and bit 31 and the low 16 bits free, so 2 *
    // 65536 candidates are tried; first must fit in 15 bits or the shift spills into bit 31.
    for (uint32_t high = 0; high < 2; ++high) {
        for (uint32_t low = 0; low < 0x10000u; ++low) {
            const uint32_t state1 = (high << 31) | (static_cast<uint32_t>(first) << 16) | low;
            const uint32_t state2 = state1 * mul + add;
            if (second(static_cast<int>((state2 >> 16) & 0x7fffu)))
                return (state1 - add) * inverse;
        }
    }
    return std::nullopt;
}

// Seeds the generator so that its next two draws are as asked; returns the seed.
uint32_t seedFor(int first, const std::function<bool(int)>& second)
{
    const std::optional<uint32_t> seed = seedForDraws(first, second);
    EXPECT_TRUE(seed.has_value());
    // value_or(0) lets the test run on after the failed expectation, and reseeding afterwards
    // undoes the two checking draws so the caller gets them.
    engine::srand(seed.value_or(0));
    EXPECT_EQ(engine::rand(), first);
    EXPECT_TRUE(second(engine::rand()));
    engine::srand(seed.value_or(0));
    return seed.value_or(0);
}

TEST(Rect, RandomPointInRectNeverReturnsTheRightOrBottomEdge)
{
    // Two draws of kRandMax give the largest point, right - 1 and bottom - 1, so (9, 9) for (0, 0,
    // 10, 10).
    const uint32_t highest = seedFor(engine::kRandMax, [](int v) { return v == engine::kRandMax; });
    struct Case { R rect; engine::Vector2i expected; };
    for (const Case& c : {Case{R(0, 0, 10, 10), {9, 9}},
                          Case{R(-10, -10, 0, 0), {-1, -1}},
                          Case{R(5, 7, 6, 8), {5, 7}},
                          Case{R(-3, 100, 1000000, 100001), {999999, 100000}},
                          Case{R(INT_MIN, INT_MIN, INT_MAX, INT_MAX), {INT_MAX - 1, INT_MAX - 1}}}) {
        engine::srand(highest);
        const engine::Vector2i p = engine::randomPointInRect(c.rect);
        EXPECT_LT(p.x, c.rect.right);
        EXPECT_LT(p.y, c.rect.bottom);
        EXPECT_LE(p.x, c.expected.x);
        EXPECT_LE(p.y, c.expected.y);
        // The int64 cast keeps right - left from overflowing in the full-range case; spans over
        // 2000000 are only checked against the edge and the upper bound.
        if (c.rect.right - static_cast<int64_t>(c.rect.left) <= 2000000) {
            EXPECT_EQ(p, c.expected);
        }
    }
}

TEST(Rect, RandomPointInRectTakesYFromTheFirstDraw)
{
    // A first draw at the top with a second within about a tenth of the range gives (0, 9), and
    // the reverse gives (9, 0), so y comes from the first draw and x from the second.
    seedFor(engine::kRandMax, [](int v) { return v <= 3276; });
    EXPECT_EQ(engine::randomPointInRect(R(0, 0, 10, 10)), engine::Vector2i(0, 9));
    seedFor(0, [](int v) { return v >= 29491; });
    EXPECT_EQ(engine::randomPointInRect(R(0, 0, 10, 10)), engine::Vector2i(9, 0));
    seedFor(0, [](int v) { return v == 0; });
    EXPECT_EQ(engine::randomPointInRect(R(-7, -4, 10, 10)), engine::Vector2i(-7, -4));
}

TEST(Rect, RandomPointInRectReachesEveryPixel)
{
    engine::srand(99);
    int seenX[10] = {};
    int seenY[5] = {};
    // The ASSERTs end the test before an out-of-range point could index past seenX or seenY.
    for (int i = 0; i < 5000; ++i) {
        const engine::Vector2i p = engine::randomPointInRect(R(-5, 20, 5, 25));
        ASSERT_GE(p.x, -5);
        ASSERT_LT(p.x, 5);
        ASSERT_GE(p.y, 20);
        ASSERT_LT(p.y, 25);
        ++seenX[p.x + 5];
        ++seenY[p.y - 20];
    }
    for (int n : seenX)
        EXPECT_GT(n, 0);
    for (int n : seenY)
        EXPECT_GT(n, 0);
}

TEST(Rect, RandomPointInRectfTakesYFromTheFirstDraw)
{
    // The float picker scales each draw by 32767 across the full width or height with the far edge
    // included: a first draw of kRandMax puts y on the bottom, 2.0, and a second draw of 0 puts x
    // on the left, 1.5.
    seedFor(engine::kRandMax, [](int v) { return v == 0; });
    const engine::Vector2f p = engine::randomPointInRectf(Rf(1.5f, -2.0f, 3.5f, 2.0f));
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    seedFor(16384, [](int v) { return v == 8192; });
    const engine::Vector2f q = engine::randomPointInRectf(Rf(0.0f, 0.0f, 4.0f, 2.0f));
    EXPECT_NEAR(q.x, 8192.0f / 32767.0f * 4.0f, 1e-5f);
    EXPECT_NEAR(q.y, 16384.0f / 32767.0f * 2.0f, 1e-5f);
}

} // namespace
