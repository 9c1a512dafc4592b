// What the presenter learns changed between two pictures, and the filtered
// scaling that lets it draw only the window areas over those changes.
#include "platform/BilinearScaler.h"
#include "platform/PictureChanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The game size used by the change tests; the scaler tests take their sizes from their own cases.
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;

// A busy picture: every pixel differs from its neighbours in every channel.
std::vector<std::uint32_t> busyPicture(int width, int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // v = x * 7 + y * 13, and each channel scales v by a different factor: at 1,0, v = 7
            // gives red 217, green 119 and blue 35, with alpha always 0xFF.
            const std::uint32_t v = static_cast<std::uint32_t>(x * 7 + y * 13);
            pixels[static_cast<std::size_t>(y) * width + x] =
                0xFF000000u | (v * 31 & 0xFFu) << 16 | (v * 17 & 0xFFu) << 8 | (v * 5 & 0xFFu);
        }
    }
    return pixels;
}

// Scans the rectangles in order and stops at the first one that contains the point.
bool covered(const std::vector<plat::Rect>& rects, int x, int y)
{
    for (const plat::Rect& r : rects) {
        if (r.contains(plat::Point{x, y})) {
            return true;
        }
    }
    return false;
}

struct ChangeCase {
    std::string name;
    // Rectangles in picture pixels; each one must lie inside 800 x 600.
    std::vector<plat::Rect> painted; // areas of the picture painted anew
};

// Runs the rectangle test once for each ChangeCase listed below.
class PictureChangesCases : public ::testing::TestWithParam<ChangeCase> {};

// Every pixel that changed lies in an answered rectangle, the rectangles stay
// inside the picture and do not overlap, and a change is not answered as the
// whole picture (which would upload all of it again).
TEST_P(PictureChangesCases, TheAnsweredRectanglesCoverEveryChangedPixelAndLittleElse)
{
    plat::PictureChanges changes;
    changes.resize(kGameWidth, kGameHeight);
    std::vector<std::uint32_t> picture = busyPicture(kGameWidth, kGameHeight);
    // After resize nothing has been seen yet, so the first compare answers the whole picture as
    // one rectangle.
    ASSERT_EQ(changes.compare(picture.data()), (std::vector<plat::Rect>{{0, 0, kGameWidth, kGameHeight}}));
    // The same pixels a second time give no rectangles.
    EXPECT_TRUE(changes.compare(picture.data()).empty()) << "the same picture again";

    std::vector<std::uint32_t> before = picture;
    int changedPixels = 0;
    for (const plat::Rect& r : GetParam().painted) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                // Flipping the lowest red bit changes the pixel; where painted areas overlap, such
                // as the column and row at 100..102, 400..401, the pixel flips back and is
                // unchanged, though changedPixels counts it twice.
                picture[static_cast<std::size_t>(y) * kGameWidth + x] ^= 0x00010000u;
                ++changedPixels;
            }
        }
    }
    // The picture keeps the rectangles given to the earlier compare, so this one is measured
    // against the unchanged picture.
    const std::vector<plat::Rect> answered = changes.compare(picture.data());
    long long area = 0;
    for (std::size_t i = 0; i < answered.size(); ++i) {
        const plat::Rect& r = answered[i];
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, kGameWidth);
        EXPECT_LE(r.y + r.height, kGameHeight);
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
        area += static_cast<long long>(r.width) * r.height;
        for (std::size_t j = i + 1; j < answered.size(); ++j) {
            const plat::Rect& o = answered[j];
            // Two rectangles are apart when one ends at or before the other starts on either axis.
            const bool apart = o.x >= r.x + r.width || r.x >= o.x + o.width || o.y >= r.y + r.height ||
                               r.y >= o.y + o.height;
            EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
        }
    }
    int missed = 0;
    for (int y = 0; y < kGameHeight; ++y) {
        for (int x = 0; x < kGameWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * kGameWidth + x;
            // Only pixels that really differ must be covered, so the pixels that flipped back in
            // overlaps do not count.
            if (picture[at] != before[at] && !covered(answered, x, y)) {
                ++missed;
            }
        }
    }
    EXPECT_EQ(missed, 0);
    // Even with 36 scattered sparks, the answer may hold no more than kMostRectangles rectangles,
    // so some sparks may share one.
    EXPECT_LE(answered.size(), plat::PictureChanges::kMostRectangles);
    // The total area must be less than 800 * 600, so no case may be answered with the whole
    // picture.
    EXPECT_LT(area, static_cast<long long>(kGameWidth) * kGameHeight) << "a change answered as the whole picture";
    if (changedPixels > 0) {
        EXPECT_FALSE(answered.empty());
    }
    // The answered picture is the shown one now.
    EXPECT_TRUE(changes.compare(picture.data()).empty());
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Changes, PictureChangesCases,
    ::testing::Values(ChangeCase{"OnePixel", {{411, 297, 1, 1}}},
                      ChangeCase{"TheLastPixel", {{kGameWidth - 1, kGameHeight - 1, 1, 1}}},
                      ChangeCase{"ACursorSizedSpriteAcrossTiles", {{60, 10, 32, 32}}},
                      ChangeCase{"TwoApartCorners", {{0, 0, 5, 5}, {790, 590, 10, 10}}},
                      ChangeCase{"ATallColumnAndAWideRow", {{100, 0, 3, kGameHeight}, {0, 400, kGameWidth, 2}}},
                      ChangeCase{"ManyScatteredSparks",
                                 {{10, 10, 2, 2},   {200, 40, 2, 2},  {390, 70, 2, 2},  {580, 100, 2, 2},
                                  {770, 130, 2, 2}, {10, 160, 2, 2},  {200, 190, 2, 2}, {390, 220, 2, 2},
                                  {580, 250, 2, 2}, {770, 280, 2, 2}, {10, 310, 2, 2},  {200, 340, 2, 2},
                                  {390, 370, 2, 2}, {580, 400, 2, 2}, {770, 430, 2, 2}, {10, 460, 2, 2},
                                  {200, 490, 2, 2}, {390, 520, 2, 2}, {580, 550, 2, 2}, {770, 580, 2, 2},
                                  {100, 25, 2, 2},  {300, 55, 2, 2},  {500, 85, 2, 2},  {700, 115, 2, 2},
                                  {100, 145, 2, 2}, {300, 175, 2, 2}, {500, 205, 2, 2}, {700, 235, 2, 2},
                                  {100, 265, 2, 2}, {300, 295, 2, 2}, {500, 325, 2, 2}, {700, 355, 2, 2},
                                  {100, 385, 2, 2}, {300, 415, 2, 2}, {500, 445, 2, 2}, {700, 475, 2, 2}}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST(PictureChanges, AfterForgetOrANewSizeTheWholePictureIsAnswered)
{
    plat::PictureChanges changes;
    changes.resize(64, 32);
    std::vector<std::uint32_t> picture = busyPicture(64, 32);
    // The first compare answers the whole picture, which makes the second one empty.
    changes.compare(picture.data());
    ASSERT_TRUE(changes.compare(picture.data()).empty());
    // After forget the known picture is dropped, so the next compare answers all of it again.
    changes.forget();
    EXPECT_EQ(changes.compare(picture.data()), (std::vector<plat::Rect>{{0, 0, 64, 32}}));
    changes.resize(32, 32);
    // The vector keeps its first 1024 pixels; whatever their values, the new size is answered
    // whole once and then empty.
    picture.resize(32 * 32);
    EXPECT_EQ(changes.compare(picture.data()), (std::vector<plat::Rect>{{0, 0, 32, 32}}));
    EXPECT_TRUE(changes.compare(picture.data()).empty());
}

// The letterboxed sizes a player meets: the game on a 1024 x 768 display, a
// wide display, and odd sizes that leave no pixel in step with the picture.
struct ScaleCase {
    std::string name;
    int pictureWidth, pictureHeight, areaWidth, areaHeight;
};

class BilinearScalerCases : public ::testing::TestWithParam<ScaleCase> {};

// Drawing only the area over a changed picture rectangle gives the pixels a
// draw of the whole area gives, and every area pixel the change touched lies
// in that area.
TEST_P(BilinearScalerCases, APartDrawnAloneEqualsTheWholeDrawAndCoversTheChange)
{
    const ScaleCase& c = GetParam();
    plat::BilinearScaler scaler;
    // prepare fixes both sizes before any draw; the area sizes it reports must equal those asked
    // for.
    scaler.prepare(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
    ASSERT_EQ(scaler.areaWidth(), c.areaWidth);
    ASSERT_EQ(scaler.areaHeight(), c.areaHeight);
    std::vector<std::uint32_t> picture = busyPicture(c.pictureWidth, c.pictureHeight);
    const std::size_t areaPixels = static_cast<std::size_t>(c.areaWidth) * c.areaHeight;
    std::vector<std::uint32_t> whole(areaPixels, 0u);
    // The target stride is areaWidth and the rectangle is in area coordinates; here it covers the
    // whole area.
    scaler.draw(picture.data(), whole.data(), c.areaWidth, plat::Rect{0, 0, c.areaWidth, c.areaHeight});

    // For 800 x 600 this is 266,300, 5 wide and 3 high, painted black.
    const plat::Rect change{c.pictureWidth / 3, c.pictureHeight / 2, 5, 3};
    for (int y = change.y; y < change.y + change.height; ++y) {
        for (int x = change.x; x < change.x + change.width; ++x) {
            picture[static_cast<std::size_t>(y) * c.pictureWidth + x] = 0xFF000000u;
        }
    }
    std::vector<std::uint32_t> redrawn(areaPixels, 0u);
    scaler.draw(picture.data(), redrawn.data(), c.areaWidth, plat::Rect{0, 0, c.areaWidth, c.areaHeight});
    // areaOver gives the area rectangle that drawing must cover when this picture rectangle
    // changes.
    const plat::Rect part = scaler.areaOver(change);
    ASSERT_GT(part.width, 0);
    std::vector<std::uint32_t> patched = whole;
    // Only part is drawn over the old whole area, and the result must equal a full redraw.
    scaler.draw(picture.data(), patched.data(), c.areaWidth, part);
    int differ = 0;
    for (std::size_t i = 0; i < areaPixels; ++i) {
        // ++differ runs only when pixels differ, and just the first three positions are reported
        // so that a failure stays short.
        if (patched[i] != redrawn[i] && ++differ <= 3) {
            ADD_FAILURE() << "area pixel " << i % c.areaWidth << "," << i / c.areaWidth;
        }
    }
    EXPECT_EQ(differ, 0);
}

// Colours are filtered byte by byte: flat colour stays exact, and a pixel
// between two picture pixels lies between their colours.
TEST_P(BilinearScalerCases, FlatColourStaysExactAndMixesStayBetweenTheirPixels)
{
    const ScaleCase& c = GetParam();
    plat::BilinearScaler scaler;
    scaler.prepare(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
    // The whole picture starts with red 0x20, green 0x40 and blue 0xF0.
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.pictureWidth) * c.pictureHeight, 0xFF2040F0u);
    // The right half white.
    for (int y = 0; y < c.pictureHeight; ++y) {
        for (int x = c.pictureWidth / 2; x < c.pictureWidth; ++x) {
            picture[static_cast<std::size_t>(y) * c.pictureWidth + x] = 0xFFFFFFFFu;
        }
    }
    std::vector<std::uint32_t> area(static_cast<std::size_t>(c.areaWidth) * c.areaHeight, 0u);
    scaler.draw(picture.data(), area.data(), c.areaWidth, plat::Rect{0, 0, c.areaWidth, c.areaHeight});
    // The top-left corner is pure first colour and the bottom-right is pure white, with no mixing
    // at the edges.
    EXPECT_EQ(area[0], 0xFF2040F0u);
    EXPECT_EQ(area[static_cast<std::size_t>(c.areaHeight - 1) * c.areaWidth + c.areaWidth - 1], 0xFFFFFFFFu);
    for (int x = 0; x < c.areaWidth; ++x) {
        const std::uint32_t p = area[static_cast<std::size_t>(c.areaHeight / 2) * c.areaWidth + x];
        EXPECT_EQ(p >> 24, 0xFFu) << x;
        // White is 0xFF in every channel, so any mix of the two colours has each byte at or above
        // the first colour's; the middle row checks this across the seam.
        EXPECT_GE(p >> 16 & 0xFFu, 0x20u) << x;
        EXPECT_GE(p >> 8 & 0xFFu, 0x40u) << x;
        EXPECT_GE(p & 0xFFu, 0xF0u) << x;
    }
}

// Up-scaling, down-scaling and equal sizes, each with its name used as the test suffix.
INSTANTIATE_TEST_SUITE_P(Sizes, BilinearScalerCases,
                         ::testing::Values(ScaleCase{"TheGameOn1024x768", 800, 600, 1024, 768},
                                           ScaleCase{"TheGameOnAWideDisplay", 800, 600, 1440, 1080},
                                           ScaleCase{"OddSizesUp", 97, 61, 301, 203},
                                           ScaleCase{"Down", 400, 200, 133, 67},
                                           ScaleCase{"TheSameSize", 64, 48, 64, 48}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST(BilinearScaler, TheSameSizeIsACopy)
{
    plat::BilinearScaler scaler;
    // Equal sizes must give each pixel back exactly, with no filtering.
    scaler.prepare(130, 70, 130, 70);
    const std::vector<std::uint32_t> picture = busyPicture(130, 70);
    std::vector<std::uint32_t> area(picture.size(), 0u);
    scaler.draw(picture.data(), area.data(), 130, plat::Rect{0, 0, 130, 70});
    EXPECT_EQ(area, picture);
}

} // namespace
