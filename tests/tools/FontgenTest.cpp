// fontgen writes a font image and description that the engine's font loader
// reads back: the cells it derives from the glyph order must hold exactly the
// glyphs' pixels.

#include "tools/ToolHarness.h"
#include "tools/toolbase/PngImage.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace {

// The tool and Rasteriser load the same font file, so the tool's glyphs can be checked against
// FreeType's own rendering at the same pixel size.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A half-open rectangle: left and top are inside, right and bottom one past the last pixel.
struct Cell {
    int left, top, right, bottom;
};

// The loader's placement: cells left to right in file order, body wide and
// height tall with gap blank pixels on every side; a new row starts when
// W < 2 * gap + cursorX + body.
std::vector<Cell> placeCells(int imageWidth, int gap, int height, const std::vector<int>& bodies)
{
    // The cursor is the outer corner of the next cell, gap included; each cell takes body + 2 *
    // gap across and height + 2 * gap down.
    std::vector<Cell> cells;
    int cursorX = 0, cursorY = 0;
    for (int body : bodies) {
        // With width 100, gap 1 and bodies of 30, cells land at left 1, 33 and 65 with the cursor
        // at 96; the fourth needs 2 + 96 + 30 = 128 > 100, so it starts a row at top 13.
        if (imageWidth < 2 * gap + cursorX + body) {
            cursorY += 2 * gap + height;
            cursorX = 0;
        }
        cells.push_back({gap + cursorX, gap + cursorY, gap + cursorX + body, gap + cursorY + height});
        cursorX += body + 2 * gap;
    }
    return cells;
}

// FreeType's own rendering of one character, for comparison.
class Rasteriser {
public:
    // EXPECT rather than ASSERT, since a constructor cannot return early; a failure still marks
    // the test failed.
    explicit Rasteriser(int pixelSize)
    {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Face(library_, kFont.c_str(), 0, &face_), 0);
        EXPECT_EQ(FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)), 0);
    }
    // The face is released before the library that created it.
    ~Rasteriser()
    {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }

    struct Glyph {
        int left, width, advance;
        long coverageSum;
    };

    // FT_LOAD_RENDER yields an 8-bit coverage bitmap; bitmap_left is the left bearing in pixels,
    // and advance.x is in 26.6 fixed point, so adding 32 before shifting by 6 rounds to the
    // nearest pixel (608, 9.5 pixels, becomes 10).
    Glyph render(char32_t code)
    {
        EXPECT_EQ(FT_Load_Char(face_, code, FT_LOAD_RENDER), 0);
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        Glyph g{face_->glyph->bitmap_left, static_cast<int>(bitmap.width),
                static_cast<int>((face_->glyph->advance.x + 32) >> 6), 0};
        // Rows lie pitch bytes apart; the coverage sum is what the glyph's cell alpha must add up
        // to.
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x)
                g.coverageSum += bitmap.buffer[y * static_cast<unsigned>(bitmap.pitch) + x];
        return g;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// font is the first XML element and glyphs the rest in file order; cells are recomputed from them
// with placeCells.
struct Font {
    ToolHarness::Element font;
    std::vector<ToolHarness::Element> glyphs;
    std::vector<Cell> cells;
    tools::PngImage image;

    // The width that outline and shadow add to each body beyond the plain advance.
    int overlapSum() const { return font.number("leftOverlap") + font.number("rightOverlap"); }
};

// An empty XML yields a default Font with no glyphs; otherwise each glyph's b attribute is its
// body width, placed in file order.
Font readFont(const std::string& base)
{
    Font f;
    auto elements = ToolHarness::parseElements(ToolHarness::readFile(base + ".xml"));
    EXPECT_FALSE(elements.empty());
    if (elements.empty())
        return f;
    f.font = elements[0];
    EXPECT_EQ(f.font.name, "font");
    f.glyphs.assign(elements.begin() + 1, elements.end());
    f.image = tools::PngImage::load(base + ".png");
    std::vector<int> bodies;
    for (const auto& g : f.glyphs) {
        EXPECT_EQ(g.name, "glyph");
        bodies.push_back(g.number("b"));
    }
    f.cells = placeCells(f.image.width(), f.font.number("gap"), f.font.number("height"), bodies);
    return f;
}

// Every cell lies inside the image and apart from the others, every pixel
// outside the cells is fully transparent, and every cell shows something.
void expectCleanAtlas(const Font& f)
{
    // owner holds, per pixel, the index of the cell covering it or -1, which both catches
    // overlapping cells and marks the pixels the last scan must find transparent.
    std::vector<int> owner(static_cast<size_t>(f.image.width() * f.image.height()), -1);
    for (size_t i = 0; i < f.cells.size(); ++i) {
        const Cell& c = f.cells[i];
        // A failed ASSERT returns from this helper only, ending the atlas check for this font.
        ASSERT_TRUE(c.left >= 0 && c.top >= 0 && c.right <= f.image.width() && c.bottom <= f.image.height())
            << "char " << f.glyphs[i].at("char") << " cell outside the image";
        int maxAlpha = 0;
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x) {
                int& o = owner[static_cast<size_t>(y * f.image.width() + x)];
                ASSERT_EQ(o, -1) << "cells of chars " << f.glyphs[static_cast<size_t>(o)].at("char") << " and "
                                 << f.glyphs[i].at("char") << " overlap";
                o = static_cast<int>(i);
                maxAlpha = std::max(maxAlpha, static_cast<int>(f.image.pixel(x, y)[3]));
            }
        EXPECT_GT(maxAlpha, 0) << "char " << f.glyphs[i].at("char") << " has an empty cell";
    }
    // Any pixel outside every cell must have alpha 0.
    for (int y = 0; y < f.image.height(); ++y)
        for (int x = 0; x < f.image.width(); ++x)
            if (owner[static_cast<size_t>(y * f.image.width() + x)] < 0) {
                ASSERT_EQ(f.image.pixel(x, y)[3], 0) << "stray pixel at " << x << "," << y;
            }
}

std::set<int> charsOf(const Font& f)
{
    std::set<int> chars;
    for (const auto& g : f.glyphs)
        chars.insert(g.number("char"));
    return chars;
}

} // namespace

TEST(Fontgen, CellRuleWrapsWhenTheNextCellPassesTheRightEdge)
{
    // An image 100 wide, gap 1, height 10, four bodies of 30.
    std::vector<Cell> cells = placeCells(100, 1, 10, {30, 30, 30, 30});
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].left, 1);
    EXPECT_EQ(cells[1].left, 33);
    EXPECT_EQ(cells[2].left, 65);
    EXPECT_EQ(cells[2].top, 1);
    EXPECT_EQ(cells[3].left, 1);
    EXPECT_EQ(cells[3].top, 13);
    EXPECT_EQ(cells[3].bottom, 23);
}

TEST(Fontgen, PlainFontCellsHoldExactlyEachGlyph)
{
    ToolHarness h;
    auto run = ToolHarness::run(FONTGEN_PATH, {"--ttf", kFont, "--size", "16", "--out", h.dir() + "/f/body",
                                               "--res-dir", "fonts"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Font f = readFont(h.dir() + "/f/body");
    // Rendered at the same pixel size as --size so metrics compare one to one.
    Rasteriser ft(16);

    EXPECT_NE(f.font.at("face").find("DejaVu Sans"), std::string::npos);
    EXPECT_EQ(f.font.at("image"), "fonts/body.png");
    // The space gets no glyph; its width is the plain advance of the space character.
    EXPECT_EQ(f.font.number("spaceWidth"), ft.render(U' ').advance);
    EXPECT_EQ(f.font.number("gap"), 1);
    EXPECT_GE(f.font.number("height"), 16);
    for (const char* key : {"leftOverlap", "rightOverlap", "topOverlap", "bottomOverlap"})
        EXPECT_EQ(f.font.number(key), 0) << key;

    // Every printable character but the blank space, in byte order.
    std::vector<int> chars;
    for (const auto& g : f.glyphs)
        chars.push_back(g.number("char"));
    std::vector<int> expected;
    // Printable ASCII without the space runs from 33 to 126.
    for (int c = 33; c <= 126; ++c)
        expected.push_back(c);
    EXPECT_EQ(chars, expected);

    expectCleanAtlas(f);
    for (size_t i = 0; i < f.glyphs.size(); ++i) {
        const auto& g = f.glyphs[i];
        Rasteriser::Glyph r = ft.render(static_cast<char32_t>(g.number("char")));
        // a is the left bearing, b the body width and c the rest, so a + b + c must equal the
        // rounded advance.
        EXPECT_EQ(g.number("a"), r.left) << "char " << g.at("char");
        EXPECT_EQ(g.number("b"), r.width) << "char " << g.at("char");
        EXPECT_EQ(g.number("a") + g.number("b") + g.number("c"), r.advance) << "char " << g.at("char");
        long alphaSum = 0;
        // The cell's alpha must add up to FreeType's coverage sum, catching glyphs cut short or
        // shifted in their cell; every visible pixel must be white, so the shape lives only in
        // alpha.
        for (int y = f.cells[i].top; y < f.cells[i].bottom; ++y)
            for (int x = f.cells[i].left; x < f.cells[i].right; ++x) {
                const uint8_t* p = f.image.pixel(x, y);
                alphaSum += p[3];
                if (p[3] != 0) {
                    ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "glyphs are white";
                }
            }
        EXPECT_EQ(alphaSum, r.coverageSum) << "char " << g.at("char") << " is not the glyph in its cell";
    }
}

TEST(Fontgen, OutlineAndShadowWidenBodiesAndSetOverlaps)
{
    ToolHarness h;
    auto run = ToolHarness::run(FONTGEN_PATH, {"--ttf", kFont, "--size", "20", "--out", h.dir() + "/fx",
                                               "--outline", "2", "--shadow", "3,1", "--color", "FF0000",
                                               "--outline-color", "0000FF", "--gap", "2", "--width", "200"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Font f = readFont(h.dir() + "/fx");
    Rasteriser ft(20);

    EXPECT_EQ(f.image.width(), 200);
    EXPECT_EQ(f.font.number("gap"), 2);
    // Outline 2 adds 2 on every side and shadow 3,1 adds 3 right and 1 down: left 2, right 2 + 3 =
    // 5, top 2, bottom 2 + 1 = 3.
    EXPECT_EQ(f.font.number("leftOverlap"), 2);
    EXPECT_EQ(f.font.number("rightOverlap"), 5);
    EXPECT_EQ(f.font.number("topOverlap"), 2);
    EXPECT_EQ(f.font.number("bottomOverlap"), 3);
    // The advance the engine measures is the plain glyph's.
    for (const auto& g : f.glyphs) {
        Rasteriser::Glyph r = ft.render(static_cast<char32_t>(g.number("char")));
        // The body grows by the outline on both sides plus the shadow's 3.
        EXPECT_EQ(g.number("b"), r.width + 2 * 2 + 3) << "char " << g.at("char");
        // Removing both overlaps from a + b + c leaves the plain advance.
        EXPECT_EQ(g.number("a") + g.number("b") + g.number("c") - f.overlapSum(), r.advance) << "char " << g.at("char");
    }
    expectCleanAtlas(f);
    bool fill = false, outline = false;
    // At least one pixel must be opaque fill red and one opaque outline blue.
    for (size_t i = 0; i < f.image.bytes().size(); i += 4) {
        const uint8_t* p = &f.image.bytes()[i];
        fill = fill || (p[0] == 255 && p[1] == 0 && p[2] == 0 && p[3] == 255);
        outline = outline || (p[0] == 0 && p[1] == 0 && p[2] == 255 && p[3] == 255);
    }
    EXPECT_TRUE(fill);
    EXPECT_TRUE(outline);
}

TEST(Fontgen, CharacterSetsChooseTheHighBytes)
{
    struct Case {
        const char* charset;
        std::vector<int> present;
        std::vector<int> absent;
    };
    // 128 is the euro sign in cp1252 and a control code in latin1; 129 is
    // undefined in cp1252; 160 (no-break space) is blank, so it takes the
    // space width.
    const Case cases[] = {
        {"ascii", {33, 65, 126}, {32, 128, 160, 233}},
        {"latin1", {65, 173, 233, 255}, {128, 129, 159, 160}},
        {"cp1252", {65, 128, 130, 159, 233}, {129, 141, 160}},
    };
    ToolHarness h;
    Rasteriser ft(12);
    // Each character set gets its own output, checked for bytes it must and must not contain.
    for (const Case& c : cases) {
        std::string out = h.dir() + "/" + c.charset;
        auto run =
            ToolHarness::run(FONTGEN_PATH, {"--ttf", kFont, "--size", "12", "--out", out, "--charset", c.charset});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Font f = readFont(out);
        std::set<int> chars = charsOf(f);
        for (int b : c.present)
            EXPECT_TRUE(chars.count(b)) << c.charset << " lacks " << b;
        for (int b : c.absent)
            EXPECT_FALSE(chars.count(b)) << c.charset << " has " << b;
        expectCleanAtlas(f);
        if (std::string(c.charset) != "cp1252")
            continue;
        for (const auto& g : f.glyphs) {
            if (g.number("char") == 128) {
                // In cp1252 byte 128 must be drawn from U+20AC, so its body width equals
                // FreeType's euro glyph.
                EXPECT_EQ(g.number("b"), ft.render(U'\u20AC').width);
            }
        }
    }
}

TEST(Fontgen, SameInputGivesSameBytes)
{
    ToolHarness h;
    for (const char* dir : {"/one", "/two"}) {
        auto run = ToolHarness::run(FONTGEN_PATH, {"--ttf", kFont, "--size", "14", "--out", h.dir() + dir + "/f",
                                                   "--res-dir", "fonts", "--outline", "1", "--charset", "latin1"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // Two runs with identical arguments must give byte-identical XML and image.
    for (const char* file : {"/f.xml", "/f.png"})
        EXPECT_EQ(ToolHarness::readFile(h.dir() + "/one" + file), ToolHarness::readFile(h.dir() + "/two" + file))
            << file;
}

TEST(Fontgen, BadInputFailsWithAMessage)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    ToolHarness h;
    const std::string out = h.dir() + "/bad";
    // Exit code 1 marks bad values, 2 a usage error such as the missing --out in the last case.
    const Case cases[] = {
        {{"--ttf", h.dir() + "/missing.ttf", "--size", "16", "--out", out}, 1, "cannot open font"},
        {{"--ttf", kFont, "--size", "2", "--out", out}, 1, "--size"},
        {{"--ttf", kFont, "--size", "16", "--out", out, "--charset", "ebcdic"}, 1, "unknown character set"},
        {{"--ttf", kFont, "--size", "16", "--out", out, "--color", "red"}, 1, "--color"},
        {{"--ttf", kFont, "--size", "64", "--out", out, "--width", "32"}, 1, "does not fit"},
        {{"--ttf", kFont, "--size", "16", "--out", out, "--kerning"}, 1, "unknown option"},
        {{"--ttf", kFont, "--size", "16"}, 2, "usage"},
    };
    for (const Case& c : cases) {
        auto run = ToolHarness::run(FONTGEN_PATH, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // None of the failing runs may leave an XML at the shared output path.
    EXPECT_FALSE(std::filesystem::exists(out + ".xml"));
}
