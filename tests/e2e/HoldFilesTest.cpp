// The program's side of the hold hand-shake, frame by frame on a headless
// engine: when ready<k> appears, what a frame draws while a hold lasts, when
// the program lets go, and the messages it takes.
#include "tests/e2e/HoldFiles.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using testsupport::RecordingDrawContext;

class HoldFilesTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        setenv("VH_E2E_OUT", dir.path().c_str(), 1);
        files.emplace();
    }
    void TearDown() override { unsetenv("VH_E2E_OUT"); }

    // Draws one frame (the engine presents it next); how many times the
    // back surface was cleared for a fresh picture.
    int frame()
    {
        RecordingDrawContext context;
        files->drawFrame(&engine(), &context, nullptr);
        return static_cast<int>(context.ops(RecordingDrawContext::Kind::Clear).size());
    }

    testsupport::TempDir dir;
    std::optional<HoldFiles> files;
};

// ready<k> was once written while the held frame was drawn, before the
// engine presented it: the test's screenshot could show the frame before.
TEST_F(HoldFilesTest, ReadyIsWrittenOnlyOnceTheHeldFrameHasBeenPresented)
{
    EXPECT_EQ(frame(), 1);
    files->hold();
    files->touch("go0");  // early: the program still waits for its own ready
    EXPECT_EQ(frame(), 1);
    EXPECT_FALSE(files->has("ready0"));
    EXPECT_FALSE(files->letGo());
    frame();
    EXPECT_TRUE(files->has("ready0"));
    EXPECT_TRUE(files->letGo());
    EXPECT_EQ(files->current(), 1);
}

// The frames of a hold were once drawn afresh, so a pointer move the program
// took during the hold changed the window after the picture was saved.
TEST_F(HoldFilesTest, TheHeldPictureIsNotDrawnAgainWhileTheHoldLasts)
{
    files->hold();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(files->letGo());
    files->touch("go0");
    EXPECT_TRUE(files->letGo());
    EXPECT_FALSE(files->isHolding());
    EXPECT_EQ(frame(), 1);
}

// A message the test sends is read whole, once: the file goes with the read.
TEST_F(HoldFilesTest, AMessageIsTakenOnceWithItsWholeText)
{
    std::string text = "left";
    EXPECT_FALSE(files->take("chapter", text));
    EXPECT_EQ(text, "left");
    testsupport::writeWhole(dir.file("chapter"), "points 25004\nfail\n");
    EXPECT_FALSE(files->has("chapter.part"));
    ASSERT_TRUE(files->take("chapter", text));
    EXPECT_EQ(text, "points 25004\nfail\n");
    EXPECT_FALSE(files->has("chapter"));
    EXPECT_FALSE(files->take("chapter", text));
}

} // namespace
