/*
 * Turns a scalable font into a bitmap font image and its XML description. run() checks the
 * options, renders each byte of the character set with FreeType into coverage bytes and keeps only
 * glyphs that exist and are not blank. It then sets one shared cell height from the font metrics
 * and the glyphs, and widens each body for outline and shadow. GlyphAtlas picks or checks the
 * image width, and the same placement is replayed to paint each cell, compositing shadow, outline
 * and fill in straight alpha before the PNG and XML are written.
 */
#include "tools/fontgen/FontGenerator.h"

#include "tools/fontgen/CharacterSet.h"
#include "tools/fontgen/GlyphAtlas.h"
#include "tools/toolbase/PngImage.h"
#include "tools/toolbase/XmlWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tools {

namespace {

// Largest image side accepted; the same 8192 appears in validate's message and in the command-line
// range for --width.
constexpr int kMaxImageSide = 8192;

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// One rendered glyph as FreeType gives it: coverage bytes, row by row.
struct RasterGlyph {
    uint8_t byte = 0;
    int left = 0;    // from the pen to the first column
    int top = 0;     // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0; // whole pixels
    std::vector<uint8_t> coverage;
};

// A straight (not premultiplied) colour with alpha, all 0..1.
struct Paint {
    double r = 0, g = 0, b = 0, a = 0;
};

// Splits 0xRRGGBB into channels scaled to 0..1: 0xFF8000 gives r 1.0, g 128/255 ≈ 0.502, b 0.
Paint paintOf(unsigned rgb, double alpha)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Source over destination, both straight.
Paint over(const Paint& src, const Paint& dst)
{
    // Straight-alpha "over": the result alpha covers both layers, and each colour is weighted by
    // its layer's contribution and divided back by that alpha.
    double a = src.a + dst.a * (1.0 - src.a);
    if (a <= 0.0)
        return {};
    auto mix = [&](double s, double d) { return (s * src.a + d * dst.a * (1.0 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

uint8_t toByte(double value)
{
    // Clamps before rounding, so 0.5 becomes 127.5 and rounds to 128, and values past 1 give 255.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

int ceilPixels(FT_Pos value26_6)
{
    // Rounds a 26.6 fixed-point value up to whole pixels: 1000 (15.625 px) becomes 1063 >> 6 = 16.
    return static_cast<int>((value26_6 + 63) >> 6);
}

std::string ftError(const char* what, FT_Error error)
{
    const char* text = FT_Error_String(error);
    return std::string(what) + " (FreeType error " + std::to_string(error) +
           (text ? std::string(": ") + text : std::string()) + ")";
}

bool isBlank(const RasterGlyph& glyph)
{
    return std::all_of(glyph.coverage.begin(), glyph.coverage.end(), [](uint8_t c) { return c == 0; });
}

RasterGlyph renderGlyph(FT_Face face, uint8_t byte, char32_t code)
{
    if (FT_Error error = FT_Load_Char(face, code, FT_LOAD_RENDER))
        throw std::runtime_error(ftError("cannot render character", error) + " " +
                                 std::to_string(byte));
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    RasterGlyph glyph;
    glyph.byte = byte;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The advance rounds to the nearest pixel rather than up: 608 (9.5 px) becomes 640 >> 6 = 10.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // An empty bitmap leaves width, rows and coverage empty, and isBlank() then reports it blank,
    // as all_of is true for no elements.
    if (bitmap.width == 0 || bitmap.rows == 0)
        return glyph;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256)
        throw std::runtime_error("character " + std::to_string(byte) +
                                 " did not render as 8-bit coverage");
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + glyph.width, &glyph.coverage[static_cast<size_t>(y * glyph.width)]);
    }
    return glyph;
}

// Greatest value within the radius around each pixel: the outline's shape.
std::vector<double> dilate(const std::vector<double>& alpha, int width, int height, int radius)
{
    std::vector<double> out(alpha.size(), 0.0);
    // With radius 2, reach is 6: the offset (2,1) at distance² 5 counts, while (2,2) at 8 does
    // not; plain r² = 4 would drop (2,1).
    int reach = radius * radius + radius; // a rounder disc than r²
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double best = 0.0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    if (dx * dx + dy * dy > reach || sx < 0 || sy < 0 || sx >= width || sy >= height)
                        continue;
                    best = std::max(best, alpha[static_cast<size_t>(sy * width + sx)]);
                }
            out[static_cast<size_t>(y * width + x)] = best;
        }
    return out;
}

void validate(const FontGenerator::Options& o)
{
    auto check = [](bool ok, const std::string& message) {
        if (!ok)
            throw std::invalid_argument(message);
    };
    check(!o.ttfPath.empty(), "no TrueType font given (--ttf)");
    check(!o.outBase.empty(), "no output given (--out)");
    // An --out like "fonts/" has an empty file name and is rejected, since that name is used for
    // both the PNG and the XML.
    check(!std::filesystem::path(o.outBase).filename().empty(), "--out must end in a file name");
    check(o.pixelSize >= 4 && o.pixelSize <= 256, "size must be from 4 to 256 pixels");
    check(o.gap >= 0 && o.gap <= 16, "gap must be from 0 to 16");
    check(o.atlasWidth == 0 || (o.atlasWidth >= 16 && o.atlasWidth <= kMaxImageSide),
          "width must be from 16 to 8192");
    check(o.outline >= 0 && o.outline <= 8, "outline must be from 0 to 8");
    check(o.shadowX >= 0 && o.shadowX <= 16 && o.shadowY >= 0 && o.shadowY <= 16,
          "shadow offsets must be from 0 to 16");
    check(o.shadowOpacity >= 0.0f && o.shadowOpacity <= 1.0f, "shadow opacity must be from 0 to 1");
}

} // namespace

FontGenerator::FontGenerator(Options options) : options_(std::move(options)) {}

FontGenerator::Result FontGenerator::run()
{
    const Options& o = options_;
    validate(o);
    CharacterSet charset = CharacterSet::named(o.charset);

    FT_Library rawLibrary = nullptr;
    if (FT_Error error = FT_Init_FreeType(&rawLibrary))
        throw std::runtime_error(ftError("cannot start FreeType", error));
    LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_Error error = FT_New_Face(library.get(), o.ttfPath.c_str(), 0, &rawFace))
        throw std::runtime_error(ftError(("cannot open font " + o.ttfPath).c_str(), error));
    // face is declared after library, so it is destroyed first and FT_Done_Face runs before
    // FT_Done_FreeType.
    FacePtr face(rawFace);
    if (!FT_IS_SCALABLE(face))
        throw std::runtime_error(o.ttfPath + " is not a scalable font");
    if (FT_Error error = FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(o.pixelSize)))
        throw std::runtime_error(ftError("cannot set the pixel size", error));

    // Characters without a glyph in the face, and blank ones (the space),
    // are left out: the engine advances those by the space width.
    int spaceWidth = (o.pixelSize + 2) / 3;
    // A space glyph in the face replaces the fallback of (size + 2) / 3, which is 6 at size 16,
    // with its own rounded advance.
    if (FT_Get_Char_Index(face.get(), U' ') != 0)
        spaceWidth = renderGlyph(face.get(), ' ', U' ').advance;
    std::vector<RasterGlyph> glyphs;
    for (const CharacterSet::Entry& entry : charset.entries()) {
        // Index 0 means the face has no glyph for the code, and such bytes are skipped without
        // error.
        if (FT_Get_Char_Index(face.get(), entry.code) == 0)
            continue;
        RasterGlyph glyph = renderGlyph(face.get(), entry.byte, entry.code);
        if (!isBlank(glyph))
            glyphs.push_back(std::move(glyph));
    }
    if (glyphs.empty())
        throw std::runtime_error(o.ttfPath + " has no visible glyph in the character set " +
                                 o.charset);

    // Every cell shares one baseline; the line box reaches the font's ascender
    // and descender, or further when some glyph does.
    const FT_Size_Metrics& metrics = face->size->metrics;
    int ascent = ceilPixels(metrics.ascender);
    int descent = ceilPixels(-metrics.descender);
    for (const RasterGlyph& g : glyphs) {
        ascent = std::max(ascent, g.top);
        descent = std::max(descent, g.rows - g.top);
    }
    // Outline and shadow widen each body and heighten each cell; the overlaps
    // take the extra pixels back out of the advance and the line spacing.
    const int margin = o.outline;
    // Example: ascent 12, descent 4, outline 1 and shadow down 2 give a cell 12 + 4 + 2 + 2 = 20
    // rows tall.
    const int height = ascent + descent + 2 * margin + o.shadowY;
    const int leftOverlap = margin;
    const int rightOverlap = margin + o.shadowX;
    const int topOverlap = margin;
    const int bottomOverlap = margin + o.shadowY;

    std::vector<int> bodies;
    for (const RasterGlyph& g : glyphs)
        bodies.push_back(g.width + 2 * margin + o.shadowX);
    int imageWidth = o.atlasWidth;
    if (imageWidth == 0)
        imageWidth = GlyphAtlas::chooseWidth(bodies, o.gap, height, kMaxImageSide);
    // When chooseWidth found the widest cell too wide it returned 0, and this check then throws
    // for the first glyph.
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (bodies[i] + 2 * o.gap > imageWidth)
            throw std::runtime_error("character " + std::to_string(glyphs[i].byte) +
                                     " does not fit in an image " + std::to_string(imageWidth) +
                                     " pixels wide");
    // A dry run of the same placement as the painting loop below, so the image is exactly as tall
    // as the cells need.
    int imageHeight = GlyphAtlas::packedHeight(bodies, o.gap, height, imageWidth);
    if (imageHeight > kMaxImageSide)
        throw std::runtime_error("the glyphs need an image " + std::to_string(imageHeight) +
                                 " pixels tall; give a larger --width or a smaller --size");

    PngImage image(imageWidth, imageHeight, PngImage::Format::Rgba);
    // Cells are placed in the order of glyphs, the same order the glyph elements are written to
    // the XML, so the layout derived from the XML finds each glyph where it was painted.
    GlyphAtlas atlas(imageWidth, o.gap, height);
    const bool hasShadow = o.shadowX > 0 || o.shadowY > 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const RasterGlyph& g = glyphs[i];
        const int body = bodies[i];
        GlyphAtlas::Cell cell = atlas.place(body);
        const size_t area = static_cast<size_t>(body) * static_cast<size_t>(height);
        std::vector<double> fill(area, 0.0);
        // ascent ≥ top and descent ≥ rows − top hold for every kept glyph, so the copy below stays
        // inside the cell: with ascent 12, top 10 and margin 1 the glyph starts at row 3.
        const int originX = margin, originY = margin + ascent - g.top;
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                fill[static_cast<size_t>((originY + y) * body + originX + x)] =
                    g.coverage[static_cast<size_t>(y * g.width + x)] / 255.0;
        // With no outline the fill itself is the shape the shadow is cast from.
        std::vector<double> outline = margin > 0 ? dilate(fill, body, height, margin) : fill;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < body; ++x) {
                const size_t at = static_cast<size_t>(y * body + x);
                Paint paint;
                if (hasShadow) {
                    // The shadow is the outline shape shifted by the offset; pixels within the
                    // offset of the top or left edge get none.
                    int sx = x - o.shadowX, sy = y - o.shadowY;
                    if (sx >= 0 && sy >= 0)
                        paint = paintOf(o.shadowColour,
                                        outline[static_cast<size_t>(sy * body + sx)] * o.shadowOpacity);
                }
                if (margin > 0)
                    paint = over(paintOf(o.outlineColour, outline[at]), paint);
                paint = over(paintOf(o.fillColour, fill[at]), paint);
                uint8_t* px = image.pixel(cell.left + x, cell.top + y);
                px[3] = toByte(paint.a);
                // Colour is written only where alpha is nonzero, so fully transparent pixels keep
                // the RGB the image was created with.
                if (px[3] != 0) {
                    px[0] = toByte(paint.r);
                    px[1] = toByte(paint.g);
                    px[2] = toByte(paint.b);
                }
            }
    }

    std::filesystem::path out(o.outBase);
    std::string name = out.filename().string();
    if (out.has_parent_path())
        std::filesystem::create_directories(out.parent_path());
    Result result;
    result.xmlPath = o.outBase + ".xml";
    result.pngPath = o.outBase + ".png";
    result.glyphCount = static_cast<int>(glyphs.size());
    result.imageWidth = imageWidth;
    result.imageHeight = imageHeight;

    // family_name and style_name may each be null, so a space joins them only when both add text.
    std::string faceName = face->family_name ? face->family_name : "";
    if (face->style_name && *face->style_name)
        faceName += std::string(faceName.empty() ? "" : " ") + face->style_name;
    XmlWriter xml;
    xml.open("font");
    xml.attribute("face", faceName);
    // The image path is resourceDir/name.png, or just name.png when resourceDir is empty: the name
    // the game uses, not the path written on disk.
    xml.attribute("image", (o.resourceDir.empty() ? std::string() : o.resourceDir + "/") + name + ".png");
    xml.attribute("height", height);
    xml.attribute("spaceWidth", spaceWidth);
    xml.attribute("gap", o.gap);
    xml.attribute("leftOverlap", leftOverlap);
    xml.attribute("rightOverlap", rightOverlap);
    xml.attribute("topOverlap", topOverlap);
    xml.attribute("bottomOverlap", bottomOverlap);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const RasterGlyph& g = glyphs[i];
        xml.open("glyph");
        xml.attribute("char", static_cast<int>(g.byte));
        xml.attribute("a", g.left);
        // a, b and c sum to advance + 2·outline + shadowX, which is leftOverlap + rightOverlap
        // more than the glyph's advance; with advance 9, left 1 and width 7, c is 1.
        xml.attribute("b", bodies[i]);
        xml.attribute("c", g.advance - g.left - g.width);
        xml.close();
    }
    xml.close();

    // Nothing is saved until every glyph is painted, so an error before this point writes no image
    // or XML.
    image.save(result.pngPath);
    xml.save(result.xmlPath);
    return result;
}

} // namespace tools
