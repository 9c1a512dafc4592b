/*
 * Covers the Vector2 helpers and the seeded random generator: normalising, rotating, flooring to
 * int with clamping, random vectors of a set length, and repeatable rand sequences.
 */
#include "engine/Random.h"
#include "engine/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Vector2, NormalizeScalesToUnitLengthAndLeavesZeroAlone)
{
    engine::Vector2f zero(0, 0);
    // A zero vector has no direction, so normalize leaves it unchanged.
    engine::normalize(zero);
    EXPECT_EQ(zero, engine::Vector2f(0, 0));
    const engine::Vector2f n = engine::getNormalized({3, 4});
    // (3, 4) has length 5, which gives (0.6, 0.8).
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
}

TEST(Vector2, RotateQuarterTurn)
{
    engine::Vector2f v(1, 0);
    engine::rotate(v, 3.1415927f / 2);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
}

TEST(Vector2, FloorToIntFloorsAndNeverOverflows)
{
    // Flooring rounds toward minus infinity, so -0.5 becomes -1, not 0.
    EXPECT_EQ(engine::floorToInt({-0.5f, 1.5f}), engine::Vector2i(-1, 1));
    const float huge = 1e20f;
    // Values beyond the int range clamp to its maximum and minimum, and NaN becomes 0.
    EXPECT_EQ(engine::floorToInt({huge, -huge}),
              engine::Vector2i(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
    EXPECT_EQ(engine::clampToInt(std::nan("")), 0);
}

TEST(Vector2, RandomVectorHasTheRequestedLength)
{
    engine::srand(7);
    for (int i = 0; i < 100; ++i) {
        const engine::Vector2f v = engine::randomVector(2.0f);
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 2.0f, 1e-5f);
    }
}

TEST(Random, StaysInRangeAndRepeatsForTheSameSeed)
{
    engine::srand(42);
    int first[50];
    for (int& v : first) {
        v = engine::rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, engine::kRandMax);
    }
    // Seeding with 42 again restarts the same sequence.
    engine::srand(42);
    for (int v : first)
        EXPECT_EQ(engine::rand(), v);
}

} // namespace
