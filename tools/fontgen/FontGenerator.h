// Makes a bitmap font from a TrueType font: rasterises the glyphs of a
// character set with FreeType (anti-aliased, optionally outlined and shadowed),
// packs them into one RGBA image by the engine's cell layout and writes the
// image and the font description XML that names it.
#pragma once

#include <string>

namespace tools {

class FontGenerator {
public:
    struct Options {
        std::string ttfPath;
        int pixelSize = 16;
        std::string outBase;     // "dir/name": writes dir/name.xml and dir/name.png
        std::string resourceDir; // how the game names dir; the image is resourceDir/name.png
        std::string charset = "ascii";
        int gap = 1;
        int atlasWidth = 0; // 0 chooses one
        unsigned fillColour = 0xFFFFFF;
        int outline = 0; // outline radius in pixels
        unsigned outlineColour = 0x000000;
        int shadowX = 0, shadowY = 0; // shadow offset in pixels, right and down
        unsigned shadowColour = 0x000000;
        float shadowOpacity = 0.5f;
    };

    struct Result {
        std::string xmlPath;
        std::string pngPath;
        int glyphCount = 0;
        int imageWidth = 0;
        int imageHeight = 0;
    };

    explicit FontGenerator(Options options);

    // Throws std::runtime_error (or std::invalid_argument for bad options)
    // with a message for the user; writes nothing useful on failure.
    Result run();

private:
    Options options_;
};

} // namespace tools
