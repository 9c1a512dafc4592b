// Loading images into surfaces: every PNG colour type and depth, JPEG, alpha
// masks, names that decode nothing, and broken, truncated and oversized files.
#include "dxdriver/EngineSurface.h"
#include "dxdriver/ImageFiles.h"
#include "dxdriver/ImageLimits.h"
#include "dxdriver/JpegReader.h"
#include "dxdriver/PngReader.h"

#include "engine/Exception.h"
#include "engine/IOException.h"
#include "engine/MemoryInputStream.h"
#include "engine/RefPtr.h"
#include "tests/dxdriver/ImageFixtures.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"
#include "tools/safpack/ArchiveBuilder.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using dxdriver::EngineSurface;
using namespace imagefixtures;

// Premultiplies each ARGB value with the fixtures' helper, so a whole expected image can be
// compared with what the file loader returns for images that have alpha.
std::vector<uint32_t> premultipliedAll(const std::vector<uint32_t>& argb)
{
    std::vector<uint32_t> out;
    for (uint32_t p : argb)
        out.push_back(premultipliedPixel(p));
    return out;
}

// Sets alpha to 0xFF on bare 0xRRGGBB values, the form that opaque loads are expected to take; for
// example 0x102030 becomes 0xFF102030.
std::vector<uint32_t> opaqueAll(const std::vector<uint32_t>& rgb)
{
    std::vector<uint32_t> out;
    for (uint32_t p : rgb)
        out.push_back(p | 0xFF000000u);
    return out;
}

// Builds a width by height ARGB image, row by row, whose four channels vary independently with
// position, so a swapped channel, a flipped row or a misplaced interlace pass shows up; at x=1,
// y=0 it gives alpha 37, red 53, green 0 and blue 7, which is 0x25350007.
std::vector<uint32_t> patternArgb(int width, int height)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 24 |
                          static_cast<uint32_t>((x * 53) & 0xFF) << 16 | static_cast<uint32_t>((y * 29) & 0xFF) << 8 |
                          static_cast<uint32_t>((x + y) * 7 & 0xFF));
    return out;
}

class ImageTest : public testsupport::HeadlessEngineTest {
protected:
    // Points the engine at a fresh temporary folder and turns on files-only lookup, so every name
    // below is read from that folder unless a test switches archives back on.
    ImageTest()
    {
        engine().setBaseDirectory(dir_.path());
        engine().setFilesOnly(true);
    }

    void put(const std::string& name, const std::string& bytes) { dir_.write(name, bytes); }

    // Loads through the file loader and requires a non-null surface that nobody holds yet, so the
    // RefPtr made here is its first holder.
    RefPtr<engine::Surface> load(const std::string& name)
    {
        engine::Surface* s = dxdriver::loadSurfaceFromFile(name);
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(s ? s->getRefCount() : -1, 0);
        return RefPtr<engine::Surface>(s);
    }

    testsupport::TempDir dir_;
};

// One PNG decode expectation: a label for the trace, the encoded file bytes, the size and alpha
// mode the surface must report, and its pixels in ARGB row order.
struct DecodeCase {
    std::string label;
    std::string file;
    int width;
    int height;
    // In these cases 2 goes with images that carry an alpha channel, whose pixels come back
    // premultiplied, and 0 goes with the rest, including key and palette transparency.
    int alphaMode;
    std::vector<uint32_t> pixels;
};

// Fills a PngLayout for encodePng; each inner vector is one row of packed samples at the given bit
// depth, so an 8-pixel 1-bit grey row is a single byte.
PngLayout layout(int width, int height, int colorType, int bitDepth, std::vector<std::vector<uint8_t>> rows)
{
    PngLayout s;
    s.width = width;
    s.height = height;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.rows = std::move(rows);
    return s;
}

std::vector<DecodeCase> pngCases()
{
    std::vector<DecodeCase> cases;
    // Six pixels that span full, half, zero and near-zero alpha, so premultiplication is checked
    // at its edges.
    const std::vector<uint32_t> rgba = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0x33C86432u, 0xFFFFFFFFu, 0x01808080u};
    cases.push_back({"rgba", encodeRgbaPng(3, 2, rgba), 3, 2, 2, premultipliedAll(rgba)});

    const std::vector<uint32_t> pattern = patternArgb(9, 9);
    cases.push_back({"rgba interlaced", encodeRgbaPng(9, 9, pattern, true), 9, 9, 2, premultipliedAll(pattern)});

    const std::vector<uint32_t> rgb = {0x102030u, 0xFFFFFFu, 0x000000u};
    cases.push_back({"rgb", encodeRgbPng(3, 1, rgb), 3, 1, 0, opaqueAll(rgb)});

    // Grey samples are copied into all three channels with full alpha: 128 becomes 0xFF808080.
    cases.push_back({"grey 8", encodeGreyPng(3, 1, {0, 128, 255}), 3, 1, 0, {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu}});

    std::vector<uint8_t> greyPattern;
    std::vector<uint32_t> greyExpected;
    // Twenty-five distinct greys, from 0 to 240 in steps of 10, so each pixel of the 5 x 5
    // interlaced image can be told apart after its passes are merged.
    for (int i = 0; i < 25; ++i) {
        greyPattern.push_back(static_cast<uint8_t>(i * 10));
        greyExpected.push_back(0xFF000000u | static_cast<uint32_t>(i * 10) * 0x010101u);
    }
    cases.push_back({"grey interlaced", encodeGreyPng(5, 5, greyPattern, true), 5, 5, 0, greyExpected});

    // 0xB1 is the bit string 10110001, read from the high bit first; 1 is white and 0 is black,
    // which gives the eight expected pixels.
    cases.push_back({"grey 1 bit", encodePng(layout(8, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xB1}})), 8, 1, 0,
                     {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                      0xFFFFFFFFu}});
    // Each 4-bit sample is scaled to a byte by repeating the nibble: 0x3C splits into 3 and C,
    // giving 0x33 and 0xCC.
    cases.push_back({"grey 4 bit", encodePng(layout(2, 1, PNG_COLOR_TYPE_GRAY, 4, {{0x3C}})), 2, 1, 0,
                     {0xFF333333u, 0xFFCCCCCCu}});
    // Only the high byte of the 16-bit sample 0xABCD survives, giving grey 0xAB.
    cases.push_back({"grey 16 bit", encodePng(layout(1, 1, PNG_COLOR_TYPE_GRAY, 16, {{0xAB, 0xCD}})), 1, 1, 0,
                     {0xFFABABABu}});

    // Row bytes alternate grey and alpha: grey 200 with alpha 100 becomes 0x64C8C8C8 before
    // premultiplying, and grey 50 with alpha 255 becomes 0xFF323232.
    cases.push_back({"grey alpha", encodePng(layout(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{200, 100, 50, 255}})), 2, 1,
                     2, premultipliedAll({0x64C8C8C8u, 0xFF323232u})});

    PngLayout greyKey = layout(2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 77}});
    // The key marks grey 0 as transparent; that pixel comes back all zero while grey 77 stays
    // opaque, and the mode stays 0.
    greyKey.transparency = {0};
    cases.push_back({"grey with transparent key", encodePng(greyKey), 2, 1, 0, {0x00000000u, 0xFF4D4D4Du}});

    PngLayout rgbKey = layout(2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}});
    rgbKey.transparency = {1, 2, 3};
    // Pixel 1,2,3 matches the key, so it gets alpha 0 and keeps its colour unpremultiplied; 4,5,6
    // stays opaque.
    cases.push_back({"rgb with transparent key", encodePng(rgbKey), 2, 1, 0, {0x00010203u, 0xFF040506u}});

    // A palette image with transparency keeps it, unpremultiplied, in mode 0.
    PngLayout palette = layout(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0x1B}});
    // The row byte 0x1B holds the 2-bit indices 0, 1, 2 and 3; the palette entries are red, green,
    // blue and 9,9,9, and the two transparency values cover only indices 0 and 1, so indices 2 and
    // 3 stay opaque.
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    palette.transparency = {0, 128};
    cases.push_back({"palette with transparency", encodePng(palette), 4, 1, 0,
                     {0x00FF0000u, 0x8000FF00u, 0xFF0000FFu, 0xFF090909u}});

    PngLayout plainPalette = layout(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{1, 0}});
    plainPalette.palette = {10, 20, 30, 40, 50, 60};
    // Indices 1 then 0 pick the second palette entry, 40,50,60, and then the first, 10,20,30.
    cases.push_back({"palette", encodePng(plainPalette), 2, 1, 0, {0xFF28323Cu, 0xFF0A141Eu}});

    // 16-bit samples keep their high bytes.
    cases.push_back({"rgba 16 bit",
                     encodePng(layout(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16,
                                    {{0x12, 0xAB, 0x34, 0xCD, 0x56, 0xEF, 0xFF, 0x00, 0xFF, 0xFF, 0x80, 0x80, 0x00,
                                      0x01, 0x80, 0xFF}})),
                     2, 1, 2, premultipliedAll({0xFF123456u, 0x80FF8000u})});
    // 0x01FF, 0x0200 and 0xFE77 keep their high bytes 01, 02 and FE; in the RGBA case above,
    // 0x12AB 0x34CD 0x56EF 0xFF00 likewise becomes 0xFF123456.
    cases.push_back({"rgb 16 bit",
                     encodePng(layout(1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x01, 0xFF, 0x02, 0x00, 0xFE, 0x77}})), 1, 1, 0,
                     {0xFF0102FEu}});
    return cases;
}

TEST_F(ImageTest, PngColourTypesAndDepthsLoadWithTheirAlphaModeAndBytes)
{
    // Every case is written to the same file name and overwrites the one before, so the name check
    // confirms the loader records the name it was given.
    for (const DecodeCase& c : pngCases()) {
        SCOPED_TRACE(c.label);
        put("case.png", c.file);
        RefPtr<engine::Surface> s = load("case.png");
        ASSERT_EQ(s->getWidth(), c.width);
        ASSERT_EQ(s->getHeight(), c.height);
        EXPECT_EQ(s->getAlphaMode(), c.alphaMode);
        EXPECT_EQ(s->getName(), "case.png");
        EXPECT_EQ(pixelsOf(s.get()), c.pixels);
    }
}

TEST_F(ImageTest, ResourceLoaderReadsTheSameImageAsTheFileLoader)
{
    const std::vector<uint32_t> rgba = patternArgb(5, 4);
    put("images/thing.png", encodeRgbaPng(5, 4, rgba));
    // The resource loader gets the relative path and must find the file in the base folder and
    // decode it exactly as the file loader does, premultiplied alpha included.
    RefPtr<engine::Surface> s(dxdriver::loadSurfaceFromResource("images/thing.png"));
    EXPECT_EQ(s->getAlphaMode(), 2);
    EXPECT_EQ(pixelsOf(s.get()), premultipliedAll(rgba));
}

TEST_F(ImageTest, MaskedImageLoadsFromAnArchive)
{
    // Builds an archive holding both an image and its underscore-named mask; files-only is
    // switched off below so the resource loader searches archives registered with the engine.
    safpack::ArchiveBuilder builder;
    const std::vector<uint32_t> colour(4, 0x406080u);
    ASSERT_TRUE(builder.addData("images/a.png", encodeRgbPng(2, 2, colour)));
    ASSERT_TRUE(builder.addData("images/_a.png", encodeGreyPng(2, 2, {0, 255, 128, 255})));
    std::string archive;
    ASSERT_TRUE(builder.build(archive)) << builder.error();
    put("data.saf", archive);
    engine().setFilesOnly(false);
    ASSERT_TRUE(engine().addArchive("data.saf"));

    RefPtr<engine::Surface> s(dxdriver::loadSurfaceFromResource("images/a.png"));
    EXPECT_EQ(s->getAlphaMode(), 2);
    // Each alpha comes from the grey mask sample at the same position, 0, 255, 128 and 255,
    // applied to the one shared colour.
    EXPECT_EQ(pixelsOf(s.get()), premultipliedAll({0x00406080u, 0xFF406080u, 0x80406080u, 0xFF406080u}));
}

TEST_F(ImageTest, LoadPngReadsAStreamWithoutPremultiplying)
{
    const std::vector<uint32_t> rgba = {0x80FF0000u, 0x10203040u};
    const std::string file = encodeRgbaPng(2, 1, rgba);
    // Decodes straight from a memory stream into a bare EngineSurface, skipping the named loaders;
    // the pixels come back exactly as encoded, although the mode is still 2.
    RefPtr<engine::MemoryInputStream> stream(new engine::MemoryInputStream(file));
    RefPtr<EngineSurface> s(new EngineSurface);
    s->loadPng(stream.get());
    EXPECT_EQ(s->getAlphaMode(), 2);
    EXPECT_EQ(pixelsOf(s.get()), rgba);
}

TEST_F(ImageTest, JpegLoadsOpaqueInMode0WithColoursInPlace)
{
    // Left half red, right half blue: shows the byte order and orientation.
    std::vector<uint8_t> samples;
    // Builds 32 x 16 RGB samples at three bytes per pixel: red is 250 or 20 and blue is 40 or 240
    // depending on the half, and green is 30 throughout.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool left = x < 16;
            samples.insert(samples.end(), {static_cast<uint8_t>(left ? 250 : 20), 30,
                                           static_cast<uint8_t>(left ? 40 : 240)});
        }
    // Both the baseline and the progressive encoding are checked, each at quality 100.
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        put("photo.jpg", encodeJpeg(32, 16, 3, samples, 100, progressive));
        RefPtr<engine::Surface> s = load("photo.jpg");
        ASSERT_EQ(s->getWidth(), 32);
        ASSERT_EQ(s->getHeight(), 16);
        EXPECT_EQ(s->getAlphaMode(), 0);
        const std::vector<uint32_t> px = pixelsOf(s.get());
        for (int y = 0; y < 16; ++y)
            for (int x : {2, 5, 26, 29}) {
                const uint32_t p = px[static_cast<size_t>(y) * 32 + x];
                const bool left = x < 16;
                EXPECT_EQ(p >> 24, 255u);
                EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), left ? 250 : 20, 4) << x << "," << y;
                EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 30, 4) << x << "," << y;
                EXPECT_NEAR(static_cast<int>(p & 0xFF), left ? 40 : 240, 4) << x << "," << y;
            }
    }
}

TEST_F(ImageTest, GreyJpegGivesEqualChannels)
{
    // A single-component JPEG of flat grey 90, 8 x 8 pixels.
    put("grey.jpg", encodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 90), 100));
    RefPtr<engine::Surface> s = load("grey.jpg");
    ASSERT_EQ(s->getWidth(), 8);
    for (uint32_t p : pixelsOf(s.get())) {
        EXPECT_EQ(p >> 24, 255u);
        // A grey source must be expanded so that red, green and blue are equal in every pixel.
        EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
        EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
        EXPECT_NEAR(static_cast<int>(p & 0xFF), 90, 2);
    }
}

TEST_F(ImageTest, MaskSuppliesAlphaAndTheColourIsPremultiplied)
{
    // Colours and an alpha mask of the same 3 x 2 size; each expected pixel is its colour with the
    // mask sample as alpha, premultiplied, so 0x808080 with mask 128 is premultiplied from
    // 0x80808080.
    const std::vector<uint32_t> colour = {0x102030u, 0xFFFFFFu, 0x808080u, 0xC86432u, 0x0000FFu, 0xFF0000u};
    const std::vector<uint8_t> alpha = {0, 64, 128, 192, 255, 10};
    put("images/x.png", encodeRgbPng(3, 2, colour));
    put("images/_x.png", encodeGreyPng(3, 2, alpha));
    RefPtr<engine::Surface> s(dxdriver::loadSurfaceFromResource("images/x.png"));
    EXPECT_EQ(s->getAlphaMode(), 2);
    std::vector<uint32_t> expected;
    for (size_t i = 0; i < colour.size(); ++i)
        expected.push_back(premultipliedPixel(static_cast<uint32_t>(alpha[i]) << 24 | colour[i]));
    EXPECT_EQ(pixelsOf(s.get()), expected);

    // An image with its own alpha channel takes the mask's instead.
    const std::vector<uint32_t> own = {0x11FFFFFFu, 0x22FFFFFFu, 0x33FFFFFFu, 0x44FFFFFFu, 0x55FFFFFFu, 0x66FFFFFFu};
    put("images/x.png", encodeRgbaPng(3, 2, own));
    // Reloads through the file loader after the image is overwritten with an RGBA one; the RefPtr
    // assignment takes the returned raw pointer.
    s = dxdriver::loadSurfaceFromFile("images/x.png");
    EXPECT_EQ(s->getAlphaMode(), 2);
    std::vector<uint32_t> fromMask;
    for (uint8_t a : alpha)
        fromMask.push_back(static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(a) * 0x010101u);
    EXPECT_EQ(pixelsOf(s.get()), fromMask);
}

struct MaskCase {
    std::string label;
    std::string mask;         // a 2 x 2 mask over a white 2 x 2 image
    // Expected alpha for each pixel in row order; on the white image each value also becomes the
    // colour in every channel.
    std::vector<uint8_t> alpha;
};

std::vector<MaskCase> maskCases()
{
    std::vector<MaskCase> cases;
    cases.push_back({"grey", encodeGreyPng(2, 2, {0, 85, 170, 255}), {0, 85, 170, 255}});
    cases.push_back({"grey interlaced", encodeGreyPng(2, 2, {1, 2, 3, 4}, true), {1, 2, 3, 4}});
    // Each sample pair is grey then alpha; the greys 255 and 0 are ignored, and only the alphas
    // 10, 20, 30 and 40 are used.
    cases.push_back({"grey alpha takes its alpha channel",
                     encodePng(layout(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{255, 10, 0, 20}, {255, 30, 0, 40}})),
                     {10, 20, 30, 40}});
    // The chosen colours have equal channels, so their luminance is the channel value itself: 255,
    // 0, 0x64 (100) and 0x0A (10).
    cases.push_back({"rgb takes its luminance", encodeRgbPng(2, 2, {0xFFFFFFu, 0x000000u, 0x646464u, 0x0A0A0Au}),
                     {255, 0, 100, 10}});
    cases.push_back({"rgba takes its alpha", encodeRgbaPng(2, 2, {0x05000000u, 0x06FFFFFFu, 0x07123456u, 0xFF000000u}),
                     {5, 6, 7, 255}});
    // Again only the high byte of each 16-bit sample is kept: 0x12FF gives 0x12.
    cases.push_back({"grey 16 bit", encodePng(layout(2, 2, PNG_COLOR_TYPE_GRAY, 16, {{0x12, 0xFF, 0x34, 0x00}, {0x56, 0x01, 0xFF, 0xFF}})),
                     {0x12, 0x34, 0x56, 0xFF}});
    // The 1-bit rows 0x80 and 0x40 read 1,0 and 0,1, scaled to 255 and 0.
    cases.push_back({"grey 1 bit", encodePng(layout(2, 2, PNG_COLOR_TYPE_GRAY, 1, {{0x80}, {0x40}})), {255, 0, 0, 255}});
    PngLayout withTrns = layout(2, 2, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}, {1, 0}});
    withTrns.palette = {255, 255, 255, 0, 0, 0};
    // Indices 0 and 1 map to transparency 33 and 66, so the diagonal index pattern gives 33, 66,
    // 66, 33 and overrides the palette colours.
    withTrns.transparency = {33, 66};
    cases.push_back({"palette with transparency takes it", encodePng(withTrns), {33, 66, 66, 33}});
    PngLayout plain = layout(2, 2, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}, {1, 0}});
    plain.palette = {255, 255, 255, 0, 0, 0};
    // With no transparency, the palette's white and black are taken as grey 255 and 0.
    cases.push_back({"palette without transparency takes its grey", encodePng(plain), {255, 0, 0, 255}});
    return cases;
}

TEST_F(ImageTest, MaskKindsGiveAlphaFromTheirLastChannel)
{
    // One white image serves every case; only the mask file is replaced on each round.
    put("m.png", encodeRgbPng(2, 2, std::vector<uint32_t>(4, 0xFFFFFFu)));
    for (const MaskCase& c : maskCases()) {
        SCOPED_TRACE(c.label);
        put("_m.png", c.mask);
        RefPtr<engine::Surface> s = load("m.png");
        EXPECT_EQ(s->getAlphaMode(), 2);
        std::vector<uint32_t> expected;
        for (uint8_t a : c.alpha)
            expected.push_back(static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(a) * 0x010101u);
        EXPECT_EQ(pixelsOf(s.get()), expected);
    }
}

TEST_F(ImageTest, InterlacedImageWithMaskCombinesItsPasses)
{
    // Eleven by seven leaves partial blocks in each interlace pass; the mask is fully opaque, so
    // the image's own alpha is replaced by 255 and the expected pixels are the pattern made
    // opaque.
    const std::vector<uint32_t> pattern = patternArgb(11, 7);
    put("big.png", encodeRgbaPng(11, 7, pattern, true));
    put("_big.png", encodeGreyPng(11, 7, std::vector<uint8_t>(77, 255)));
    RefPtr<engine::Surface> s = load("big.png");
    EXPECT_EQ(s->getAlphaMode(), 2);
    EXPECT_EQ(pixelsOf(s.get()), opaqueAll(pattern));
}

TEST_F(ImageTest, MaskSmallerThanItsImageCoversOnlyTheOverlap)
{
    put("wide.png", encodeRgbPng(4, 3, std::vector<uint32_t>(12, 0xFFFFFFu)));
    put("_wide.png", encodeGreyPng(2, 2, {0, 10, 20, 30}));
    RefPtr<engine::Surface> s = load("wide.png");
    ASSERT_EQ(s->getWidth(), 4);
    const std::vector<uint32_t> px = pixelsOf(s.get());
    // Expected alpha: the 2 x 2 mask covers only the top-left corner, and every pixel outside it
    // stays at 255.
    const uint8_t alpha[3][4] = {{0, 10, 255, 255}, {20, 30, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t a = alpha[y][x];
            EXPECT_EQ(px[static_cast<size_t>(y) * 4 + x], a << 24 | a * 0x010101u) << x << "," << y;
        }

    // A larger mask gives the image's own part.
    put("_wide.png", encodeGreyPng(6, 5, std::vector<uint8_t>(30, 128)));
    // With a 6 x 5 mask of 128, only its top-left 4 x 3 is used, and white premultiplied by 128
    // gives 0x80808080 everywhere.
    s = load("wide.png");
    for (uint32_t p : pixelsOf(s.get()))
        EXPECT_EQ(p, 0x80808080u);
}

TEST_F(ImageTest, JpegTakesAMaskToo)
{
    // 192 bytes is 8 x 8 pixels of three samples, all 255, so the JPEG is pure white; a JPEG's
    // mask is still named with the .png extension.
    put("photo.jpg", encodeJpeg(8, 8, 3, std::vector<uint8_t>(192, 255), 100));
    put("_photo.png", encodeGreyPng(8, 8, std::vector<uint8_t>(64, 51)));
    RefPtr<engine::Surface> s = load("photo.jpg");
    EXPECT_EQ(s->getAlphaMode(), 2);
    // Mask sample 51 is 0x33, and white premultiplied by it gives 0x33 in every channel.
    for (uint32_t p : pixelsOf(s.get()))
        EXPECT_EQ(p, 0x33333333u);
}

TEST_F(ImageTest, MaskThatExistsButCannotBeOpenedIsReportedAndSkipped)
{
    put("x.png", encodeRgbPng(1, 1, {0x123456u}));
    // Writing a file under _x.png turns that name into a folder, so the mask exists but cannot be
    // read as an image; the load must log the fact and carry on with the opaque colour.
    put("_x.png/placeholder", "a folder, not an image");
    RefPtr<engine::Surface> s = load("x.png");
    EXPECT_TRUE(engine().logContains("TRIED TO LOAD ALPHA, BUT NO ALPHA CHANNEL FOUND in _x.png\n")) << engine().getLog();
    EXPECT_EQ(s->getAlphaMode(), 0);
    EXPECT_EQ(pixelsOf(s.get()), std::vector<uint32_t>{0xFF123456u});
}

TEST_F(ImageTest, NamesThatDecodeNothingGiveAnEmptySurface)
{
    // An upper-case extension, the .jpeg spelling, a GIF and missing files must all give an empty,
    // named surface from both loaders rather than an error; the first two hold valid image data,
    // so only their names keep them from decoding.
    put("title.PNG", encodeRgbPng(2, 2, std::vector<uint32_t>(4, 0)));
    put("title.jpeg", encodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 0)));
    put("title.gif", "GIF89a");
    for (const char* name : {"title.PNG", "title.jpeg", "title.gif", "missing.png", "missing/deeper.jpg"}) {
        SCOPED_TRACE(name);
        RefPtr<engine::Surface> fromFile = load(name);
        EXPECT_EQ(fromFile->getWidth(), 0);
        EXPECT_EQ(fromFile->getHeight(), 0);
        EXPECT_EQ(fromFile->getName(), name);
        RefPtr<engine::Surface> fromResource(dxdriver::loadSurfaceFromResource(name));
        ASSERT_NE(fromResource.get(), nullptr);
        EXPECT_EQ(fromResource->getWidth(), 0);
    }
}

TEST(MaskName, IsTheFileNameWithAnUnderscoreAndPngInTheSameFolder)
{
    // The mask keeps the folder, both slash and backslash count as separators, only the final
    // extension is swapped for .png, a name without an extension gets .png added, and a drive
    // prefix such as c: is expected to be dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"images/button.png", "images/_button.png"},
        {"pot.png", "_pot.png"},
        {"photo.jpg", "_photo.png"},
        {"a/b.c/d.e.png", "a/b.c/_d.e.png"},
        {"dir\\x.jpg", "dir\\_x.png"},
        {"c:/x/y.png", "/x/_y.png"},
        {"noext", "_noext.png"},
    };
    for (const auto& [name, mask] : cases)
        EXPECT_EQ(EngineSurface::maskNameFor(name), mask) << name;
}

// --- broken files -----------------------------------------------------------

std::string smallPng()
{
    // A 4 x 3 RGBA PNG that is small enough to cut at every byte in the truncation test.
    return encodeRgbaPng(4, 3, patternArgb(4, 3));
}

std::string smallJpeg(int side = 32)
{
    // Side by side pixels of three samples, with bytes that step by 7 and wrap, so the data is not
    // flat.
    std::vector<uint8_t> samples;
    for (int i = 0; i < side * side * 3; ++i)
        samples.push_back(static_cast<uint8_t>(i * 7));
    return encodeJpeg(side, side, 3, samples, 90);
}

// Passes only if the load throws engine::Exception, and checks that the message contains part when
// one is given; a load that returns instead is reported as a failure.
void expectLoadThrows(const std::string& name, const std::string& bytes, const char* part = nullptr)
{
    SCOPED_TRACE(name);
    try {
        RefPtr<engine::Surface> s(dxdriver::loadSurfaceFromFile(name));
        ADD_FAILURE() << "loaded a " << s->getWidth() << " x " << s->getHeight() << " surface from " << bytes.size()
                      << " bytes";
    } catch (const engine::Exception& e) {
        if (part) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
}

class BrokenImageTest : public ImageTest {
protected:
    // Writes the bytes under the name first, then expects loading that name to throw.
    void expectThrows(const std::string& name, const std::string& bytes, const char* part = nullptr)
    {
        put(name, bytes);
        expectLoadThrows(name, bytes, part);
    }
};

TEST_F(BrokenImageTest, CorruptPngFilesThrow)
{
    const std::string good = smallPng();
    std::string badHeaderCrc = good;
    // Byte 29 is the first byte of the IHDR chunk's CRC: eight signature bytes, four length bytes,
    // four type bytes and thirteen bytes of header data come before it.
    badHeaderCrc[29] ^= 0x01;
    std::string badData = good;
    badData[good.size() - 20] ^= 0x55;  // inside the image data, before the end chunk
    std::string badDepth = good;
    // Byte 24 is the IHDR bit depth, and PNG allows no depth of 7.
    badDepth[24] = 7;

    expectThrows("empty.png", "");
    expectThrows("text.png", "this is not an image at all");
    expectThrows("signature.png", good.substr(0, 8));
    expectThrows("headercrc.png", badHeaderCrc);
    expectThrows("data.png", badData);
    expectThrows("depth.png", badDepth);
    // The header claims width 0 and height 3.
    expectThrows("zero.png", withPngSize(good, 0, 3));
}

TEST_F(BrokenImageTest, EveryTruncationOfAPngThrows)
{
    const std::string good = smallPng();
    // Cuts run from 0 bytes to one byte short of the whole file; each prefix must throw, because
    // even a single missing byte takes away part of the end chunk.
    for (size_t cut = 0; cut < good.size(); ++cut)
        expectThrows("cut.png", good.substr(0, cut));
}

TEST_F(BrokenImageTest, EveryTruncationOfAMaskThrows)
{
    // The image is intact and only its interlaced mask is truncated; each cut must still make the
    // whole load throw.
    put("masked.png", encodeRgbPng(3, 3, std::vector<uint32_t>(9, 0xFFFFFFu)));
    const std::string mask = encodeGreyPng(3, 3, std::vector<uint8_t>(9, 100), true);
    for (size_t cut = 0; cut < mask.size(); ++cut) {
        put("_masked.png", mask.substr(0, cut));
        // The byte count passed here only appears in the failure message.
        expectLoadThrows("masked.png", mask.substr(0, cut));
    }
}

TEST_F(BrokenImageTest, OversizedImagesAreRefusedBeforeAnyPixelIsRead)
{
    const std::string png = smallPng();
    // 8193 is one past the largest side; the message must name the file and give the claimed size.
    expectThrows("wide.png", withPngSize(png, 8193, 3), "wide.png: PNG image is too large (8193 x 3)");
    expectThrows("tall.png", withPngSize(png, 4, 20000), "tall.png: PNG image is too large");
    // 8192 x 2049 has legal sides but one row more pixels than the 16 Mi budget allows.
    expectThrows("many.png", withPngSize(png, 8192, 2049), "many.png: PNG image is too large");
    // For the largest header values, only the file name prefix is required in the message.
    expectThrows("huge.png", withPngSize(png, 0x7FFFFFFF, 0x7FFFFFFF), "huge.png: ");
    const std::string jpeg = smallJpeg();
    expectThrows("wide.jpg", withJpegSize(jpeg, 8193, 32), "wide.jpg: JPEG image is too large");
    expectThrows("huge.jpg", withJpegSize(jpeg, 65500, 65500), "too large");
}

TEST(ImageBudget, SidesUpTo8192AndPixelsUpTo16MiAreAccepted)
{
    struct Case {
        unsigned long width, height;
        bool accepted;
    };
    // 8192 x 2048 and 4096 x 4096 are exactly 16,777,216 pixels, the budget; 8192 x 2049 and 4097
    // x 4096 exceed it by one row or column, 8193 exceeds the side limit, and a zero side is
    // refused.
    const Case cases[] = {{8192, 2048, true},  {4096, 4096, true},  {1, 8192, true},   {8192, 2049, false},
                          {4097, 4096, false}, {8193, 1, false},    {1, 8193, false},  {0, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        if (c.accepted)
            EXPECT_NO_THROW(dxdriver::checkImageSize("PNG", c.width, c.height));
        else
            EXPECT_THROW(dxdriver::checkImageSize("PNG", c.width, c.height), engine::Exception);
    }
    // Surfaces made any other way keep to the same budget.
    EngineSurface surface;
    EXPECT_THROW(surface.setSize(8192, 2049), engine::Exception);
    EXPECT_THROW(surface.setSize(9000, 1), engine::Exception);
    // A refused setSize must leave the surface empty.
    EXPECT_EQ(surface.getWidth(), 0);
}

// A PNG header claiming 16384 x 16384 on a 74-byte file used to allocate
// 1 GiB before the data ran out; a JPEG with a patched frame header loaded
// as a 1 GiB grey picture. Both are refused from the header and the file size.
TEST_F(BrokenImageTest, ImagesCostNoMemoryBeforeTheHeaderAndTheDataAgree)
{
    const std::string png = encodeGreyPng(1, 1, {0});
    // Rewrites only the header of a 1 x 1 grey PNG, so the file stays under 80 bytes.
    const std::string bomb = withPngSize(png, 16384, 16384);
    EXPECT_LE(bomb.size(), 80u);
    expectThrows("bomb.png", bomb, "bomb.png: PNG image is too large (16384 x 16384)");
    // Within the budget, but no deflate stream of that length holds 16 Mi pixels.
    expectThrows("short.png", withPngSize(png, 4096, 4096), "short.png: PNG data is too short for its size");

    // An 8 x 8 JPEG supplies the frame header that is patched.
    const std::string jpeg = smallJpeg(8);
    expectThrows("bomb.jpg", withJpegSize(jpeg, 16384, 16384), "bomb.jpg: JPEG image is too large");
    // 8192 x 2048 passes the size budget, so this refusal must come from the data length check.
    expectThrows("short.jpg", withJpegSize(jpeg, 8192, 2048), "short.jpg: JPEG data is too short for its size");
    // A mask is held to the same rules and named.
    put("masked.png", encodeRgbPng(2, 2, std::vector<uint32_t>(4, 0xFFFFFFu)));
    put("_masked.png", withPngSize(png, 4096, 4096));
    // The image itself is valid, and the message must name the mask file, because the mask is the
    // file whose data is short.
    expectLoadThrows("masked.png", "", "_masked.png: PNG data is too short");
}

// Grey noise: JPEG data that really is as long as its image needs.
std::string noiseJpeg(int width, int height)
{
    // One sample per pixel for a single-component JPEG.
    std::vector<uint8_t> samples(static_cast<size_t>(width) * height);
    uint32_t state = 12345;
    for (uint8_t& s : samples) {
        // A linear congruential step whose top state byte becomes the sample, giving noise that
        // compresses poorly, so the data length really matches the image size.
        state = state * 1103515245u + 12345u;
        s = static_cast<uint8_t>(state >> 24);
    }
    return encodeJpeg(width, height, 1, samples, 50);
}

TEST_F(BrokenImageTest, JpegCutShortAboveTheTruncationBudgetIsAnError)
{
    const std::string big = noiseJpeg(1100, 1000);
    // 1100 x 1000 is 1.1 million pixels, over a megapixel, so losing a third of the data must
    // throw with the file named.
    expectThrows("cut.jpg", big.substr(0, big.size() * 2 / 3), "cut.jpg: JPEG data ends early");
    // Up to a megapixel the missing rows are still filled in by the library.
    const std::string small = noiseJpeg(1000, 1000);
    put("smallcut.jpg", small.substr(0, small.size() * 2 / 3));
    // At exactly 1000 x 1000 the same two-thirds cut still loads at full size.
    RefPtr<engine::Surface> s = load("smallcut.jpg");
    EXPECT_EQ(s->getWidth(), 1000);
    EXPECT_EQ(s->getHeight(), 1000);
}

// A small progressive JPEG whose scans each run over a large image used to
// keep the decoder busy for many seconds; the work is bounded by scans x area.
TEST_F(BrokenImageTest, ProgressiveJpegWithManyScansOverALargeImageIsRefused)
{
    const std::string bomb = encodeManyScanJpeg(2048, 2048, 2);  // 192 scans over 4 Mi pixels
    // The refusal must carry the file name and the scan reason.
    expectThrows("scans.jpg", bomb, "scans.jpg: JPEG image has too many scans for its size");
    // The same script over a small image is an ordinary picture.
    put("fine.jpg", encodeManyScanJpeg(64, 64, 2));
    RefPtr<engine::Surface> s = load("fine.jpg");
    EXPECT_EQ(s->getWidth(), 64);
    // Pixel 100 of the small decode must be opaque grey 0x606060.
    EXPECT_EQ(pixelsOf(s.get())[100], 0xFF606060u);
}

TEST_F(ImageTest, AnImageOfTheLargestSideLoads)
{
    // A grey strip exactly kMaxImageSide wide and one row tall must load, so the side limit is
    // inclusive; the last pixel checks that the row is filled to its end.
    put("strip.png", encodeGreyPng(dxdriver::kMaxImageSide, 1, std::vector<uint8_t>(dxdriver::kMaxImageSide, 7)));
    RefPtr<engine::Surface> s = load("strip.png");
    EXPECT_EQ(s->getWidth(), dxdriver::kMaxImageSide);
    EXPECT_EQ(pixelsOf(s.get()).back(), 0xFF070707u);
}

TEST_F(BrokenImageTest, BrokenJpegFilesThrowInsteadOfEndingTheProcess)
{
    const std::string good = smallJpeg();
    expectThrows("empty.jpg", "");
    expectThrows("text.jpg", "this is not an image at all");
    expectThrows("start.jpg", good.substr(0, 2));
    expectThrows("header.jpg", good.substr(0, 40));
    std::string badPrecision = good;
    // Finds the baseline frame marker; after it come two length bytes, with the precision at
    // offset 4 and the component count at offset 9.
    const size_t frame = good.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    badPrecision[frame + 4] = 12;  // 12-bit samples: not what the library decodes
    expectThrows("precision.jpg", badPrecision);
    std::string noComponents = good;
    // A frame header that declares zero components.
    noComponents[frame + 9] = 0;
    expectThrows("components.jpg", noComponents);
}

TEST_F(ImageTest, JpegEndingInItsImageDataDecodesWithAWarning)
{
    const std::string good = smallJpeg();
    // Keeping two thirds cuts into the coded data after the headers, so the reader can still
    // report the size.
    const std::string cut = good.substr(0, good.size() * 2 / 3);
    RefPtr<engine::MemoryInputStream> stream(new engine::MemoryInputStream(cut));
    dxdriver::JpegReader reader(stream.get());
    EXPECT_EQ(reader.getWidth(), 32);
    // Pitch 32 matches the 32-pixel rows of this uint32 buffer; the buffer starts zeroed, so
    // opaque pixels show that the rows after the cut were written too.
    std::vector<uint32_t> pixels(32 * 32, 0);
    engine::SurfaceLock lock;
    lock.width = 32;
    lock.height = 32;
    lock.pitch = 32;
    lock.bits = pixels.data();
    reader.decode(lock);
    // The early end is counted as a warning, not raised as an error.
    EXPECT_GT(reader.getWarningCount(), 0);
    for (uint32_t p : pixels)
        EXPECT_EQ(p >> 24, 255u);
}

TEST_F(ImageTest, EveryTruncationOfAJpegEitherDecodesOrThrows)
{
    const std::string good = smallJpeg(16);
    // A cut JPEG may still decode with filled-in rows; each cut must either throw
    // engine::Exception or give the full 16 x 16, never another size.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        put("cut.jpg", good.substr(0, cut));
        try {
            RefPtr<engine::Surface> s(dxdriver::loadSurfaceFromFile("cut.jpg"));
            EXPECT_EQ(s->getWidth(), 16) << cut;
            EXPECT_EQ(s->getHeight(), 16) << cut;
        } catch (const engine::Exception&) {
        }
    }
}

// Hands out its bytes, then fails the way a broken disk or archive would.
class FailingStream : public engine::InputStream {
public:
    // engineError chooses which exception read raises once the bytes run out: an engine::Exception
    // with a fixed message or an engine::IOException.
    FailingStream(std::string bytes, bool engineError) : bytes_(std::move(bytes)), engineError_(engineError) {}
    int32_t read(void* buffer, int32_t count) override
    {
        if (position_ >= bytes_.size()) {
            if (engineError_)
                throw engine::Exception("disk gone");
            throw engine::IOException(5);
        }
        // Copies at most count bytes from the current position; at the end read throws instead of
        // returning 0.
        const size_t n = std::min(bytes_.size() - position_, static_cast<size_t>(count));
        bytes_.copy(static_cast<char*>(buffer), n, position_);
        position_ += n;
        return static_cast<int32_t>(n);
    }
    bool close() override { return true; }

private:
    std::string bytes_;
    size_t position_ = 0;
    bool engineError_;
};

TEST_F(ImageTest, StreamErrorsInsideTheDecodersComeOutAsEngineExceptions)
{
    const std::string png = smallPng();
    const std::string jpeg = smallJpeg();
    // One buffer large enough for both the 4 x 3 PNG lock and the 32 x 32 JPEG lock.
    std::vector<uint32_t> pixels(32 * 32);
    engine::SurfaceLock lock;
    lock.bits = pixels.data();
    for (bool engineError : {true, false}) {
        // The lock size is reset on each round because the JPEG half sets it to 32.
        lock.width = 4;
        lock.height = 3;
        lock.pitch = 4;
        // Forty bytes hold the signature and IHDR and a few bytes more, so the stream runs dry
        // after the header, inside the decoder.
        RefPtr<FailingStream> pngStream(new FailingStream(png.substr(0, 40), engineError));
        try {
            dxdriver::PngReader reader(pngStream.get());
            reader.readRgba(lock);
            ADD_FAILURE() << "PNG decoded from a failing stream";
        } catch (const engine::Exception& e) {
            // An engine::Exception from the stream must pass through with its message intact; the
            // IOException case only has to arrive as some engine::Exception.
            if (engineError) {
                EXPECT_STREQ(e.what(), "disk gone");
            }
        }

        RefPtr<FailingStream> jpegStream(new FailingStream(jpeg.substr(0, jpeg.size() / 2), engineError));
        try {
            dxdriver::JpegReader reader(jpegStream.get());
            lock.width = lock.height = lock.pitch = 32;
            reader.decode(lock);
            ADD_FAILURE() << "JPEG decoded from a failing stream";
        } catch (const engine::Exception& e) {
            if (engineError) {
                EXPECT_STREQ(e.what(), "disk gone");
            }
        }
    }
}

TEST_F(ImageTest, ReaderRefusesASecondDecodeAndAMismatchedLock)
{
    const std::string png = smallPng();
    std::vector<uint32_t> pixels(12);
    engine::SurfaceLock lock;
    lock.width = 4;
    lock.height = 3;
    lock.pitch = 4;
    lock.bits = pixels.data();
    RefPtr<engine::MemoryInputStream> stream(new engine::MemoryInputStream(png));
    dxdriver::PngReader reader(stream.get());
    EXPECT_EQ(reader.getWidth(), 4);
    // An RGBA PNG reports mode 2 here, as it does through the file loader.
    EXPECT_EQ(reader.alphaMode(), 2);
    reader.readRgba(lock);
    // A reader decodes only once, so a second readRgba must throw.
    EXPECT_THROW(reader.readRgba(lock), engine::Exception);

    RefPtr<engine::MemoryInputStream> again(new engine::MemoryInputStream(png));
    dxdriver::PngReader second(again.get());
    lock.width = 3;
    // A lock one pixel narrower than the image must be refused.
    EXPECT_THROW(second.readRgba(lock), engine::Exception);
}

} // namespace
