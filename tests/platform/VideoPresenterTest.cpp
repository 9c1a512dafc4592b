/*
 * Tests the video presenters and the fake window against one test picture. drawSwapPattern writes
 * the picture into a presenter's back buffer, and present() shows it. readBack() then answers the
 * shown frame, which expectPattern compares with the picture redrawn and made opaque. The fake
 * presenter and fake window are checked for how they track lost devices, mode switches and window
 * placement. The SDL presenter runs on SDL's dummy video driver, on both its renderer path and its
 * window-surface path, and the tests check which parts of the window a present updates. setup()
 * comes before present(), and present() before readBack().
 */
#include "platform/FakePresenter.h"
#include "platform/FakeWindow.h"
#include "platform/SdlPresenter.h"
#include "platform/SdlWindow.h"
#include "tests/support/ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "GraphicsLibraries.h"

#include <cstdlib>

namespace {

// A picture that shows any swap of colour channels, rows or columns.
void drawSwapPattern(std::uint32_t* pixels, int width, int height)
{
    // Each quadrant has its own colour, so a swapped row or column order puts a colour in the
    // wrong quadrant. The quadrants also differ in alpha (0, 0, 0x80, 0xFF), so a read-back that
    // is not fully opaque fails the comparison.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour;
            if (y < height / 2) {
                colour = x < width / 2 ? 0x00FF0000u : 0x0000FF00u; // red, green (alpha 0: not shown)
            } else {
                colour = x < width / 2 ? 0x800000FFu : 0xFFFFFF00u; // blue, yellow
            }
            // The diagonal replaces the quadrant colour with an opaque green ramp. For example, x
            // = y = 100 gives 300 % 256 = 44, so the pixel is 0xFF002C00. A mirrored picture moves
            // this diagonal away from x == y.
            if (x == y) {
                colour = 0xFF000000u | static_cast<std::uint32_t>(x * 3 % 256) << 8;
            }
            pixels[y * width + x] = colour;
        }
    }
}

void expectPattern(const plat::Frame& frame, int width, int height)
{
    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(width) * height);
    drawSwapPattern(expected.data(), width, height);
    int wrong = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Expected pixels are made opaque before comparing, because a presented frame reads back
        // with alpha 0xFF whatever alpha was drawn. Every mismatch is counted, but only the first
        // four are reported.
        if (frame.pixels[i] != (expected[i] | 0xFF000000u) && ++wrong < 5) {
            ADD_FAILURE() << "pixel " << i % width << "," << i / width << ": " << std::hex << frame.pixels[i]
                          << " != " << (expected[i] | 0xFF000000u);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(FakePresenter, KeepsTheLastPresentedFrameOpaque)
{
    plat::FakePresenter presenter;
    // Presenting before setup() fails, as there is nothing to present to yet.
    EXPECT_FALSE(presenter.present());
    ASSERT_TRUE(presenter.setup(64, 48, false));
    drawSwapPattern(presenter.backBuffer(), 64, 48);
    ASSERT_TRUE(presenter.present());
    plat::Frame frame;
    ASSERT_TRUE(presenter.readBack(frame));
    expectPattern(frame, 64, 48);
    // The fake has no scanline to report and answers -1.
    EXPECT_EQ(presenter.scanline(), -1);
}

TEST(FakePresenter, LostDeviceAndModeSwitches)
{
    plat::FakePresenter presenter;
    ASSERT_TRUE(presenter.setup(800, 600, false));
    // While lost, the presenter refuses to present, and takeDown() clears the lost state.
    presenter.setLost(true);
    EXPECT_TRUE(presenter.isLost());
    EXPECT_FALSE(presenter.present());
    presenter.takeDown();
    EXPECT_FALSE(presenter.isLost());
    ASSERT_TRUE(presenter.setup(800, 600, true));
    EXPECT_TRUE(presenter.isFullScreen());
    // The fake desktop is 1024 by 768, so full screen letterboxes the 800 by 600 picture into it.
    EXPECT_EQ(presenter.viewport(), plat::Viewport::letterbox(1024, 768, 800, 600));
    // A setup in the mode already in use is not counted, so setups() stays at 2 after three calls.
    ASSERT_TRUE(presenter.setup(800, 600, true)); // same mode: kept
    EXPECT_EQ(presenter.setups(), 2);
    // With full screen made to fail, setup(..., true) still succeeds but stays windowed. Three
    // take-downs in all are expected by the end.
    presenter.setFullScreenFails(true);
    ASSERT_TRUE(presenter.setup(800, 600, false));
    ASSERT_TRUE(presenter.setup(800, 600, true));
    EXPECT_FALSE(presenter.isFullScreen()); // fell back to the window
    EXPECT_EQ(presenter.takeDowns(), 3);
}

TEST(FakeWindow, FullScreenCoversTheDesktopAndKeepsThePlacement)
{
    plat::FakeWindow window;
    ASSERT_TRUE(window.create("t", 800, 600));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.setIcon(203));
    EXPECT_FALSE(window.setIcon(5));
    window.setPlacement(plat::Rect{10, 20, 800, 600});
    // Full screen gives the client area the fake desktop's size, and leaving it brings back the
    // placement set before.
    ASSERT_TRUE(window.setFullScreen(true));
    EXPECT_EQ(window.clientSize(), (plat::Size{1024, 768}));
    window.setFullScreen(false);
    EXPECT_EQ(window.placement(), (plat::Rect{10, 20, 800, 600}));
}

class SdlPresenterHeadless : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with the window created at 160 by 120, the size each presenter is then
        // set up with.
        ASSERT_TRUE(window.videoReady()) << window.errorText();
        ASSERT_TRUE(window.create("present", 160, 120)) << window.errorText();
    }
    void TearDown() override { testing_support::pinLoadedGraphicsLibraries(); }
    // SDL picks its video driver when the window starts its video: the dummy
    // one, so that these tests need no X server (nor show on the desktop's).
    testsupport::ScopedEnv headless{"SDL_VIDEODRIVER", "dummy"};
    // Declared after headless, so it is built after SDL_VIDEODRIVER is set and destroyed before
    // the variable is restored. Declared above it, the window would let SDL choose its driver from
    // the test run's own environment.
    plat::SdlWindow window;
};

TEST_F(SdlPresenterHeadless, RendererShowsTheBackBuffer)
{
    plat::SdlPresenter presenter(window, plat::SdlPresenter::Options{plat::PresentPath::Renderer, false});
    // Frames are kept so that readBack() has the shown picture to answer.
    presenter.setKeepFrames(true);
    ASSERT_TRUE(presenter.setup(160, 120, false)) << presenter.errorText();
    // The renderer path was asked for, so no fallback is in use, and setup() shows the window.
    EXPECT_FALSE(presenter.usesFallback());
    EXPECT_TRUE(window.isVisible());
    drawSwapPattern(presenter.backBuffer(), 160, 120);
    ASSERT_TRUE(presenter.present()) << presenter.errorText();
    plat::Frame frame;
    ASSERT_TRUE(presenter.readBack(frame));
    expectPattern(frame, 160, 120);
    EXPECT_EQ(presenter.scanline(), -1);
}

TEST_F(SdlPresenterHeadless, FallbackShowsTheSamePicture)
{
    plat::SdlPresenter presenter(window, plat::SdlPresenter::Options{plat::PresentPath::WindowSurface, false});
    presenter.setKeepFrames(true);
    ASSERT_TRUE(presenter.setup(160, 120, false)) << presenter.errorText();
    // Asking for the window surface means using the fallback path.
    EXPECT_TRUE(presenter.usesFallback());
    drawSwapPattern(presenter.backBuffer(), 160, 120);
    ASSERT_TRUE(presenter.present()) << presenter.errorText();
    plat::Frame frame;
    ASSERT_TRUE(presenter.readBack(frame));
    expectPattern(frame, 160, 120);
}

TEST_F(SdlPresenterHeadless, TakeDownAndSetupAgainKeepTheBackBuffer)
{
    plat::SdlPresenter presenter(window);
    ASSERT_TRUE(presenter.setup(160, 120, false));
    // A marker pixel written before takeDown() must still be there after the next setup(), so the
    // back buffer outlives the device.
    presenter.backBuffer()[5] = 0xFF123456u;
    presenter.takeDown();
    EXPECT_FALSE(presenter.isSetUp());
    // Without a device, present() fails until setup() is called again.
    EXPECT_FALSE(presenter.present());
    ASSERT_TRUE(presenter.setup(160, 120, false));
    EXPECT_EQ(presenter.backBuffer()[5], 0xFF123456u);
    EXPECT_TRUE(presenter.present());
}

// The driver was once chosen only after the window had started SDL's video,
// so these tests showed their window in the middle of the test run's X
// server, over the picture of whichever window test ran at the time.
TEST_F(SdlPresenterHeadless, ShowsNoWindowOnTheTestRunsXServer)
{
    plat::SdlPresenter presenter(window);
    ASSERT_TRUE(presenter.setup(160, 120, false)) << presenter.errorText();
    ASSERT_TRUE(window.isVisible());
    // SDL_GetCurrentVideoDriver confirms that the dummy driver is in use even though the window
    // counts as visible.
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
}

TEST_F(SdlPresenterHeadless, NoWindowNoDevice)
{
    // With the window destroyed, setup() has nothing to present into, so it fails and leaves an
    // error text.
    window.destroy();
    plat::SdlPresenter presenter(window);
    EXPECT_FALSE(presenter.setup(160, 120, false));
    EXPECT_FALSE(presenter.errorText().empty());
}

} // namespace

namespace {

class SdlPresenterPaths : public SdlPresenterHeadless, public ::testing::WithParamInterface<plat::PresentPath> {};

// A present of the picture that is shown does nothing; a small change shows
// only the window areas over it, and the window then shows the whole new
// picture; after an expose the next present shows the whole window again.
TEST_P(SdlPresenterPaths, APresentShowsOnlyWhatChangedAndAllAfterAnExpose)
{
    // The parameter picks the path. WindowSurface is the fallback and Renderer is not.
    plat::SdlPresenter presenter(window, plat::SdlPresenter::Options{GetParam(), false});
    presenter.setKeepFrames(true);
    ASSERT_TRUE(presenter.setup(160, 120, false)) << presenter.errorText();
    EXPECT_EQ(presenter.usesFallback(), GetParam() == plat::PresentPath::WindowSurface);
    drawSwapPattern(presenter.backBuffer(), 160, 120);
    ASSERT_TRUE(presenter.present()) << presenter.errorText();
    EXPECT_EQ(presenter.lastShown(), plat::SdlPresenter::Shown::Whole);

    // Presenting an unchanged back buffer updates nothing and lists no areas.
    ASSERT_TRUE(presenter.present()) << presenter.errorText();
    EXPECT_EQ(presenter.lastShown(), plat::SdlPresenter::Shown::Nothing);
    EXPECT_TRUE(presenter.lastAreas().empty());

    // One pixel of the top-left quadrant turns white.
    presenter.backBuffer()[30 * 160 + 20] = 0xFFFFFFFFu;
    // Pixel 20,30 lies in the top-left quadrant (x < 80, y < 60) and off the diagonal. The areas
    // shown must cover it, and each must be smaller than a quarter of the window, which is 4800
    // pixels.
    ASSERT_TRUE(presenter.present()) << presenter.errorText();
    EXPECT_EQ(presenter.lastShown(), plat::SdlPresenter::Shown::Areas);
    ASSERT_FALSE(presenter.lastAreas().empty());
    bool over = false;
    for (const plat::Rect& r : presenter.lastAreas()) {
        over = over || r.contains(plat::Point{20, 30});
        EXPECT_LT(r.width * r.height, 160 * 120 / 4);
    }
    EXPECT_TRUE(over);
    plat::Frame frame;
    ASSERT_TRUE(presenter.readBack(frame));
    ASSERT_EQ(frame.pixels.size(), 160u * 120u);
    EXPECT_EQ(frame.pixels[30 * 160 + 20], 0xFFFFFFFFu);
    // The red quadrant reads back as 0xFFFF0000. Putting that value back makes the frame match the
    // whole pattern, which shows that nothing else changed.
    frame.pixels[30 * 160 + 20] = 0xFFFF0000u; // back to the red quadrant
    expectPattern(frame, 160, 120);

    // After invalidate(), the next present shows the whole window even though the back buffer is
    // unchanged.
    presenter.invalidate();
    ASSERT_TRUE(presenter.present()) << presenter.errorText();
    EXPECT_EQ(presenter.lastShown(), plat::SdlPresenter::Shown::Whole);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, SdlPresenterPaths,
                         ::testing::Values(plat::PresentPath::Renderer, plat::PresentPath::WindowSurface),
                         [](const ::testing::TestParamInfo<plat::PresentPath>& info) {
                             // Gives the two instances readable names in the test output.
                             return info.param == plat::PresentPath::Renderer ? "Renderer" : "WindowSurface";
                         });

// Without a graphics card the presenter takes the window surface on its own,
// and says why in its note; the environment forces either path.
TEST_F(SdlPresenterHeadless, ASoftwareRendererIsPassedOverForTheWindowSurfaceUnlessOneIsAsked)
{
    {
        // On the dummy driver, the automatic choice passes over the renderer for the window
        // surface and gives its reason in pathNote().
        plat::SdlPresenter presenter(window);
        ASSERT_TRUE(presenter.setup(160, 120, false)) << presenter.errorText();
        EXPECT_TRUE(presenter.usesFallback());
        EXPECT_NE(presenter.pathNote().find("software"), std::string::npos) << presenter.pathNote();
    }
    for (const auto& [value, path] : {std::pair{"renderer", plat::PresentPath::Renderer},
                                      std::pair{"surface", plat::PresentPath::WindowSurface},
                                      std::pair{"", plat::PresentPath::Automatic},
                                      std::pair{"gpu", plat::PresentPath::Automatic}}) {
        // Each value of the path variable maps to a path. The two known names force one path, and
        // an empty or unknown value leaves the choice automatic.
        testsupport::ScopedEnv forced{plat::SdlPresenter::kPathVariable, value};
        EXPECT_EQ(plat::SdlPresenter::pathFromEnvironment(), path) << value;
    }
}

} // namespace
