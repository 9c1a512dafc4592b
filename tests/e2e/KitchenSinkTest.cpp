// End to end in a real window: the kitchen-sink program (KitchenSinkApp)
// shows the layout with every element on the engine's real entry, and the
// test works it the way a player does, through xdotool: held pictures equal
// the window's screenshots at rest and with a button hovered (which changes
// the button), a click fires the button's action once, Return and Escape
// fire the default and cancel actions, typed letters show in the edit box
// and reach the log, and a click toggles the check box. Runs on an X server of its own.
#include "tests/e2e/KitchenSinkScript.h"
#include "tests/support/XServer.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kitchensink;
using std::chrono::milliseconds;
using testsupport::changedIn;
using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;
using tools::PngImage;

class KitchenSinkWindow : public ::testing::Test {
protected:
    // Runs an xdotool command on the program's window ("%w" is its id).
    void xdotool(const std::string& arguments) { ASSERT_TRUE(testsupport::runXdotool(window, arguments)) << arguments; }

    // Keys go to the window with the focus: it is given the focus first, so
    // that a window of another program that took it meanwhile gets none.
    void keys(const std::string& arguments)
    {
        xdotool("windowfocus --sync %w");
        xdotool(arguments);
    }

    void pointAt(int x, int y) { xdotool("mousemove --window %w " + std::to_string(x) + " " + std::to_string(y)); }

    // Holds picture k and checks that the window shows exactly the back surface.
    PngImage held(HeldWindowProgram& program, int k)
    {
        program.requestHold(k);
        return program.takeHold(k);
    }

    testsupport::TempDir dir;
    std::string window;
};

} // namespace

TEST_F(KitchenSinkWindow, APlayerSeesTheLayoutAndWorksItsWidgets)
{
    testsupport::XServer server;
    VH_REQUIRE_X_SERVER(server);
    // The pointer waits in the corner of the screen, off the window, where no
    // widget is hovered at rest.
    ASSERT_TRUE(testsupport::runXdotool("", "mousemove 0 0"));
    HeldWindowProgram program(KITCHEN_SINK_APP, VH_GAMEDATA_DIR, dir);
    const ProgramLog log(dir.file("home/kitchen_sink_app.log"));
    ASSERT_TRUE(log.waitFor("READY")) << "exit code " << program.process().wait(milliseconds(0));
    window = program.window();
    ASSERT_FALSE(window.empty()) << "no visible window of the program";
    xdotool("windowfocus --sync %w");

    // At rest, then with the play button hovered: the button changes.
    pointAt(kRestX, kRestY);
    const PngImage rest = held(program, 0);
    ASSERT_EQ(rest.width(), 800);
    pointAt(kPlayX + kPlayWidth / 2, kPlayY + kPlayHeight / 2);
    ASSERT_TRUE(log.waitFor("HOVER play"));
    const PngImage hovered = held(program, 1);
    EXPECT_GT(changedIn(rest, hovered, kPlayX, kPlayY, kPlayWidth, kPlayHeight), kPlayWidth * kPlayHeight / 4);
    EXPECT_EQ(changedIn(rest, hovered, kFieldX, kFieldY + kFieldHeight + 10, 100, 20), 0) << "elsewhere: the same";

    // A click fires the button's action once; Return and Escape the layout's.
    xdotool("click 1");
    ASSERT_TRUE(log.waitFor("ACTION play"));
    keys("key Return");
    ASSERT_TRUE(log.waitFor("ACTION confirm"));
    keys("key Escape");
    ASSERT_TRUE(log.waitFor("ACTION back"));
    EXPECT_EQ(log.count("ACTION play"), 1);
    EXPECT_EQ(log.count("ACTION confirm"), 1);

    // Typed letters join the name in the edit box.
    pointAt(kRestX, kRestY);
    keys("type --delay 60 zq");
    ASSERT_TRUE(log.waitFor("TEXT Adazq"));
    EXPECT_EQ(log.count("TEXT Adaz"), 1);
    const PngImage typed = held(program, 2);
    EXPECT_GT(changedIn(rest, typed, kFieldX, kFieldY, kFieldWidth, kFieldHeight), 100);

    // A click on the check box checks it.
    pointAt(kSoundX + kSoundSize / 2, kSoundY + kSoundSize / 2);
    xdotool("click 1");
    ASSERT_TRUE(log.waitFor("CHECK on"));
    EXPECT_EQ(log.count("ACTION toggle"), 1);
    const PngImage checked = held(program, 3);
    EXPECT_GT(changedIn(rest, checked, kSoundX, kSoundY, kSoundSize, kSoundSize), 50);

    ASSERT_EQ(program.quit(), 0);
    if (const char* keep = std::getenv("VH_RENDER_DIR"))
        for (int k = 0; k < 4; ++k)
            std::system(("cp '" + dir.file("shot" + std::to_string(k) + ".png") + "' '" + keep + "/kitchen_sink" +
                         std::to_string(k) + ".png'")
                            .c_str());
}
