// A scene-graph tree (images, a half-transparent image, filled rectangles,
// text in a font made by fontgen, a clip pane, a rotated image) drawn by the
// software draw context into an off-screen surface, checked pixel by pixel
// at chosen points and, for the text, against glyph pixels composed by hand.
// With VH_RENDER_DIR set, the picture is also written there as scene.png.
#include "tests/dxdriver/DrawScene.h"

#include "dxdriver/DXDrawContext.h"
#include "engine/Font.h"
#include "tests/dxdriver/DrawTestUtil.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using dxdriver::DXDrawContext;
using dxdriver::EngineSurface;
using drawtest::hex;
using drawtest::pixelAt;

class DrawScene : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(drawtest::makeSceneFont(FONTGEN_PATH, dir_.path(), error)) << error;
        engine().setBaseDirectory(dir_.path());
        engine().setFilesOnly(true);
        engine().setSurfaceLoader([](const std::string& name, bool direct) -> engine::Surface* {
            auto* s = new EngineSurface;  // the receiver takes the first reference
            try {
                s->load(name, direct);
            } catch (...) {
                delete s;
                throw;
            }
            return s;
        });
    }

    testsupport::TempDir dir_;
};

// Channels within tol of each other.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tol)
{
    for (int i = 0; i < 4; ++i) {
        const int a = static_cast<int>((actual >> (8 * i)) & 0xFF);
        const int e = static_cast<int>((expected >> (8 * i)) & 0xFF);
        if (std::abs(a - e) > tol)
            return ::testing::AssertionFailure() << hex(actual) << " is not within " << tol << " of " << hex(expected);
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DrawScene, TreeRendersTheExpectedPixels)
{
    drawtest::SceneTree tree = drawtest::buildSceneTree(engine());
    ASSERT_NE(tree.font, nullptr) << engine().getLog();
    RefPtr<EngineSurface> target(new EngineSurface);
    target->setSize(drawtest::kSceneWidth, drawtest::kSceneHeight);
    {
        DXDrawContext dc(target.get());
        drawtest::drawSceneFrame(tree, &dc);
        EXPECT_EQ(dc.getStateCount(), 1);
        EXPECT_TRUE(dc.getClipRegion().isUnclipped());
    }
    if (const char* out = std::getenv("VH_RENDER_DIR")) {
        EXPECT_TRUE(drawtest::savePngFile(*target, std::string(out) + "/scene.png"));
    }

    auto at = [&](int x, int y) { return pixelAt(*target, x, y); };
    const uint32_t bg = drawtest::kSceneBackground;
    // The opaque red image and the half-transparent white one over it.
    EXPECT_EQ(hex(at(10, 10)), "FFFF0000");
    EXPECT_EQ(hex(at(29, 29)), hex(drawtest::over(0xFFFF0000u, 0x80808080u)));
    EXPECT_EQ(hex(at(35, 35)), hex(drawtest::over(bg, 0x80808080u)));
    EXPECT_EQ(hex(at(40, 40)), hex(bg));
    // The half-opaque white box: the faded rule, s = 255 x 127 >> 8 = 126.
    const uint32_t faded = drawtest::faded(bg, 0xFFFFFFFFu, 127);
    EXPECT_EQ(hex(at(60, 10)), hex(faded));
    EXPECT_EQ(hex(at(79, 19)), hex(faded));
    EXPECT_EQ(hex(at(80, 19)), hex(bg));
    // The clip pane at (100, 10), 40 x 30, over a larger green image.
    EXPECT_EQ(hex(at(100, 10)), "FF00FF00");
    EXPECT_EQ(hex(at(139, 39)), "FF00FF00");
    EXPECT_EQ(hex(at(99, 20)), hex(bg));
    EXPECT_EQ(hex(at(140, 20)), hex(bg));
    EXPECT_EQ(hex(at(120, 40)), hex(bg));
    // The rotated yellow square, a diamond around (130, 75).
    EXPECT_TRUE(near(at(130, 75), 0xFFFFFF00u, 2));
    EXPECT_TRUE(near(at(130, 64), 0xFFFFFF00u, 2));
    EXPECT_EQ(hex(at(121, 66)), hex(bg));
    EXPECT_EQ(hex(at(139, 84)), hex(bg));

    // The text: every pixel of its box as the glyphs composed by hand.
    const drawtest::Picture expected = drawtest::composeText(tree, bg);
    ASSERT_GT(expected.changed, 20) << "the text shows";
    for (int y = expected.box.top; y < expected.box.bottom; ++y) {
        for (int x = expected.box.left; x < expected.box.right; ++x) {
            ASSERT_EQ(hex(at(x, y)), hex(expected.at(x, y))) << x << "," << y;
        }
    }
}

} // namespace
