// The display over the fake window and presenter: the choice between window
// and full screen, fall-backs and failures, lost devices, the window commands,
// locks and fills of the back surface.
#include "dxdriver/DDrawDisplay.h"
#include "dxdriver/PixelMath.h"
#include "engine/Exception.h"
#include "engine/RefPtr.h"
#include "platform/FakePresenter.h"
#include "platform/FakeWindow.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dxdriver::DDrawDisplay;

// Each test gets a created window and a display of 800 x 600 that is not yet set up; the tests
// call setup themselves.
class DisplayTest : public testsupport::HeadlessEngineTest {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override
    {
        ASSERT_TRUE(window.create("display test", kWidth, kHeight));
        // The display is built over the fake window and presenter and reports to the headless
        // engine.
        display = new DDrawDisplay(window, presenter, &engine());
        display->setWidth(kWidth);
        display->setHeight(kHeight);
    }

    // Sets the desktop in both fakes, so that the window's mode and the presenter's size agree;
    // the refresh rate is fixed at 60.
    void setDesktop(int width, int height, int bits = 32)
    {
        window.setDesktopMode(plat::DisplayMode{width, height, bits, 60});
        presenter.setDesktopSize(plat::Size{width, height});
    }

    // Returns the exception text from setup, or an empty string when setup succeeds.
    std::string setupError(bool fullScreen)
    {
        try {
            display->setup(fullScreen);
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return "";
    }

    bool logged(const std::string& text) { return engine().logContains(text); }

    plat::FakeWindow window;
    plat::FakePresenter presenter;
    RefPtr<DDrawDisplay> display;
};

TEST_F(DisplayTest, AWindowedSetupShowsTheWindowAndUsesTheFastPath)
{
    display->setup(false);
    EXPECT_TRUE(display->hasDevice());
    EXPECT_TRUE(display->isReady());
    EXPECT_FALSE(display->isFullScreen());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(presenter.isFullScreen());
    // The screen height comes from the fakes' desktop, not from the 600-line game size.
    EXPECT_EQ(display->getScreenHeight(), 768);
    EXPECT_EQ(display->getMaxScanline(), 1u);
    EXPECT_EQ(display->getScanline(), -1);
    EXPECT_EQ(display->getMonitorFrequency(), 60);
    EXPECT_FALSE(display->usesFallback());
    EXPECT_TRUE(logged("Compatible primary surface.  Using ddraw blt.\n"));
    EXPECT_EQ(display->getWidth(), kWidth);
    EXPECT_EQ(display->getHeight(), kHeight);
}

// The window used to appear behind others and without the keyboard focus.
TEST_F(DisplayTest, AWindowIsRaisedAndFocusedWhenItAppears)
{
    display->setup(false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.raises(), 1);
    // A setup in the mode already shown does not raise the window again.
    display->setup(false); // already shown: left where the user put it
    EXPECT_EQ(window.raises(), 1);
}

// Holds a name that becomes the test suffix, the desktop mode, the mode asked for and the mode
// expected.
struct ModeCase {
    const char* name;
    plat::DisplayMode desktop;
    bool requested;
    bool fullScreen;
};

class DisplayModeChoice : public DisplayTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayModeChoice, ADesktopThatCannotHoldAWindowGivesFullScreen)
{
    const ModeCase& c = GetParam();
    setDesktop(c.desktop.width, c.desktop.height, c.desktop.bitsPerPixel);
    display->setup(c.requested);
    EXPECT_EQ(display->isFullScreen(), c.fullScreen);
    EXPECT_EQ(presenter.isFullScreen(), c.fullScreen);
}

// A window needs a desktop larger than the game with at least 16 bits. 801 x 601 at 16 bits is
// enough, but an equal size, an equal height at 1024 x 600, or 15 bits gives full screen even when
// a window is asked for.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayModeChoice,
                         ::testing::Values(ModeCase{"roomyWindowed", {1024, 768, 32, 60}, false, false},
                                           ModeCase{"roomyFullScreen", {1024, 768, 32, 60}, true, true},
                                           ModeCase{"exactlyTheGameSize", {800, 600, 32, 60}, false, true},
                                           ModeCase{"onlyWider", {1024, 600, 32, 60}, false, true},
                                           ModeCase{"fifteenBits", {1024, 768, 15, 60}, false, true},
                                           ModeCase{"sixteenBitsOnePixelLarger", {801, 601, 16, 60}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, FullScreenThatFailsFallsBackToAWindow)
{
    // The presenter refuses full screen, so setup falls back to a window and keeps the device.
    presenter.setFullScreenFails(true);
    display->setup(true);
    EXPECT_TRUE(display->hasDevice());
    EXPECT_FALSE(display->isFullScreen());
    EXPECT_FALSE(presenter.isFullScreen());
}

TEST_F(DisplayTest, WhenNeitherModeCanBeHadSetupThrowsTheErrorText)
{
    presenter.setSetupFails(true);
    // The message is the failing step followed by the presenter's text.
    EXPECT_EQ(setupError(false), "setupWindow : setup failed");
    EXPECT_FALSE(display->hasDevice());
    // Asked for full screen, the window is tried after it: the text is the window's.
    EXPECT_EQ(setupError(true), "setupWindow : setup failed");
}

TEST_F(DisplayTest, ASmallDesktopTriesFullScreenTwiceAndReportsTheSecondAttempt)
{
    setDesktop(800, 600);
    // The desktop cannot hold a window, so the window fallback is not acceptable and full screen
    // is the only way.
    presenter.setFullScreenFails(true);
    EXPECT_EQ(setupError(true), "setupFullScreen : full screen failed");
    // The window it came up in was not what was asked for: nothing is left set up.
    EXPECT_FALSE(presenter.isSetUp());
    EXPECT_FALSE(display->hasDevice());
}

TEST_F(DisplayTest, TheFallbackPathIsLogged)
{
    presenter.setFallback(true);
    display->setup(false);
    // The presenter's fallback flag makes the display copy by the slower path, and this is logged.
    EXPECT_TRUE(display->usesFallback());
    EXPECT_TRUE(logged("Incompatible primary surface.  Forcing GDI blt.\n"));
}

TEST_F(DisplayTest, FullScreenIsForcedOnlyWhenTheDesktopCannotHoldTheWindow)
{
    display->setup(false);
    EXPECT_FALSE(display->isFullScreenForced());
    display->setup(true);
    EXPECT_FALSE(display->isFullScreenForced());
    setDesktop(800, 600);
    // No new setup happens here, so the forced state is read from the current desktop each time.
    EXPECT_TRUE(display->isFullScreenForced());
    setDesktop(1024, 768, 15);
    EXPECT_TRUE(display->isFullScreenForced());
}

TEST_F(DisplayTest, ChangingTheModeTakesTheDeviceDownFirstAndTheSameModeKeepsIt)
{
    display->setup(false);
    display->setup(true);
    EXPECT_TRUE(display->isFullScreen());
    // Changing the mode takes the device down once before setting up again.
    EXPECT_EQ(presenter.takeDowns(), 1);
    EXPECT_EQ(presenter.setups(), 2);
    display->setup(true);
    // Asking for the mode already in place makes no new setup.
    EXPECT_EQ(presenter.setups(), 2);
    display->setup(false);
    EXPECT_FALSE(display->isFullScreen());
    EXPECT_EQ(presenter.takeDowns(), 2);
}

TEST_F(DisplayTest, TakeDownKeepsTheFullScreenFlag)
{
    display->setup(true);
    display->takeDown();
    EXPECT_FALSE(display->hasDevice());
    // The mode survives the take-down, so a later ensureDisplay can restore it.
    EXPECT_TRUE(display->isFullScreen());
}

TEST_F(DisplayTest, ALostDeviceIsRebuiltByEnsureDisplay)
{
    display->setup(false);
    presenter.setLost(true);
    // A lost device makes the display not ready, though the display itself still exists.
    EXPECT_FALSE(display->isReady());
    // ensureDisplay takes the lost device down and sets it up again, which the log shows in that
    // order.
    display->ensureDisplay();
    EXPECT_TRUE(display->isReady());
    EXPECT_EQ(presenter.takeDowns(), 1);
    EXPECT_EQ(presenter.setups(), 2);
    EXPECT_TRUE(logged("Primary surface lost; must take down display.\n"
                       "No primary surface; must setup display.\n"));
}

TEST_F(DisplayTest, ALostDeviceWaitsWhileInactiveInFullScreen)
{
    display->setup(true);
    // While the application is inactive in full screen, a lost device is left alone.
    engine().activationSignal.emit(false);
    presenter.setLost(true);
    display->ensureDisplay();
    EXPECT_EQ(presenter.takeDowns(), 0);
    EXPECT_FALSE(display->isReady());

    // After reactivation the rebuild happens, still in full screen.
    engine().activationSignal.emit(true);
    display->ensureDisplay();
    EXPECT_TRUE(display->isReady());
    EXPECT_TRUE(display->isFullScreen());
}

TEST_F(DisplayTest, EnsureDisplaySetsUpAMissingDeviceInTheLastMode)
{
    display->setup(true);
    display->takeDown();
    // The log is cleared so that only ensureDisplay's lines are compared.
    engine().clearLog();
    display->ensureDisplay();
    EXPECT_TRUE(display->isReady());
    EXPECT_TRUE(presenter.isFullScreen());
    EXPECT_EQ(engine().getLog(), "No primary surface; must setup display.\n"
                                 "Compatible primary surface.  Using ddraw blt.\n");
}

TEST_F(DisplayTest, TheWindowCommandsMinimiseRestoreAndMaximise)
{
    display->setup(false);
    // Minimising takes the device down as well as minimising the window.
    engine().minimiseSignal.emit();
    EXPECT_FALSE(display->hasDevice());
    EXPECT_TRUE(window.isMinimised());

    engine().restoreSignal.emit();
    EXPECT_FALSE(window.isMinimised());
    EXPECT_TRUE(display->isReady());
    EXPECT_FALSE(display->isFullScreen());

    engine().minimiseSignal.emit();
    // Maximising from the minimised state restores the window and sets up full screen.
    engine().maximiseSignal.emit();
    EXPECT_FALSE(window.isMinimised());
    EXPECT_TRUE(display->isFullScreen());

    // A restore keeps the mode the display is in.
    engine().minimiseSignal.emit();
    engine().restoreSignal.emit();
    EXPECT_TRUE(display->isFullScreen());
    EXPECT_TRUE(display->isReady());
}

TEST_F(DisplayTest, TheMonitorFrequencyIsAskedOncePerSetup)
{
    // A frequency of 0 is reported as unknown in the log.
    presenter.setMonitorFrequency(0);
    display->setup(false);
    EXPECT_EQ(display->getMonitorFrequency(), 0);
    EXPECT_TRUE(logged("DDrawDisplay::getMonitorFrequency - refresh rate unknown.\n"));
    presenter.setMonitorFrequency(75);
    // The value is read at setup and cached, so changing the fake alone has no effect until the
    // next setup.
    EXPECT_EQ(display->getMonitorFrequency(), 0);
    display->setup(false);
    EXPECT_EQ(display->getMonitorFrequency(), 75);
}

TEST_F(DisplayTest, ALockDescribesItsRectangleWithThePitchOfTheWidth)
{
    display->setup(false);
    // The rectangle is left, top, right, bottom, so the width is 30 - 10 = 20 and the height is 45
    // - 20 = 25.
    engine::SurfaceLock* lock = display->lock(engine::Rect<int>(10, 20, 30, 45));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->width, 20);
    EXPECT_EQ(lock->height, 25);
    EXPECT_EQ(lock->x, 10);
    EXPECT_EQ(lock->y, 20);
    EXPECT_EQ(lock->pitch, kWidth);
    // bits points at the rectangle's corner, 20 rows of 800 plus 10 pixels into the back buffer.
    EXPECT_EQ(lock->bits, presenter.backBuffer() + 20 * kWidth + 10);
    display->unlock();
    // Unlocking clears bits in the same lock object, which the display keeps.
    EXPECT_EQ(lock->bits, nullptr);

    lock = display->lock();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->width, kWidth);
    EXPECT_EQ(lock->height, kHeight);
    EXPECT_EQ(lock->bits, presenter.backBuffer());
    // Presenting unlocks.
    display->present();
    EXPECT_EQ(lock->bits, nullptr);
    EXPECT_EQ(presenter.presents(), 1);
}

TEST_F(DisplayTest, ALockOutsideTheSurfaceOrBeforeTheFirstSetupFails)
{
    // Before the first setup there is no surface, so the lock fails and logs the lost-surface
    // error.
    EXPECT_EQ(display->lock(), nullptr);
    EXPECT_TRUE(logged("DDSurface::Lock - lock failed DDERR_SURFACELOST.\n"));

    display->setup(false);
    engine().clearLog();
    // The cases are a negative left, a right one past the width, a bottom one past the height, and
    // a left greater than the right.
    for (const engine::Rect<int>& r : {engine::Rect<int>(-1, 0, 10, 10), engine::Rect<int>(0, 0, kWidth + 1, 10),
                                       engine::Rect<int>(0, 0, 10, kHeight + 1), engine::Rect<int>(20, 0, 10, 10)}) {
        engine::SurfaceLock* lock = display->lock(r);
        EXPECT_EQ(lock, nullptr) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    EXPECT_TRUE(logged("DDSurface::Lock - lock failed DDERR_INVALIDRECT.\n"
                       "One or more of the input parameters is invalid.\n"));
}

TEST_F(DisplayTest, FillAndFillRectWriteWholeRowsOfTheBackSurface)
{
    display->setup(false);
    const engine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const engine::Color half(0.0f, 0.5f, 1.0f, 0.5f);
    // fill covers every pixel of the back surface with the ARGB form of the colour.
    display->fill(red);
    const std::uint32_t* back = presenter.backBuffer();
    for (int i = 0; i < kWidth * kHeight; ++i)
        ASSERT_EQ(back[i], dxdriver::colorToArgb(red)) << i;

    // Up to the last row and column, and nothing beyond the rectangle.
    display->fillRect(half, engine::Rect<int>(790, 590, kWidth, kHeight));
    for (int y = 588; y < kHeight; ++y) {
        for (int x = 788; x < kWidth; ++x) {
            const bool inside = x >= 790 && y >= 590;
            EXPECT_EQ(back[y * kWidth + x], inside ? dxdriver::colorToArgb(half) : dxdriver::colorToArgb(red))
                << x << "," << y;
        }
    }
    // A fresh lock succeeds at the start of the buffer, which shows that the fills did not leave a
    // lock open.
    EXPECT_EQ(display->lock()->bits, back); // the fills left the surface unlocked
    display->unlock();
}

TEST_F(DisplayTest, AFillRectangleOutsideTheSurfaceIsCaughtInDebugAndRefusedOtherwise)
{
    // The threadsafe style runs each death statement in a new process, so a debug abort there does
    // not touch this process's buffer.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    display->setup(false);
    display->fill(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    const engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // The right edge is one past the width.
    EXPECT_DEBUG_DEATH(display->fillRect(white, engine::Rect<int>(0, kHeight - 1, kWidth + 1, kHeight)),
                       "fillRect outside the display");
    EXPECT_DEBUG_DEATH(display->fillRect(white, engine::Rect<int>(-1, 0, 1, 1)), "fillRect outside the display");
    // Where the check is compiled out nothing was written.
    for (int i = 0; i < kWidth * kHeight; ++i)
        ASSERT_EQ(presenter.backBuffer()[i], 0xFF000000u) << i;
}

TEST_F(DisplayTest, TheDisplaysSurfaceOperationsMakeNothingNew)
{
    display->setup(false);
    // The display copies nothing: clone and both copy methods return null.
    EXPECT_EQ(display->clone(), nullptr);
    EXPECT_EQ(display->createScaledCopy(2.0f), nullptr);
    EXPECT_EQ(display->createFxCopy(nullptr), nullptr);
    // resample leaves the size as it was.
    display->resample(0.5f);
    EXPECT_EQ(display->getWidth(), kWidth);
    engine::Rect<int> bounds(1, 2, 3, 4);
    // The opaque bounds come back as the empty rectangle, whatever rectangle is passed in.
    EXPECT_EQ(display->getOpaqueBounds(bounds), engine::Rect<int>(0, 0, 0, 0));
}

} // namespace
