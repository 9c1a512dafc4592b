/*
 * Replays the engine's row-by-row layout: place() moves a cursor right by each cell and its gaps,
 * wrapping to a new row when the next one would cross the width. packedHeight runs that over a
 * list, and chooseWidth doubles the width until the packing is no taller than wide.
 */
#include "tools/fontgen/GlyphAtlas.h"

#include <algorithm>

namespace tools {

GlyphAtlas::GlyphAtlas(int imageWidth, int gap, int height)
    : width_(imageWidth), gap_(gap), height_(height)
{
}

GlyphAtlas::Cell GlyphAtlas::place(int body)
{
    // Width 64, gap 1, cursor 56, body 7: 2 + 56 + 7 = 65 exceeds 64, so the cell wraps.
    if (width_ < 2 * gap_ + cursorX_ + body) {
        cursorY_ += 2 * gap_ + height_;
        cursorX_ = 0;
    }
    Cell cell{gap_ + cursorX_, gap_ + cursorY_, gap_ + cursorX_ + body, gap_ + cursorY_ + height_};
    cursorX_ += body + 2 * gap_;
    usedHeight_ = cursorY_ + 2 * gap_ + height_;
    return cell;
}

int GlyphAtlas::packedHeight(const std::vector<int>& bodies, int gap, int height, int imageWidth)
{
    GlyphAtlas atlas(imageWidth, gap, height);
    for (int body : bodies)
        atlas.place(body);
    return atlas.usedHeight();
}

int GlyphAtlas::chooseWidth(const std::vector<int>& bodies, int gap, int height, int maxWidth)
{
    int widest = 0;
    for (int body : bodies)
        widest = std::max(widest, body + 2 * gap);
    if (widest > maxWidth)
        return 0;
    int width = 16;
    while (width < widest)
        width *= 2;
    while (width < maxWidth && packedHeight(bodies, gap, height, width) > width)
        width *= 2;
    return std::min(width, maxWidth);
}

} // namespace tools
