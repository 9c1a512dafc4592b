#include "platform/Geometry.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// Floor division, so that positions left of or above the area map below 0.
int floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return static_cast<int>(q);
}

} // namespace

Viewport Viewport::letterbox(int windowWidth, int windowHeight, int gameWidth, int gameHeight)
{
    Viewport v;
    v.gameWidth = gameWidth;
    v.gameHeight = gameHeight;
    if (windowWidth <= 0 || windowHeight <= 0 || gameWidth <= 0 || gameHeight <= 0) {
        return v;
    }
    const std::int64_t ww = windowWidth, wh = windowHeight, gw = gameWidth, gh = gameHeight;
    if (ww * gh <= wh * gw) {
        // The window is narrower than the game: full width, bars above and below.
        v.width = windowWidth;
        v.height = static_cast<int>(gh * ww / gw);
    } else {
        v.height = windowHeight;
        v.width = static_cast<int>(gw * wh / gh);
    }
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

Viewport Viewport::identity(int gameWidth, int gameHeight)
{
    return Viewport{0, 0, gameWidth, gameHeight, gameWidth, gameHeight};
}

Point Viewport::toGame(Point window) const
{
    if (gameWidth <= 0 || gameHeight <= 0) {
        return Point{};
    }
    Point p = window;
    if (width > 0 && height > 0) {
        p.x = floorDiv(static_cast<std::int64_t>(window.x - x) * gameWidth, width);
        p.y = floorDiv(static_cast<std::int64_t>(window.y - y) * gameHeight, height);
    }
    p.x = std::clamp(p.x, 0, gameWidth - 1);
    p.y = std::clamp(p.y, 0, gameHeight - 1);
    return p;
}

Point Viewport::toWindow(Point game) const
{
    if (gameWidth <= 0 || gameHeight <= 0 || width <= 0 || height <= 0) {
        return game;
    }
    // The first window pixel that maps back to this game pixel (ceiling of the
    // pixel's left and top edges), so toGame(toWindow(p)) == p when scaled up.
    return Point{x - floorDiv(-static_cast<std::int64_t>(game.x) * width, gameWidth),
                 y - floorDiv(-static_cast<std::int64_t>(game.y) * height, gameHeight)};
}

} // namespace plat
