// One of the six sides of a hexagonal pot or cell (0 up, then clockwise on
// screen: 1 up-right, 2 down-right, 3 down, 4 down-left, 5 up-left), or the
// none direction. A plain four-byte value: board steps, neighbour links, cell
// orientations, falls and path sides all speak in it.
//
// An ordinary direction always wraps into 0..5. A raw one (the none
// direction, loop counters, side iterators) never wraps, so stepping past
// side 5 leaves the valid range instead of coming back to 0.
#pragma once

#include "engine/Vector2.h"

#include <cstdint>

class Direction {
public:
    // The number of sides; all arithmetic goes modulo this count.
    static constexpr int kCount = 6;

    // The six sides and the none direction (value 6, raw).
    static const Direction up;
    static const Direction upRight;
    static const Direction downRight;
    static const Direction down;
    static const Direction downLeft;
    static const Direction upLeft;
    static const Direction none;

    // The none direction.
    constexpr Direction() : value(kCount), raw(1) {}
    // A copy keeps the raw flag and is wrapped unless raw (so a copy of the
    // none direction is the none direction).
    constexpr Direction(const Direction& other) : value(other.value), raw(other.raw) { normalize(); }
    constexpr Direction& operator=(const Direction& other)
    {
        value = other.value;
        raw = other.raw;
        normalize();
        return *this;
    }

    // Side n wrapped into 0..5 (-1 is 5, 7 is 1).
    static constexpr Direction fromSide(int n) { return Direction(wrap(n), 0); }
    // A counter that starts at side n and is never wrapped.
    static constexpr Direction rawSide(int n) { return Direction(static_cast<int16_t>(n), 1); }
    // fromSide(a - b) when both are valid; otherwise none.
    static constexpr Direction difference(const Direction& a, const Direction& b)
    {
        return a.isValid() && b.isValid() ? fromSide(a.value - b.value) : none;
    }
    // A uniformly drawn side (engine::rand() modulo 6).
    static Direction random();

    constexpr bool isValid() const { return value >= 0 && value < kCount; }
    // Wraps the value into 0..5 unless raw.
    constexpr void normalize()
    {
        if (!raw)
            value = wrap(value);
    }
    constexpr Direction& increment()
    {
        value = static_cast<int16_t>(value + 1);
        normalize();
        return *this;
    }
    constexpr Direction& decrement()
    {
        value = static_cast<int16_t>(value - 1);
        normalize();
        return *this;
    }
    // In place: the sum when both are valid (wrapped unless raw); none when
    // either is out of range.
    constexpr Direction& add(const Direction& other)
    {
        if (!isValid() || !other.isValid())
            return *this = none;
        value = static_cast<int16_t>(value + other.value);
        normalize();
        return *this;
    }
    // The side three further on; none for an out-of-range direction.
    constexpr Direction opposite() const { return isValid() ? fromSide(value + kCount / 2) : none; }
    // Two out-of-range directions are equal; the raw flags are not compared.
    constexpr bool equals(const Direction& other) const
    {
        if (!isValid() || !other.isValid())
            return !isValid() && !other.isValid();
        return value == other.value;
    }
    // The order of sorted maps: every out-of-range direction comes before the
    // valid ones and is equal to every other out-of-range one.
    constexpr bool lessThan(const Direction& other) const
    {
        if (!other.isValid())
            return false;
        return !isValid() || value < other.value;
    }
    constexpr bool operator==(const Direction& other) const { return equals(other); }
    constexpr bool operator<(const Direction& other) const { return lessThan(other); }

    // (sin a, -cos a) with a = value * 2 pi / 6: (0, -1) points up on screen.
    // (0, 0) for an out-of-range direction.
    engine::Vector2<float> toUnitVector() const;
    // The side number, or -1 for an out-of-range direction.
    constexpr int side() const { return isValid() ? value : -1; }
    // The side's digit in a path ID ('0' + value).
    constexpr char digit() const { return static_cast<char>('0' + value); }

    int16_t value;
    int16_t raw;  // non-zero: never wrapped

private:
    constexpr Direction(int16_t v, int16_t r) : value(v), raw(r) {}

    static constexpr int16_t wrap(int n)
    {
        n %= kCount;
        return static_cast<int16_t>(n < 0 ? n + kCount : n);
    }
};

inline constexpr Direction Direction::up = Direction::fromSide(0);
inline constexpr Direction Direction::upRight = Direction::fromSide(1);
inline constexpr Direction Direction::downRight = Direction::fromSide(2);
inline constexpr Direction Direction::down = Direction::fromSide(3);
inline constexpr Direction Direction::downLeft = Direction::fromSide(4);
inline constexpr Direction Direction::upLeft = Direction::fromSide(5);
inline constexpr Direction Direction::none = Direction::rawSide(kCount);
