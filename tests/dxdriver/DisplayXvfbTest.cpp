// The engine over the real SDL back ends. In a real X window (each test on an X
// server of its own): the back surface shows in the window through both
// presentation paths, full screen on and off, a render device reset, a drag
// that ends outside the window, and the cursor. Screenshots come from
// ImageMagick's import and pointer input from xdotool, both acting on the X
// server. Without a window (SDL's dummy video driver): key codes, repeats,
// text, the wheel and Alt+F4 from SDL's own events.
#include "tests/support/DisplayPattern.h"
#include "tests/support/XServer.h"
#include "tests/support/WindowShot.h"
#include "EngineTestFixture.h"
#include "SignalRecorder.h"

#include "platform/KeyCodes.h"
#include "platform/SdlWindow.h"
#include "tests/platform/GraphicsLibraries.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace enginetest {
namespace {

// An engine over PlatformBackends::createSdlWith, run in this process. The
// test's script runs in every frame's update; a run gives up after 20 s.
class SdlEngine : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    // Teardown runs in a fixed order. The libraries are pinned first, then the engine is destroyed
    // and the global engine pointer cleared. The X server goes last, so the engine's window is
    // closed while its server is still running.
    void TearDown() override
    {
        testing_support::pinLoadedGraphicsLibraries();
        engine_.reset();
        engine::setEngine(nullptr);
        server_.reset();
    }

    // The test's own X server, for SDL's X11 driver.
    const testsupport::XServer& useX11()
    {
        // Each call starts a new X server and replaces any earlier one. The driver variable is
        // overwritten, so whichever of useX11 or useDummyVideo ran last before start decides the
        // driver.
        server_ = std::make_unique<testsupport::XServer>();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        return *server_;
    }

    // With no window on a screen there is nothing to screenshot, so tests using this driver check
    // only recorded events.
    void useDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    // Call useX11 or useDummyVideo first. The back ends are created here, and SDL reads
    // SDL_VIDEODRIVER at that point.
    void start(dxdriver::PlatformBackends::SdlOptions sdlOptions = {})
    {
        // VH_HOME and the log folder both point at the test's own temporary directory, so runs
        // never share files.
        setenv("VH_HOME", temp_.path().c_str(), 1);
        dxdriver::PlatformBackends backends = dxdriver::PlatformBackends::createSdlWith(sdlOptions);
        window_ = static_cast<plat::SdlWindow*>(backends.window.get());
        ASSERT_TRUE(window_->videoReady()) << window_->errorText();
        presenter_ = backends.presenter.get();

        dxdriver::EngineImpl::Options options;
        // The engine builds the application through this factory. The application records into
        // record_ and asks for a 400 x 200 window at 203,60, which is what every screenshot is
        // checked against.
        options.createApplication = [this]() -> engine::Application* {
            auto* app = new TestApplication(record_);
            app->config = engine::WindowConfig{"Display test", 203, 60, kWidth, kHeight, false, false};
            // The recorder connects at init, before any frame runs. Input in the first frames is
            // therefore logged to recorder_.lines.
            app->onInit = [this](engine::Engine* engine) {
                recorder_.connect(engine);
                if (onInit)
                    onInit();
            };
            app->onUpdate = [this](engine::UpdateContext* context) {
                // This guard stops a script that never calls quit. After frame 1200 the run ends
                // with code 3, so the test's EXPECT_EQ(run(), 0) fails instead of hanging.
                if (context->frameNumber > 1200) {
                    ADD_FAILURE() << "the script did not end the run";
                    engine_->quit(3);
                } else if (script) {
                    script(context->frameNumber);
                }
            };
            return app;
        };
        options.product = dxdriver::ProductInfo{"DisplayTest", "1.0", ""};
        options.logFolder = temp_.path();
        // Debug output is discarded; tests that need text read the log file instead.
        options.debugOutput = [](const char*, std::size_t) {};
        engine_ = std::make_unique<dxdriver::EngineImpl>(std::move(backends), std::move(options));
        engine::setEngine(engine_.get());
    }

    int run(const char* commandLine = "") { return engine_->run(commandLine, nullptr); }
    dxdriver::DDrawDisplay* display() { return engine_->getDisplay(); }
    // The log file is only written when run gets "-log", as the tests that check it do.
    std::string logText() const { return testsupport::TempDir::read(engine_->getLogPath()); }

    bool shoot(plat::Frame& shot) { return testsupport::screenshotWindow(window_->nativeId(), shot); }
    bool showsPattern(plat::Frame& shot)
    {
        // A match needs three things: a successful screenshot, exactly 400 x 200 pixels, and not
        // one pixel off the pattern.
        return shoot(shot) && shot.width == kWidth && shot.height == kHeight &&
               patternMismatches(shot.pixels, kWidth, kHeight) == 0;
    }

    // Looking at the window until it shows what is wanted: the X server shows
    // what the program presented a little later.
    struct Look {
        // For example, from = 5 looks at frames 5, 8, 11 and so on. With at most 30 looks, the
        // last possible one is frame 5 + 29 * 3 = 92.
        uint64_t from = 0;  // the first frame to look in (every third after it)
        int looks = 0;
        bool done = false;
        bool matched = false;
    };
    // True in the frame in which the look ended (matched, or 30 looks failed).
    static bool look(Look& state, uint64_t frame, const std::function<bool()>& wanted)
    {
        // Most frames are skipped. With from = 5, frame 7 gives (7 - 5) % 3 = 2 and returns false
        // without calling wanted.
        if (state.done || frame < state.from || (frame - state.from) % 3 != 0)
            return false;
        state.matched = wanted();
        // Once done is set, later calls return false, so the caller's action on true happens
        // exactly once.
        state.done = state.matched || ++state.looks >= 30;
        return state.done;
    }

    testsupport::TempDir temp_;
    std::unique_ptr<testsupport::XServer> server_;
    std::unique_ptr<dxdriver::EngineImpl> engine_;
    plat::SdlWindow* window_ = nullptr;
    plat::Presenter* presenter_ = nullptr;
    AppRecord record_;
    SignalRecorder recorder_;
    std::function<void()> onInit;
    std::function<void(uint64_t frame)> script;
};

TEST_F(SdlEngine, TheBackSurfaceAppearsInTheWindow)
{
    VH_REQUIRE_X_SERVER(useX11());
    start(dxdriver::PlatformBackends::SdlOptions{plat::PresentPath::Renderer, false});
    plat::Frame shot;
    // Aggregate initialisation sets only from. Looking starts at frame 5, giving the pattern drawn
    // at frame 0 time to reach the X server.
    Look shown{5};
    script = [&](uint64_t frame) {
        if (frame == 0) {
            EXPECT_FALSE(display()->usesFallback());
            EXPECT_FALSE(engine_->isFullScreen());
            EXPECT_TRUE(drawPattern(display()));
        }
        if (look(shown, frame, [&] { return showsPattern(shot); }))
            engine_->quit(0);
    };
    // The run returns the code passed to quit. The script quits with 0 when the look ends, whether
    // it matched or not; matched is checked separately below.
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown.matched) << "the window is " << shot.width << "x" << shot.height << " with "
                               << patternMismatches(shot.pixels, kWidth, kHeight) << " pixels off the pattern";
}

TEST_F(SdlEngine, TheFallbackPathShowsTheSamePicture)
{
    VH_REQUIRE_X_SERVER(useX11());
    // The WindowSurface path must report the fallback and write its line to the log, yet the
    // screenshot must still match the pattern exactly.
    start(dxdriver::PlatformBackends::SdlOptions{plat::PresentPath::WindowSurface, false});
    plat::Frame shot;
    Look shown{5};
    script = [&](uint64_t frame) {
        if (frame == 0) {
            EXPECT_TRUE(display()->usesFallback());
            EXPECT_TRUE(drawPattern(display()));
        }
        if (look(shown, frame, [&] { return showsPattern(shot); }))
            engine_->quit(0);
    };
    EXPECT_EQ(run("-log"), 0);
    EXPECT_TRUE(shown.matched) << patternMismatches(shot.pixels, kWidth, kHeight) << " pixels off the pattern";
    EXPECT_NE(logText().find("Incompatible primary surface.  Forcing GDI blt.\r\n"), std::string::npos);
}

TEST_F(SdlEngine, FullScreenLetterboxesTheGameAndTheWindowComesBack)
{
    VH_REQUIRE_X_SERVER(useX11());
    start();
    plat::Frame shot;
    plat::Rect before;
    plat::DisplayMode desktop;
    plat::Viewport view;
    // The full screen look starts at frame 6, three frames after the switch at frame 3. back keeps
    // from = 0 until a frame is set for it when full screen is left.
    Look full{6};
    Look back;
    // The middle of a game pixel's area on the screen.
    auto at = [&](int gx, int gy) {
        // view maps a game pixel to its place on the screen, so the probes work whatever scale and
        // offset the letterbox uses.
        const plat::Point p = view.toWindow(plat::Point{gx, gy});
        return shot.at(p.x, p.y);
    };
    auto letterboxed = [&] {
        if (!shoot(shot) || shot.width != desktop.width || shot.height != desktop.height)
            return false;
        // Each of the pattern's four quadrants is checked for its own colour, probed through the
        // viewport, on a screenshot the size of the desktop.
        return at(kWidth / 4, kHeight / 4 + 10) == 0xFFE00000u && at(3 * kWidth / 4, kHeight / 4) == 0xFF00C000u &&
               at(kWidth / 4, 3 * kHeight / 4) == 0xFF2040F0u &&
               at(3 * kWidth / 4, 3 * kHeight / 4) == 0xFFE0E000u;
    };
    script = [&](uint64_t frame) {
        if (frame == 0) {
            EXPECT_TRUE(drawPattern(display()));
            // The placement is set at frame 0 so that before, read at frame 3, holds a known
            // rectangle. The window must come back to it after full screen.
            window_->setPlacement(plat::Rect{60, 50, kWidth, kHeight});
        }
        if (frame == 3) {
            before = window_->placement();
            desktop = window_->desktopMode();
            engine_->setFullScreen(true);
            EXPECT_TRUE(engine_->isFullScreen());
            EXPECT_FALSE(engine_->isFullScreenForced()); // 1024 x 768 holds a 400 x 200 window
            view = presenter_->viewport();
            EXPECT_EQ(view, plat::Viewport::letterbox(desktop.width, desktop.height, kWidth, kHeight));
        }
        if (look(full, frame, letterboxed)) {
            EXPECT_TRUE(full.matched) << "full screen shows " << shot.width << "x" << shot.height;
            if (full.matched) {
                // Black bars above and below the picture.
                EXPECT_EQ(shot.at(desktop.width / 2, view.y / 2), 0xFF000000u);
                EXPECT_EQ(shot.at(desktop.width / 2, (view.y + view.height + desktop.height) / 2), 0xFF000000u);
            }
            engine_->setFullScreen(false);
            EXPECT_FALSE(engine_->isFullScreen());
            // Leaving full screen happens in the frame the full look ends, even if it failed. The
            // windowed look then starts three frames later.
            back.from = frame + 3;
        }
        // Gating on full.done keeps the windowed look from starting at frame 0, since back.from is
        // still 0 until it is set above.
        if (full.done && look(back, frame, [&] { return showsPattern(shot); })) {
            EXPECT_EQ(window_->placement(), before);
            engine_->quit(0);
        }
    };
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(back.matched) << patternMismatches(shot.pixels, kWidth, kHeight) << " pixels off the pattern";
}

TEST_F(SdlEngine, ARenderDeviceResetIsRecoveredThroughEnsureDisplay)
{
    VH_REQUIRE_X_SERVER(useX11());
    start(dxdriver::PlatformBackends::SdlOptions{plat::PresentPath::Renderer, false});
    plat::Frame shot;
    Look shown{8};
    script = [&](uint64_t frame) {
        if (frame == 0) {
            EXPECT_TRUE(drawPattern(display()));
        }
        if (frame == 3) {
            SDL_Event reset;
            SDL_zero(reset);
            reset.type = SDL_RENDER_DEVICE_RESET;
            // isReady is checked right after the push, in the same frame. The display must
            // therefore learn of the reset while the event is pushed, not at a later poll.
            ASSERT_EQ(SDL_PushEvent(&reset), 1);
            EXPECT_FALSE(display()->isReady()); // the presenter saw it go
        }
        if (frame == 4) {
            // One frame later the display must be set up again without any help from the test.
            EXPECT_TRUE(display()->isReady());
        }
        if (look(shown, frame, [&] { return showsPattern(shot); }))
            engine_->quit(0);
    };
    EXPECT_EQ(run("-log"), 0);
    EXPECT_TRUE(shown.matched) << patternMismatches(shot.pixels, kWidth, kHeight) << " pixels off the pattern";
    EXPECT_EQ(record_.drawnFrames.size() + 1, record_.frames.size()); // only frame 3 was not drawn
    // Both lines must appear back to back and in this order: first the display is taken down, then
    // it is set up again.
    EXPECT_NE(logText().find("Primary surface lost; must take down display.\r\n"
                             "No primary surface; must setup display.\r\n"),
              std::string::npos);
}

TEST_F(SdlEngine, ADragThatEndsOutsideTheWindowReleasesAtAClampedPosition)
{
    VH_REQUIRE_X_SERVER(useX11());
    start();
    // 210 is pushed at init, so it is already on top of the cursor stack before the pointer first
    // enters the window.
    onInit = [this] { engine_->pushCursor(210); };
    uint64_t dragged = 0;
    script = [&](uint64_t frame) {
        if (frame == 0) {
            EXPECT_TRUE(drawPattern(display()));
            window_->setPlacement(plat::Rect{100, 100, kWidth, kHeight});
        }
        if (frame == 10) {
            const plat::Rect at = window_->placement();
            // xdotool works in screen coordinates, so the window's placement is added to the
            // offset 20,30 inside the window.
            const std::string over = "xdotool mousemove " + std::to_string(at.x + 20) + " " + std::to_string(at.y + 30);
            ASSERT_EQ(std::system(over.c_str()), 0);
        }
        if (frame == 20) {
            // Over the window, the engine's cursor is the one on top of its stack.
            EXPECT_TRUE(engine_->isMouseInside());
            // The value on top of the engine's cursor stack must be the very pointer SDL reports
            // as its current cursor.
            EXPECT_EQ(SDL_GetCursor(), reinterpret_cast<SDL_Cursor*>(engine_->getCursorStack().top()));
            const plat::Rect at = window_->placement();
            // This is a single xdotool command. It presses at 50,60 in the window, moves 200 px
            // right of and 150 px below the window's far corner, and releases there.
            const std::string drag = "xdotool mousemove " + std::to_string(at.x + 50) + " " +
                                     std::to_string(at.y + 60) + " mousedown 1 mousemove " +
                                     std::to_string(at.x + kWidth + 200) + " " + std::to_string(at.y + kHeight + 150) +
                                     " mouseup 1";
            ASSERT_EQ(std::system(drag.c_str()), 0);
            dragged = frame;
        }
        // The run ends when the clamped release 399,199 is recorded, or 120 frames after the drag
        // if it never is.
        if (dragged != 0 && (recorder_.has("leftup " + std::to_string(kWidth - 1) + "," + std::to_string(kHeight - 1)) ||
                             frame > dragged + 120))
            engine_->quit(0);
    };
    EXPECT_EQ(run(), 0);
    // The press keeps its in-window position. The release, made far outside the window, is clamped
    // to the last pixel, (400 - 1, 200 - 1).
    const std::vector<std::string> clicks = {"leftdown 50,60", "leftup 399,199"};
    std::vector<std::string> seen = recorder_.starting("left");
    EXPECT_EQ(seen, clicks);
    // After the release no mouse button may still be counted as held.
    EXPECT_EQ(engine_->getMouseButtons(), 0);
}

// --- SDL's own events without a window on a screen --------------------------------

void pushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod = 0, Uint8 repeat = 0)
{
    SDL_Event e;
    // Zeroing the event leaves every field not set here at 0, including the window id. The key
    // state follows the type.
    SDL_zero(e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    // An ASSERT in this helper returns only from pushKey; the script that called it carries on.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode code;
    // virtualKey is the code the game is expected to see in the recorder's keydown and keyup
    // lines.
    int virtualKey;
};

TEST_F(SdlEngine, SdlKeysTextAndWheelArriveAsTheGameKnowsThem)
{
    useDummyVideo();
    start();
    const std::vector<KeyCase> keys = {
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8}, {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},       {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},       {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_END, SDL_SCANCODE_END, 35},             {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},           {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},         {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_1, SDL_SCANCODE_1, 49},                 {SDLK_2, SDL_SCANCODE_2, 50},
        {SDLK_3, SDL_SCANCODE_3, 51},                 {SDLK_4, SDL_SCANCODE_4, 52},
        {SDLK_5, SDL_SCANCODE_5, 53},                 {SDLK_6, SDL_SCANCODE_6, 54},
        {SDLK_7, SDL_SCANCODE_7, 55},                 {SDLK_8, SDL_SCANCODE_8, 56},
        {SDLK_i, SDL_SCANCODE_I, 73},                 {SDLK_o, SDL_SCANCODE_O, 79},
        {SDLK_v, SDL_SCANCODE_V, 86},                 {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F2, SDL_SCANCODE_F2, 113},
    };
    script = [&](uint64_t frame) {
        if (frame == 1) {
            for (const KeyCase& k : keys) {
                // Each key is pressed and released once, in table order. The expected lines below
                // are built in that same order.
                pushKey(SDL_KEYDOWN, k.sym, k.code);
                pushKey(SDL_KEYUP, k.sym, k.code);
            }
        }
        if (frame == 2) {
            // One press, two events with repeat = 1, then a release. They are expected to arrive
            // as keydown 65, two "repeat 65 1" lines and keyup 65.
            pushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
            pushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, 1);
            pushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, 1);
            pushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
            SDL_Event text;
            SDL_zero(text);
            text.type = SDL_TEXTINPUT;
            // Only H and ! come through as char lines. The two bytes between them give no line at
            // all.
            std::snprintf(text.text.text, sizeof text.text.text, "H\xC3\xA9!");
            ASSERT_EQ(SDL_PushEvent(&text), 1);
            for (int notches : {1, -1}) {
                SDL_Event wheel;
                SDL_zero(wheel);
                wheel.type = SDL_MOUSEWHEEL;
                wheel.wheel.y = notches;
                wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                // The wheel keeps x = 30 and its y is clamped to 199. One notch arrives as 120, or
                // -120 when turned the other way.
                wheel.wheel.mouseX = 30;
                wheel.wheel.mouseY = 500; // below the window: clamped
                ASSERT_EQ(SDL_PushEvent(&wheel), 1);
            }
        }
        if (frame == 3)
            pushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    };
    EXPECT_EQ(run(), 0); // Alt+F4 ended it
    std::vector<std::string> expected;
    for (const KeyCase& k : keys) {
        expected.push_back("keydown " + std::to_string(k.virtualKey));
        // Typing these keys also gives their control character.
        if (k.virtualKey == 8 || k.virtualKey == 13 || k.virtualKey == 27)
            expected.push_back(std::string("char ") + static_cast<char>(k.virtualKey));
        expected.push_back("keyup " + std::to_string(k.virtualKey));
    }
    for (const char* line : {"keydown 65", "repeat 65 1", "repeat 65 1", "keyup 65", "char H", "char !",
                             "wheel 30,199 120", "wheel 30,199 -120"})
        expected.push_back(line);
    EXPECT_EQ(recorder_.lines, expected);
    // Alt+F4 must end the run within a few frames of being pushed.
    EXPECT_LT(record_.frames.size(), 10u);
}

} // namespace
} // namespace enginetest
