/*
 * Builds the program's built-in 32 x 32 images once, on the first lookup. The window icon is
 * computed pixel by pixel from hexagon and ring geometry, and the three cursors are painted from
 * rows of palette characters. A function-local static array holds all four images, and find scans
 * it by id, handing back pointers into that array that stay valid for the rest of the program.
 */
#include "platform/BuiltinImages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

constexpr int kSize = 32;

// Maps one art character to a pixel; every character other than the four listed, not only '.',
// becomes fully transparent black.
std::uint32_t paletteColour(char c)
{
    switch (c) {
    case '#':
        return 0xFF101018u; // outline
    case 'o':
        return 0xFFFFFFFFu; // fill
    case 'g':
        return 0xFFC8C8D0u; // shade
    case 'y':
        return 0xFFE0B040u; // sand
    default:
        return 0x00000000u; // '.': transparent
    }
}

// Draws a picture given as rows of palette characters into a 32 x 32 image.
BuiltinImage fromArt(int id, int hotX, int hotY, const char* const* rows, std::size_t rowCount)
{
    BuiltinImage image;
    image.id = id;
    image.width = kSize;
    image.height = kSize;
    image.hotX = hotX;
    image.hotY = hotY;
    // Starts every pixel transparent, so the ends of rows shorter than 32 characters, and the rows
    // below the art's last row, stay see-through.
    image.pixels.assign(kSize * kSize, 0u);
    for (std::size_t y = 0; y < rowCount && y < kSize; ++y) {
        // Characters past column 32 are dropped and rows past 32 are cut off by the loop bound, so
        // oversized art is cropped instead of running past the buffer.
        const std::size_t len = std::min<std::size_t>(std::strlen(rows[y]), kSize);
        for (std::size_t x = 0; x < len; ++x) {
            image.pixels[y * kSize + x] = paletteColour(rows[y][x]);
        }
    }
    return image;
}

const char* const kArrowArt[] = {
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooog####",
    "#oo#oog#",
    "#o#.#oo#",
    "##..#oog#",
    "#....#oo#",
    ".....#oog#",
    "......#oo#",
    "......###",
};

const char* const kHandArt[] = {
    "......##",
    ".....#oo#",
    ".....#oo#",
    ".....#oo#",
    ".....#oo#",
    ".....#oo###",
    ".....#oo#oo##",
    ".....#oo#oo#o##",
    "..##.#oo#oo#o#o#",
    ".#oo##oooooooooo#",
    ".#ooo#ooooooooog#",
    "..#oooooooooooog#",
    "...#ooooooooooog#",
    "...#oooooooooog#",
    "....#ooooooooog#",
    "....#oooooooog#",
    ".....#ooooooog#",
    ".....#########",
};

const char* const kBusyArt[] = {
    "###############",
    "#ggggggggggggg#",
    "###############",
    ".#yyyyyyyyyyy#",
    ".#oyyyyyyyyyo#",
    "..#oyyyyyyyo#",
    "...#ooyyyoo#",
    "....#ooyoo#",
    ".....#oyo#",
    "......#y#",
    "......#y#",
    ".....#oyo#",
    "....#ooyoo#",
    "...#oooyooo#",
    "..#ooooyoooo#",
    ".#ooooyyyoooo#",
    ".#ooyyyyyyyoo#",
    "###############",
    "#ggggggggggggg#",
    "###############",
};

// The window icon: a hexagonal tile with a bright path crossing it, drawn
// from its geometry so that it scales cleanly if the size ever changes.
BuiltinImage makeIcon()
{
    BuiltinImage image;
    image.id = BuiltinImages::kIcon;
    image.width = kSize;
    image.height = kSize;
    image.pixels.assign(kSize * kSize, 0u);
    // The centre sits between pixels 15 and 16, so the 32-pixel grid is symmetric; halfHeight is
    // about 12.99, so rows 0-2 and 29-31 (dy of 13.5 or more) fall outside the hexagon.
    const double cx = 15.5, cy = 15.5, radius = 15.0;
    const double halfHeight = radius * std::sqrt(3.0) / 2.0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = std::fabs(x - cx), dy = std::fabs(y - cy);
            // Inside a flat-topped hexagon: below the top edge and inside the slanted sides.
            const double edge = std::max(dy / halfHeight, (dx + dy / std::sqrt(3.0)) / radius);
            // edge is 0 at the centre and 1.0 on the outline; pixels beyond it keep their
            // transparent 0.
            if (edge > 1.0) {
                continue;
            }
            std::uint32_t colour;
            if (edge > 0.88) {
                colour = 0xFF1A2A40u; // rim
            } else {
                // The fill darkens downward, with red fixed at 0x20: at y = 0 shade is 1.0, giving
                // green 160 and blue 240; at y = 31 shade is about 0.564, giving green 107 and
                // blue 152.
                const double shade = 1.0 - 0.45 * (y / double(kSize));
                const auto g = static_cast<std::uint32_t>(120 * shade + 40);
                const auto b = static_cast<std::uint32_t>(200 * shade + 40);
                colour = 0xFF000000u | (0x20u << 16) | (g << 8) | b;
            }
            // A curved path: part of a ring around the lower-left corner.
            const double ring = std::hypot(x - 4.0, y - 28.0);
            // Pixels 14 to 18 away from (4, 28) take the path colour, but only inside the rim, so
            // the rim stays unbroken.
            if (std::fabs(ring - 16.0) < 2.0 && edge <= 0.88) {
                colour = 0xFFF0D060u;
            }
            image.pixels[y * kSize + x] = colour;
        }
    }
    return image;
}

const std::array<BuiltinImage, 4>& table()
{
    // Built on the first call only, and the language guarantees that this one-time initialisation
    // is done by a single thread.
    static const std::array<BuiltinImage, 4> images = {
        makeIcon(),
        fromArt(BuiltinImages::kArrow, 0, 0, kArrowArt, std::size(kArrowArt)),
        fromArt(BuiltinImages::kHand, 6, 0, kHandArt, std::size(kHandArt)),
        fromArt(BuiltinImages::kBusy, 7, 10, kBusyArt, std::size(kBusyArt)),
    };
    return images;
}

} // namespace

const BuiltinImage* BuiltinImages::find(int id)
{
    // A linear scan of the four entries; an unknown id gives null, and a found pointer refers into
    // the static table, so it must not be freed.
    for (const BuiltinImage& image : table()) {
        if (image.id == id) {
            return &image;
        }
    }
    return nullptr;
}

} // namespace plat
