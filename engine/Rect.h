// The plain rectangle value of the scene graph and the renderer: left, top,
// right, bottom, with right and bottom exclusive.
#pragma once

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

} // namespace engine
