// The engine's display over the fake back ends: the back surface the frame
// presents, the full-screen switch, recovery of a lost device on an expose or
// a display change, maximise, closing the display, and screenshots.
#include "EngineTestFixture.h"
#include "SignalRecorder.h"

#include "dxdriver/ImageFiles.h"
#include "engine/RefPtr.h"
#include "tests/support/DisplayPattern.h"

#include <filesystem>
#include <fstream>

namespace enginetest {
namespace {

using plat::EventType;

// The fixture gathers per-frame actions into prepareApp_ and records engine signals for the tests
// that connect the recorder.
class DisplayEngine : public EngineFixture {
protected:
    // Draws the pattern into the display's back surface in the update of frame 0.
    void drawPatternFirst()
    {
        atFrame(0, [this] { EXPECT_TRUE(drawPattern(engine_->getDisplay())); });
    }

    // Runs code in the update of the given frames.
    void atFrame(uint64_t frame, std::function<void()> action)
    {
        // Keeps the earlier hook so that several atFrame calls chain instead of replacing each
        // other.
        auto previous = prepareApp_;
        prepareApp_ = [frame, action, previous](TestApplication& app) {
            if (previous)
                previous(app);
            auto update = app.onUpdate;
            // Each wrapper calls the update installed before it first, so actions registered
            // earlier run first within a frame.
            app.onUpdate = [frame, action, update](engine::UpdateContext* context) {
                if (update)
                    update(context);
                if (context->frameNumber == frame)
                    action();
            };
        };
    }

    SignalRecorder recorder;
};

TEST_F(DisplayEngine, TheFramePresentsTheDisplaysBackSurface)
{
    bool checked = false;
    prepareApp([this, &checked](TestApplication& app) {
        app.onInit = [this, &checked](engine::Engine*) {
            dxdriver::DDrawDisplay* display = engine_->getDisplay();
            ASSERT_NE(display, nullptr);
            EXPECT_EQ(display->getWidth(), 800);
            EXPECT_EQ(display->getHeight(), 600);
            EXPECT_TRUE(display->isReady());
            engine::SurfaceLock* lock = display->lock();
            ASSERT_NE(lock, nullptr);
            // The pitch is given in pixels, so for this surface it equals the width, 800.
            EXPECT_EQ(lock->pitch, 800);
            display->unlock();
            checked = true;
        };
    });
    drawPatternFirst();
    quitAtFrame(1);
    run();
    EXPECT_TRUE(checked);
    plat::Frame shown;
    // readBack returns the last frame presented. The pattern drawn in frame 0 must still be there
    // after frame 1.
    ASSERT_TRUE(presenter_->readBack(shown));
    EXPECT_EQ(patternMismatches(shown.pixels, 800, 600), 0);
    EXPECT_EQ(engine_->getDisplay(), nullptr); // closed at the shutdown
}

TEST_F(DisplayEngine, FullScreenSwitchesOnAndOffAndDropsTheInputOfTheOldMode)
{
    atFrame(1, [this] {
        recorder.connect(engine_.get());
        // The key is queued before the switch so the test can see whether the switch drops it.
        events_->pushKey(EventType::KeyDown, 'A');
        engine_->setFullScreen(true);
        EXPECT_TRUE(engine_->isFullScreen());
        EXPECT_TRUE(presenter_->isFullScreen());
        EXPECT_TRUE(engine_->getWindowConfig().fullScreen);
        EXPECT_FALSE(engine_->isFullScreenForced());
        // The switch discards the input queued in the old mode, leaving nothing pending.
        EXPECT_EQ(events_->discards(), 1);
        EXPECT_EQ(events_->pending(), 0u);
    });
    atFrame(2, [this] {
        engine_->setFullScreen(true); // no change, nothing dropped
        EXPECT_EQ(events_->discards(), 1);
        // A desktop exactly the game size cannot hold a window, so full screen is forced.
        window_->setDesktopMode(plat::DisplayMode{800, 600, 32, 60});
        EXPECT_TRUE(engine_->isFullScreenForced());
        // A larger desktop lifts the force again, so switching back to a window is allowed.
        window_->setDesktopMode(plat::DisplayMode{1024, 768, 32, 60});
        events_->pushKey(EventType::KeyDown, 'B');
        engine_->setFullScreen(false);
        EXPECT_FALSE(engine_->isFullScreen());
        EXPECT_FALSE(presenter_->isFullScreen());
        EXPECT_FALSE(engine_->getWindowConfig().fullScreen);
        EXPECT_FALSE(engine_->isFullScreenForced());
        // Leaving full screen discards the queued 'B' as the second discard.
        EXPECT_EQ(events_->discards(), 2);
    });
    quitAtFrame(3);
    run();
    // Neither key reached the engine as a keydown signal.
    EXPECT_TRUE(recorder.starting("keydown").empty());
    EXPECT_EQ(record_.drawnFrames.size(), 4u);
}

TEST_F(DisplayEngine, AnExposeRebuildsALostDisplay)
{
    // While the device is lost, frames 1 and 2 are not drawn.
    atFrame(1, [this] { presenter_->setLost(true); });
    // The expose rebuilds the display before frame 3, which is drawn again.
    atFrame(2, [this] { events_->pushType(EventType::Expose); });
    quitAtFrame(4);
    run("-log");
    EXPECT_EQ(record_.drawnFrames, (std::vector<uint64_t>{0, 3, 4}));
    // The log file written with -log ends its lines with \r\n.
    EXPECT_NE(logText().find("Primary surface lost; must take down display.\r\n"
                             "No primary surface; must setup display.\r\n"),
              std::string::npos);
}

TEST_F(DisplayEngine, ADisplayChangeAfterADeviceResetRebuildsTheDisplay)
{
    atFrame(0, [this] { recorder.connect(engine_.get()); });
    atFrame(1, [this] {
        presenter_->setLost(true);
        // Both happen in the same frame: frame 1 is skipped, and the rebuild lets frame 2 draw.
        events_->pushType(EventType::DisplayChange);
    });
    quitAtFrame(3);
    run();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"displaychange"}));
    EXPECT_EQ(record_.drawnFrames, (std::vector<uint64_t>{0, 2, 3}));
    // The count is two: the first setup and the rebuild.
    EXPECT_EQ(presenter_->setups(), 2);
}

TEST_F(DisplayEngine, MaximiseSwitchesToFullScreen)
{
    atFrame(1, [this] { events_->pushType(EventType::Maximise); });
    // The maximise event from frame 1 has switched to full screen by the update of frame 2.
    atFrame(2, [this] { EXPECT_TRUE(engine_->isFullScreen()); });
    quitAtFrame(2);
    run();
}

TEST_F(DisplayEngine, AClosedDisplayIsGoneUntilTheNextIsMade)
{
    atFrame(1, [this] {
        engine_->closeDisplay();
        EXPECT_EQ(engine_->getDisplay(), nullptr);
        EXPECT_FALSE(engine_->isFullScreen());
        EXPECT_FALSE(engine_->isFullScreenForced());
        EXPECT_FALSE(window_->isVisible());
        EXPECT_FALSE(presenter_->isSetUp());
        // Without a display this call changes nothing and must not fail.
        engine_->setFullScreen(true); // nothing to switch
    });
    atFrame(2, [this] {
        // createDisplay takes the full-screen flag and returns whether the display was made.
        EXPECT_TRUE(engine_->createDisplay(true));
        EXPECT_TRUE(window_->isVisible());
        EXPECT_TRUE(presenter_->isFullScreen());
    });
    quitAtFrame(3);
    run();
    // The new display is ready for the draw of the frame that made it.
    EXPECT_EQ(record_.drawnFrames, (std::vector<uint64_t>{0, 2, 3}));
}

TEST_F(DisplayEngine, AScreenshotWritesTheBackSurfaceUnderTheFirstFreeNumber)
{
    const std::string prefix = temp_.path() + "/frame";
    // Files 000 and 001 already exist, so the first free number is 002.
    std::ofstream(prefix + "000.png") << "taken";
    std::ofstream(prefix + "001.png") << "taken";
    drawPatternFirst();
    atFrame(1, [this, prefix] { engine_->saveScreenshot(prefix); });
    quitAtFrame(1);
    run("-log");

    RefPtr<engine::Surface> saved(dxdriver::loadSurfaceFromFile(prefix + "002.png"));
    ASSERT_EQ(saved->getWidth(), 800);
    ASSERT_EQ(saved->getHeight(), 600);
    const engine::SurfaceLock* lock = saved->lock();
    ASSERT_NE(lock, nullptr);
    // The copy is one contiguous block of 800 * 600 pixels, which holds only while the pitch
    // equals the width, as it does here.
    std::vector<std::uint32_t> pixels(lock->bits, lock->bits + 800 * 600);
    saved->unlock();
    EXPECT_EQ(patternMismatches(pixels, 800, 600), 0);
    EXPECT_NE(logText().find("writing frame buffer to " + prefix + "002.png\r\n"), std::string::npos);
}

TEST_F(DisplayEngine, WithoutADisplayNoScreenshotIsWritten)
{
    const std::string prefix = temp_.path() + "/none";
    // No run() has happened in this test, and the check is only that no file numbered 000 is
    // written.
    engine_->saveScreenshot(prefix);
    EXPECT_FALSE(std::filesystem::exists(prefix + "000.png"));
}

} // namespace
} // namespace enginetest
