// Tests of the real back end in a real X window (each test on an X server
// of its own). Screenshots come from ImageMagick's import, pointer input from
// xdotool; both act on the X server, not through SDL.
#include "tests/support/DisplayPattern.h"
#include "tests/support/XServer.h"
#include "tests/support/WindowShot.h"
#include "platform/BilinearScaler.h"
#include "platform/SdlCursors.h"
#include "platform/SdlEvents.h"
#include "platform/SdlPresenter.h"
#include "platform/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "GraphicsLibraries.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

using plat::Event;
using plat::EventType;
using plat::Frame;

// The window shows the display tests' picture: blocks of colour (one pixel per
// block edge would blur when scaled), a distinct colour in each quadrant so
// that swaps and mirrors show, and a fine checker in the top-left block: exact
// in a window, blurred when scaled.
using enginetest::drawPattern;

class XvfbTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    void SetUp() override
    {
        server = std::make_unique<testsupport::XServer>();
        VH_REQUIRE_X_SERVER(*server);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // A connection attempt may still fail while the new server settles,
        // so try a few times.
        for (int attempt = 0; attempt < 40; ++attempt) {
            window = std::make_unique<plat::SdlWindow>();
            if (window->videoReady()) {
                break;
            }
            window.reset();
            SDL_Delay(25);
        }
        ASSERT_TRUE(window) << "no connection to the X server";
        ASSERT_TRUE(window->create("Xvfb test", kWidth, kHeight)) << window->errorText();
        events = std::make_unique<plat::SdlEvents>(*window);
    }

    void TearDown() override
    {
        testing_support::pinLoadedGraphicsLibraries();
        events.reset();
        window.reset();
        server.reset();
    }

    // Presents a few frames while handling events, so that the window is
    // mapped and drawn before it is looked at.
    void settle(plat::Presenter& presenter, int frames = 15)
    {
        for (int i = 0; i < frames; ++i) {
            Event e;
            while (events->poll(e)) {
            }
            presenter.present();
            SDL_Delay(20);
        }
    }

    static bool isPattern(const Frame& shot)
    {
        if (shot.width != kWidth || shot.height != kHeight) {
            return false;
        }
        std::vector<std::uint32_t> expected(kWidth * kHeight);
        drawPattern(expected.data(), kWidth, kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            if (shot.pixels[i] != (expected[i] | 0xFF000000u)) {
                return false;
            }
        }
        return true;
    }

    // The X server shows what a client drew a little later than the client
    // drew it: present and look again until the picture is the wanted one (or
    // give up and answer the last look, for the test to report).
    Frame lookAt(plat::Presenter& presenter, const std::function<bool(const Frame&)>& wanted)
    {
        Frame shot;
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (testsupport::screenshotWindow(window->nativeId(), shot) && wanted(shot)) {
                break;
            }
            settle(presenter, 3);
        }
        return shot;
    }

    void expectPatternExactly(const Frame& shot)
    {
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        std::vector<std::uint32_t> expected(kWidth * kHeight);
        drawPattern(expected.data(), kWidth, kHeight);
        int wrong = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            if (shot.pixels[i] != (expected[i] | 0xFF000000u) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << " is " << std::hex << shot.pixels[i]
                              << ", expected " << (expected[i] | 0xFF000000u);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    void fullScreenRoundTrip(plat::SdlPresenter::Options options);

    std::unique_ptr<testsupport::XServer> server;
    std::unique_ptr<plat::SdlWindow> window;
    std::unique_ptr<plat::SdlEvents> events;
};

TEST_F(XvfbTest, WindowShowsThePresentedPicture)
{
    plat::SdlPresenter presenter(*window, plat::SdlPresenter::Options{plat::PresentPath::Renderer, false});
    presenter.setKeepFrames(true);
    ASSERT_TRUE(presenter.setup(kWidth, kHeight, false)) << presenter.errorText();
    EXPECT_FALSE(presenter.usesFallback());
    drawPattern(presenter.backBuffer(), kWidth, kHeight);
    settle(presenter);
    const Frame shot = lookAt(presenter, isPattern);
    expectPatternExactly(shot);
    Frame kept;
    ASSERT_TRUE(presenter.readBack(kept));
    EXPECT_EQ(kept.pixels, shot.pixels);
}

TEST_F(XvfbTest, FallbackPathShowsTheSamePicture)
{
    plat::SdlPresenter presenter(*window, plat::SdlPresenter::Options{plat::PresentPath::WindowSurface, false});
    ASSERT_TRUE(presenter.setup(kWidth, kHeight, false)) << presenter.errorText();
    EXPECT_TRUE(presenter.usesFallback());
    drawPattern(presenter.backBuffer(), kWidth, kHeight);
    settle(presenter);
    expectPatternExactly(lookAt(presenter, isPattern));
}

// Full screen shows the picture scaled into the middle of the display with
// black bars, and the window comes back to its place and size afterwards.
void XvfbTest::fullScreenRoundTrip(plat::SdlPresenter::Options options)
{
    plat::SdlPresenter presenter(*window, options);
    ASSERT_TRUE(presenter.setup(kWidth, kHeight, false));
    window->setPlacement(plat::Rect{30, 40, kWidth, kHeight});
    drawPattern(presenter.backBuffer(), kWidth, kHeight);
    settle(presenter, 5);
    const plat::Rect before = window->placement();

    ASSERT_TRUE(presenter.setup(kWidth, kHeight, true)) << presenter.errorText();
    EXPECT_TRUE(presenter.isFullScreen());
    settle(presenter);
    const plat::DisplayMode desktop = window->desktopMode();
    EXPECT_EQ(window->clientSize(), (plat::Size{desktop.width, desktop.height}));
    const plat::Viewport view = presenter.viewport();
    EXPECT_EQ(view, plat::Viewport::letterbox(desktop.width, desktop.height, kWidth, kHeight));
    Frame shot = lookAt(presenter, [&](const Frame& f) {
        return f.width == desktop.width && f.height == desktop.height &&
               f.at(desktop.width / 2, desktop.height / 2) != 0xFF000000u;
    });
    ASSERT_EQ(shot.width, desktop.width);
    ASSERT_EQ(shot.height, desktop.height);
    // The bars are black; each quadrant shows its colour in its middle.
    EXPECT_EQ(shot.at(desktop.width / 2, view.y / 2), 0xFF000000u);
    EXPECT_EQ(shot.at(desktop.width / 2, view.y + view.height + (desktop.height - view.y - view.height) / 2),
              0xFF000000u);
    auto middleOf = [&](int gx, int gy) {
        const plat::Point p = view.toWindow(plat::Point{gx, gy});
        return shot.at(p.x, p.y);
    };
    EXPECT_EQ(middleOf(kWidth / 4, kHeight / 4 + 10), 0xFFE00000u);
    EXPECT_EQ(middleOf(3 * kWidth / 4, kHeight / 4), 0xFF00C000u);
    EXPECT_EQ(middleOf(kWidth / 4, 3 * kHeight / 4), 0xFF2040F0u);
    EXPECT_EQ(middleOf(3 * kWidth / 4, 3 * kHeight / 4), 0xFFE0E000u);

    ASSERT_TRUE(presenter.setup(kWidth, kHeight, false));
    EXPECT_FALSE(presenter.isFullScreen());
    settle(presenter);
    EXPECT_EQ(window->placement(), before);
    expectPatternExactly(lookAt(presenter, isPattern));
}

TEST_F(XvfbTest, FullScreenLetterboxesAndWindowedModeComesBack)
{
    fullScreenRoundTrip(plat::SdlPresenter::Options{plat::PresentPath::Renderer, false});
}

TEST_F(XvfbTest, FallbackPathInFullScreen)
{
    fullScreenRoundTrip(plat::SdlPresenter::Options{plat::PresentPath::WindowSurface, false});
}

// What the window shows is the back surface, on either path, windowed and
// letterboxed on the display (scaled with filtering: compared, within the
// rounding of a graphics card's filter, with the picture scaled so); and a
// change of a few pixels, which is all a present then updates, shows too.
struct ShownCase {
    plat::PresentPath path;
    bool fullScreen;
};

class XvfbPresentPaths : public XvfbTest, public ::testing::WithParamInterface<ShownCase> {
protected:
    // The back surface as the window should show it: black bars around the
    // picture scaled into the viewport.
    static std::vector<std::uint32_t> expectedWindow(const std::uint32_t* back, const plat::Viewport& view, int width,
                                                     int height)
    {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0xFF000000u);
        plat::BilinearScaler scaler;
        scaler.prepare(kWidth, kHeight, view.width, view.height);
        scaler.draw(back, out.data() + static_cast<std::size_t>(view.y) * width + view.x, width,
                    plat::Rect{0, 0, view.width, view.height});
        for (std::uint32_t& p : out) {
            p |= 0xFF000000u;
        }
        return out;
    }

    // Pixels further than the tolerance from the expected, in any channel.
    static int offPixels(const Frame& shot, const std::vector<std::uint32_t>& expected, int tolerance)
    {
        int off = 0;
        for (std::size_t i = 0; i < expected.size() && i < shot.pixels.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>(shot.pixels[i] >> shift & 0xFFu);
                const int b = static_cast<int>(expected[i] >> shift & 0xFFu);
                if (a - b > tolerance || b - a > tolerance) {
                    ++off;
                    break;
                }
            }
        }
        return off;
    }
};

TEST_P(XvfbPresentPaths, TheWindowShowsTheBackSurfaceAndEachSmallChange)
{
    const ShownCase c = GetParam();
    plat::SdlPresenter presenter(*window, plat::SdlPresenter::Options{c.path, false});
    ASSERT_TRUE(presenter.setup(kWidth, kHeight, c.fullScreen)) << presenter.errorText();
    EXPECT_EQ(presenter.usesFallback(), c.path == plat::PresentPath::WindowSurface);
    EXPECT_EQ(presenter.isFullScreen(), c.fullScreen);
    drawPattern(presenter.backBuffer(), kWidth, kHeight);
    settle(presenter);
    const plat::DisplayMode desktop = window->desktopMode();
    const int width = c.fullScreen ? desktop.width : kWidth;
    const int height = c.fullScreen ? desktop.height : kHeight;
    const plat::Viewport view = presenter.viewport();
    if (c.fullScreen) {
        ASSERT_EQ(view, plat::Viewport::letterbox(1024, 768, kWidth, kHeight));
    }
    // The renderer's filter weighs in finer steps than the surface's.
    const int tolerance = c.fullScreen ? 2 : 0;
    std::vector<std::uint32_t> expected = expectedWindow(presenter.backBuffer(), view, width, height);
    Frame shot = lookAt(presenter, [&](const Frame& f) {
        return f.width == width && f.height == height && offPixels(f, expected, tolerance) == 0;
    });
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    EXPECT_EQ(offPixels(shot, expected, tolerance), 0);

    // A white square in the lower-right quadrant, then the same picture.
    for (int y = 150; y < 158; ++y) {
        for (int x = 300; x < 308; ++x) {
            presenter.backBuffer()[y * kWidth + x] = 0xFFFFFFFFu;
        }
    }
    ASSERT_TRUE(presenter.present()) << presenter.errorText();
    EXPECT_EQ(presenter.lastShown(), plat::SdlPresenter::Shown::Areas);
    ASSERT_TRUE(presenter.present()) << presenter.errorText();
    EXPECT_EQ(presenter.lastShown(), plat::SdlPresenter::Shown::Nothing);
    expected = expectedWindow(presenter.backBuffer(), view, width, height);
    shot = lookAt(presenter, [&](const Frame& f) {
        return f.width == width && f.height == height && offPixels(f, expected, tolerance) == 0;
    });
    EXPECT_EQ(offPixels(shot, expected, tolerance), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPathsBothModes, XvfbPresentPaths,
                         ::testing::Values(ShownCase{plat::PresentPath::Renderer, false},
                                           ShownCase{plat::PresentPath::Renderer, true},
                                           ShownCase{plat::PresentPath::WindowSurface, false},
                                           ShownCase{plat::PresentPath::WindowSurface, true}),
                         [](const ::testing::TestParamInfo<ShownCase>& info) {
                             return std::string(info.param.path == plat::PresentPath::Renderer ? "Renderer"
                                                                                                : "WindowSurface") +
                                    (info.param.fullScreen ? "FullScreen" : "Windowed");
                         });

// Desktops group and pin windows by their class: the game's window carries
// the class it was given, also after a renderer made the window anew.
TEST_F(XvfbTest, TheWindowCarriesItsClassName)
{
    window->setClassName("Tavro");
    plat::SdlPresenter presenter(*window, plat::SdlPresenter::Options{plat::PresentPath::Renderer, false});
    ASSERT_TRUE(presenter.setup(kWidth, kHeight, false)) << presenter.errorText();
    settle(presenter, 2);
    const std::string command = "xprop -id " + std::to_string(window->nativeId()) + " WM_CLASS";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        text += buffer;
    }
    pclose(pipe);
    EXPECT_NE(text.find(", \"Tavro\""), std::string::npos) << text;
}

// A window that goes full screen with its first device (a game started full
// screen) lies over the whole display, though the renderer makes it anew.
TEST_F(XvfbTest, AFullScreenStartIsNotLeftWhereTheWindowWasCreated)
{
    plat::SdlPresenter presenter(*window, plat::SdlPresenter::Options{});
    ASSERT_TRUE(presenter.setup(kWidth, kHeight, true)) << presenter.errorText();
    drawPattern(presenter.backBuffer(), kWidth, kHeight);
    settle(presenter);
    const plat::DisplayMode desktop = window->desktopMode();
    EXPECT_EQ(window->placement(), (plat::Rect{0, 0, desktop.width, desktop.height}));
}

TEST_F(XvfbTest, ReleaseOutsideTheWindowArrivesClamped)
{
    plat::SdlPresenter presenter(*window);
    ASSERT_TRUE(presenter.setup(kWidth, kHeight, false));
    window->setPlacement(plat::Rect{100, 100, kWidth, kHeight});
    events->setPresenter(&presenter);
    settle(presenter);
    const plat::Rect at = window->placement();
    const std::string command = "xdotool mousemove " + std::to_string(at.x + 50) + " " + std::to_string(at.y + 60) +
                                " mousedown 1 mousemove " + std::to_string(at.x + kWidth + 200) + " " +
                                std::to_string(at.y + kHeight + 150) + " mouseup 1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    bool down = false;
    Event up;
    for (int i = 0; i < 100 && up.type != EventType::ButtonUp; ++i) {
        Event e;
        while (events->poll(e)) {
            if (e.type == EventType::ButtonDown) {
                down = true;
                EXPECT_EQ(e.x, 50);
                EXPECT_EQ(e.y, 60);
            } else if (e.type == EventType::ButtonUp) {
                up = e;
            }
        }
        SDL_Delay(10);
    }
    EXPECT_TRUE(down);
    ASSERT_EQ(up.type, EventType::ButtonUp);
    EXPECT_EQ(up.button, plat::ButtonLeft);
    EXPECT_EQ(up.x, kWidth - 1);
    EXPECT_EQ(up.y, kHeight - 1);
}

TEST_F(XvfbTest, CursorsFromTheTableAndFromPixels)
{
    plat::SdlCursors cursors(*window);
    const plat::CursorHandle busy = cursors.load(212);
    ASSERT_NE(busy, nullptr) << SDL_GetError();
    EXPECT_EQ(cursors.load(203), nullptr);
    EXPECT_EQ(cursors.load(4711), nullptr);
    std::vector<std::uint32_t> pixels(32 * 32, 0u);
    pixels[0] = 0x01FF0000u; // alpha 1 counts as opaque
    const plat::CursorHandle made = cursors.createColor(pixels.data(), 0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cursors.createColor(nullptr, 0, 0), nullptr);
    cursors.set(busy);
    EXPECT_EQ(SDL_GetCursor(), reinterpret_cast<SDL_Cursor*>(busy));
    cursors.set(cursors.arrow());
    cursors.destroy(busy);
    cursors.destroy(made);
    cursors.destroy(cursors.arrow()); // the arrow stays
    EXPECT_NE(cursors.arrow(), nullptr);
}

TEST_F(XvfbTest, WarpAndButtonsFollowThePointer)
{
    plat::SdlPresenter presenter(*window);
    ASSERT_TRUE(presenter.setup(kWidth, kHeight, false));
    window->setPlacement(plat::Rect{100, 100, kWidth, kHeight});
    settle(presenter, 5);
    plat::SdlCursors cursors(*window);
    cursors.setPresenter(&presenter);
    cursors.warpInWindow(plat::Point{20, 30});
    settle(presenter, 3);
    const plat::Rect at = window->placement();
    EXPECT_EQ(cursors.globalPosition(), (plat::Point{at.x + 20, at.y + 30}));
    cursors.warpGlobal(plat::Point{5, 6});
    EXPECT_EQ(cursors.globalPosition(), (plat::Point{5, 6}));
    EXPECT_FALSE(cursors.isButtonDown(0));
    // The X server tells SDL about the button a moment later.
    auto waitFor = [&](int button, bool down) {
        for (int i = 0; i < 50 && cursors.isButtonDown(button) != down; ++i) {
            SDL_Delay(10);
        }
        return cursors.isButtonDown(button) == down;
    };
    ASSERT_EQ(std::system("xdotool mousedown 3"), 0);
    EXPECT_TRUE(waitFor(1, true));
    EXPECT_FALSE(cursors.isButtonDown(0));
    ASSERT_EQ(std::system("xdotool mouseup 3"), 0);
    EXPECT_TRUE(waitFor(1, false));
}

} // namespace
