// Small value types of the platform layer: points, sizes, rectangles, the
// desktop mode, and the viewport that maps window pixels to game pixels.
#pragma once

namespace plat {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// Position and size; right and bottom are exclusive.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0; // hertz, 0 when unknown
};

// Where the game picture (gameWidth x gameHeight) lies inside the window: the
// area x, y, width, height in window pixels, scaled to fit and centred.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int gameWidth = 0;
    int gameHeight = 0;

    // The largest area of the game's aspect ratio that fits the window, centred
    // (bars on two sides when the ratios differ). Equal sizes give the identity.
    static Viewport letterbox(int windowWidth, int windowHeight, int gameWidth, int gameHeight);
    // The identity mapping for a window of exactly the game's size.
    static Viewport identity(int gameWidth, int gameHeight);

    // A window position as a game position, clamped into the game area.
    Point toGame(Point window) const;
    // A game position as a window position inside that game pixel's area.
    Point toWindow(Point game) const;

    bool operator==(const Viewport&) const = default;
};

} // namespace plat
