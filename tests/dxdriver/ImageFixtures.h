// Small image files made in memory for the surface and codec tests: PNG in any
// colour type, bit depth and interlacing, JPEG in colour or grey, and the
// header surgery that makes oversized or broken variants of them; and the
// pixels a decoded surface holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Surface;
}

namespace imagefixtures {

struct PngLayout {
    int width = 1;
    int height = 1;
    int colorType = 6;    // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // Rows exactly as PNG stores them (packed samples, 16-bit big-endian).
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> palette;       // r, g, b triples
    std::vector<uint8_t> transparency;  // tRNS: palette alphas, or the grey/RGB key as stored
};

std::string encodePng(const PngLayout& layout);

// One PNG of 8-bit pixels given as 0xAARRGGBB values, row after row.
std::string encodeRgbaPng(int width, int height, const std::vector<uint32_t>& argb, bool interlaced = false);
std::string encodeRgbPng(int width, int height, const std::vector<uint32_t>& rgb);
std::string encodeGreyPng(int width, int height, const std::vector<uint8_t>& grey, bool interlaced = false);

// components 3 (pixels r, g, b) or 1 (grey).
std::string encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                       int quality = 95, bool progressive = false);

// A progressive grey JPEG of one flat shade whose scan script sends every
// coefficient on its own, in refinements + 1 steps of successive
// approximation: (refinements + 1) x 64 scans, each over the whole image.
std::string encodeManyScanJpeg(int width, int height, int refinements);

// The PNG with its header's width and height replaced (the header's CRC is
// recomputed, so only the size is wrong).
std::string withPngSize(const std::string& png, uint32_t width, uint32_t height);
// The JPEG with the size in its frame header replaced.
std::string withJpegSize(const std::string& jpeg, uint16_t width, uint16_t height);

// x * a / 255 rounded to nearest: the premultiplied colour byte.
uint8_t premultiplied(uint8_t colour, uint8_t alpha);
uint32_t premultipliedPixel(uint32_t argb);

// The pixels of an engine surface, row after row; empty when it is no
// EngineSurface or has no pixels.
std::vector<uint32_t> pixelsOf(engine::Surface* surface);

} // namespace imagefixtures
