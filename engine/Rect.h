// The plain rectangle value of the scene graph and the renderer: left, top,
// right, bottom, with right and bottom exclusive, and the small functions over it.
#pragma once

#include "engine/Vector2.h"

#include <type_traits>

namespace engine {

template <class T>
struct Rect {
    T left{};
    T top{};
    T right{};
    T bottom{};

    constexpr Rect() = default;
    constexpr Rect(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    constexpr bool isEmpty() const { return left >= right || top >= bottom; }
    constexpr bool operator==(const Rect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

using Recti = Rect<int>;
using Rectf = Rect<float>;

template <class T>
constexpr T rectWidth(const Rect<T>& r)
{
    return r.right - r.left;
}

template <class T>
constexpr T rectHeight(const Rect<T>& r)
{
    return r.bottom - r.top;
}

// True when (x, y) lies inside; the right and bottom edges are outside.
template <class T>
constexpr bool rectContains(const Rect<T>& r, std::type_identity_t<T> x, std::type_identity_t<T> y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// out = the common part of a and b; it is empty when they do not meet.
// out may be a or b.
template <class T>
constexpr void intersectRect(const Rect<T>& a, const Rect<T>& b, Rect<T>& out)
{
    out = Rect<T>(a.left > b.left ? a.left : b.left,
                  a.top > b.top ? a.top : b.top,
                  a.right < b.right ? a.right : b.right,
                  a.bottom < b.bottom ? a.bottom : b.bottom);
}

// Grows a to the bounding box of a and b (empty rectangles are not skipped).
template <class T>
constexpr void unionRect(Rect<T>& a, const Rect<T>& b)
{
    if (b.left < a.left)
        a.left = b.left;
    if (b.top < a.top)
        a.top = b.top;
    if (b.right > a.right)
        a.right = b.right;
    if (b.bottom > a.bottom)
        a.bottom = b.bottom;
}

// True when both are non-empty and share at least one pixel.
template <class T>
constexpr bool rectsOverlap(const Rect<T>& a, const Rect<T>& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.left < b.right && b.left < a.right &&
           a.top < b.bottom && b.top < a.bottom;
}

// A random pixel of the rectangle from two engine::rand() draws, the first for
// y and the second for x: left + rand() / 32767 x width, and likewise for y.
// The result never lies on the right or bottom edge, except along an axis of
// zero size, where it is the left or top coordinate.
Vector2<int> randomPointInRect(const Rect<int>& r);
// The same over floats, without truncation.
Vector2<float> randomPointInRectf(const Rect<float>& r);

} // namespace engine
