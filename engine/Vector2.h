// The engine's two-component value type (over int for pixels, over float for
// positions, offsets, scales and velocities) and its free helpers.
#pragma once

namespace engine {

template <class T>
struct Vector2 {
    T x{};
    T y{};

    constexpr Vector2() = default;
    constexpr Vector2(T x_, T y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(T s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(T s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(T s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }
};

using Vector2f = Vector2<float>;
using Vector2i = Vector2<int>;

// Scales v to length 1; a zero vector is left unchanged.
void normalize(Vector2<float>& v);
Vector2<float> getNormalized(const Vector2<float>& v);
// Rotates by the angle in radians (clockwise on screen, where y points down).
void rotate(Vector2<float>& v, float angle);
// Each component floored; values beyond the int range are clamped to it.
Vector2<int> floorToInt(const Vector2<float>& v);
// A vector of the given length in a random direction (engine::rand()).
Vector2<float> randomVector(float length);

// Float to int conversion that never has undefined behaviour: NaN gives 0 and
// values beyond the int range are clamped.
int clampToInt(double value);

} // namespace engine
