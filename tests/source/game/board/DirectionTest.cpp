// Directions: wrapping, raw counters, arithmetic, order and unit vectors.
#include "engine/Random.h"
#include "source/game/board/Direction.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each value is the side number wrapped into 0..5, negatives included: -7 gives 5 because -7 + 12
// = 5, 70000 gives 4 because 70000 = 6·11666 + 4, 32767 gives 1 and -32768 gives 4.
TEST(Direction, FromSideWrapsAnySideNumber)
{
    const struct {
        int side;
        int value;
    } cases[] = {{0, 0}, {5, 5}, {6, 0}, {7, 1}, {-1, 5}, {-7, 5}, {-6, 0}, {32767, 1}, {-32768, 4}, {70000, 4}};
    for (const auto& c : cases) {
        const Direction d = Direction::fromSide(c.side);
        EXPECT_EQ(d.value, c.value) << c.side;
        // raw stays 0 for directions built by fromSide, so later copies and steps wrap them.
        EXPECT_EQ(d.raw, 0) << c.side;
        EXPECT_TRUE(d.isValid()) << c.side;
    }
}

TEST(Direction, TheNamedSidesRunClockwiseFromTheTop)
{
    const Direction sides[] = {Direction::up,       Direction::upRight, Direction::downRight,
                               Direction::down,     Direction::downLeft, Direction::upLeft};
    for (int i = 0; i < Direction::kCount; ++i) {
        EXPECT_EQ(sides[i].value, i);
        EXPECT_EQ(sides[i].raw, 0);
    }
    // none is one past the last side (6) and carries a nonzero raw flag, so it is never wrapped
    // back to up; a default-built Direction is invalid as well.
    EXPECT_EQ(Direction::none.value, 6);
    EXPECT_NE(Direction::none.raw, 0);
    EXPECT_FALSE(Direction::none.isValid());
    EXPECT_FALSE(Direction().isValid());
}

// A copy of none keeps value 6 because its raw flag is copied. A copy of an ordinary direction
// wraps its value, so 8 becomes 2.
TEST(Direction, CopiesKeepTheRawFlagAndWrapOrdinaryValues)
{
    Direction none = Direction::none;
    const Direction copy(none);
    EXPECT_EQ(copy.value, 6);
    EXPECT_FALSE(copy.isValid());

    Direction odd = Direction::up;
    odd.value = 8;  // written directly: the next copy wraps it
    const Direction wrapped = odd;
    EXPECT_EQ(wrapped.value, 2);
}

TEST(Direction, IncrementAndDecrementWrapUnlessRaw)
{
    Direction d = Direction::upLeft;
    // increment changes d in place: upLeft (5) steps to 0, and decrement takes that 0 back to 5.
    EXPECT_EQ(d.increment().value, 0);
    EXPECT_EQ(d.decrement().value, 5);

    Direction counter = Direction::rawSide(5);
    counter.increment();
    EXPECT_EQ(counter.value, 6);
    EXPECT_FALSE(counter.isValid());

    int visited = 0;
    for (Direction side = Direction::rawSide(0); side.isValid(); side.increment())
        EXPECT_EQ(side.value, visited++);
    EXPECT_EQ(visited, 6);
}

TEST(Direction, AddDifferenceAndOpposite)
{
    Direction sum = Direction::upLeft;
    // upLeft (5) plus downRight (2) is 7, which wraps to 1; none on either side of add gives an
    // invalid result.
    EXPECT_EQ(sum.add(Direction::downRight).value, 1);
    Direction fromNone = Direction::none;
    EXPECT_FALSE(fromNone.add(Direction::downRight).isValid());
    Direction toNone = Direction::downRight;
    EXPECT_FALSE(toNone.add(Direction::none).isValid());

    // difference(a, b) is a minus b, wrapped: 1 - 4 = -3 gives 3, and 0 - 5 = -5 gives 1.
    EXPECT_EQ(Direction::difference(Direction::upRight, Direction::downLeft).value, 3);
    EXPECT_EQ(Direction::difference(Direction::up, Direction::upLeft).value, 1);
    EXPECT_FALSE(Direction::difference(Direction::none, Direction::up).isValid());

    // opposite adds three sides: up 0 gives 3, and downLeft 4 gives 7, which wraps to 1.
    EXPECT_EQ(Direction::up.opposite().value, 3);
    EXPECT_EQ(Direction::downLeft.opposite().value, 1);
    EXPECT_FALSE(Direction::none.opposite().isValid());
}

TEST(Direction, EveryOutOfRangeDirectionIsEqualAndComesFirst)
{
    // A raw -1 counts as equal to none, so every out-of-range value is one key. That key orders
    // before every valid side.
    Direction minusOne = Direction::up;
    minusOne.raw = 1;
    minusOne.value = -1;
    EXPECT_TRUE(Direction::none.equals(minusOne));
    EXPECT_FALSE(Direction::none.lessThan(minusOne));
    EXPECT_FALSE(minusOne.lessThan(Direction::none));
    EXPECT_TRUE(minusOne.lessThan(Direction::up));
    EXPECT_FALSE(Direction::up.lessThan(minusOne));
    EXPECT_FALSE(Direction::up.equals(Direction::none));
    EXPECT_TRUE(Direction::upRight.lessThan(Direction::down));
    EXPECT_TRUE(Direction::rawSide(2) == Direction::downRight);

    // The five inserts collapse to three keys: none and minusOne are equal, and down appears
    // twice. The invalid key sorts first.
    const std::set<Direction> keys = {Direction::down, Direction::none, minusOne, Direction::up, Direction::down};
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FALSE(keys.begin()->isValid());
}

// y grows downwards and the sides are 60° apart, so upRight is (sin 60°, -cos 60°) = (0.866,
// -0.5); none gives the zero vector.
TEST(Direction, UnitVectorsPointAlongTheSides)
{
    const struct {
        Direction side;
        float x, y;
    } cases[] = {
        {Direction::up, 0.0f, -1.0f},
        {Direction::upRight, 0.8660254f, -0.5f},
        {Direction::down, 0.0f, 1.0f},
        {Direction::upLeft, -0.8660254f, -0.5f},
        {Direction::none, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const auto v = c.side.toUnitVector();
        EXPECT_NEAR(v.x, c.x, 1e-6f) << c.side.value;
        EXPECT_NEAR(v.y, c.y, 1e-6f) << c.side.value;
    }
}

TEST(Direction, SideNumberDigitAndRandomDraws)
{
    // side() is the value for a valid direction and -1 for none; digit() is the value as a
    // character.
    EXPECT_EQ(Direction::downLeft.side(), 4);
    EXPECT_EQ(Direction::none.side(), -1);
    EXPECT_EQ(Direction::downLeft.digit(), '4');

    // A fixed seed makes the 200 draws repeatable; every draw is valid, and between them they
    // cover all six sides.
    engine::srand(7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const Direction d = Direction::random();
        ASSERT_TRUE(d.isValid());
        seen.insert(d.value);
    }
    EXPECT_EQ(seen.size(), 6u);
}

} // namespace
