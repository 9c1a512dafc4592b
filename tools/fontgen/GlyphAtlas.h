// Lays glyph cells out in a font image the way the engine's font loader
// derives them: left to right in file order, each glyph body wide and the
// font height tall with a blank gap on every side, starting a new row when
// the next cell would pass the image's right edge.
#pragma once

#include <vector>

namespace tools {

class GlyphAtlas {
public:
    struct Cell {
        int left, top, right, bottom; // the glyph body, right and bottom exclusive
    };

    GlyphAtlas(int imageWidth, int gap, int height);

    // The cell of the next glyph of the given body width.
    Cell place(int body);
    // Image rows the cells placed so far need (0 before the first).
    int usedHeight() const { return usedHeight_; }

    // Rows needed for the bodies at the given image width.
    static int packedHeight(const std::vector<int>& bodies, int gap, int height, int imageWidth);
    // The smallest power-of-two width (at least 16) that holds the widest cell
    // and whose packing is no taller than wide; capped at maxWidth, where the
    // packing may then be taller. 0 when the widest cell exceeds maxWidth.
    static int chooseWidth(const std::vector<int>& bodies, int gap, int height, int maxWidth);

private:
    int width_;
    int gap_;
    int height_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int usedHeight_ = 0;
};

} // namespace tools
