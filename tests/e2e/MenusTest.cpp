// End to end in a real window: the menus program (MenusApp) runs the game's
// data on the engine's real entry with its own small application. A menu
// fades in on the land stack; the timed high-score table, with a score just
// added, opens over it as a pop-up that darkens the menu and takes its
// input, and closes on Escape, giving the menu its input back. A second run
// on the same store shows the same tables. Every held picture is exactly the
// program's back surface. Needs the X server of the test run (DISPLAY) and
// holds the display lock of the window tests.
#include "tests/e2e/MenusScript.h"
#include "tests/support/DisplayLock.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace menus;
using std::chrono::milliseconds;
using testsupport::changedIn;
using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;
using tools::PngImage;

namespace fs = std::filesystem;

const char* const kLogName = "home/menus_app.log";

class MenusWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        lock.emplace(display);
        // The pointer waits off the window, so that nothing is hovered at rest.
        ASSERT_TRUE(testsupport::runXdotool("", "mousemove 0 0"));
    }

    void xdotool(const std::string& window, const std::string& arguments)
    {
        ASSERT_TRUE(testsupport::runXdotool(window, arguments)) << arguments;
    }
    void keys(const std::string& window, const std::string& arguments)
    {
        xdotool(window, "windowfocus --sync %w");
        xdotool(window, arguments);
    }
    void pointAt(const std::string& window, int x, int y)
    {
        xdotool(window, "mousemove --window %w " + std::to_string(x) + " " + std::to_string(y));
    }
    PngImage held(HeldWindowProgram& program, int k)
    {
        program.requestHold(k);
        return program.takeHold(k);
    }
    // The last line that begins with the prefix, or empty.
    static std::string lastLine(const ProgramLog& log, const std::string& prefix)
    {
        std::string found;
        for (const std::string& line : log.lines())
            if (line.rfind(prefix, 0) == 0)
                found = line;
        return found;
    }

    std::optional<testsupport::DisplayLock> lock;
};

} // namespace

TEST_F(MenusWindow, TheScorePopupDarkensBlocksTheMenuAndClosesOnEscapeAndTheScoresStay)
{
    testsupport::TempDir first;
    std::string timedAfter;
    std::string untimedAfter;
    {
        HeldWindowProgram program(MENUS_APP, VH_GAMEDATA_DIR, first);
        const ProgramLog log(first.file(kLogName));
        ASSERT_TRUE(log.waitFor("READY")) << "exit code " << program.process().wait(milliseconds(0));
        EXPECT_EQ(lastLine(log, "SCORES timed:"),
                  "SCORES timed: Orla 20000, Brann 15000, Tamsin 10000, Edric 5000, Wren 2500");
        const std::string window = program.window();
        ASSERT_FALSE(window.empty()) << "no visible window of the program";
        xdotool(window, "windowfocus --sync %w");
        pointAt(window, kRestX, kRestY);
        ASSERT_TRUE(log.waitFor("SHOWN menu"));
        const PngImage menu = held(program, 0);
        ASSERT_EQ(menu.width(), 800);

        // A score, and the table as a pop-up over the menu.
        first.write("add", "");
        ASSERT_TRUE(log.waitFor("SCORES timed: Orla 20000, Brann 15000, Ada 12340, Tamsin 10000, Edric 5000, Wren 2500"));
        first.write("open", "");
        ASSERT_TRUE(log.waitFor("SHOWN timed"));
        ASSERT_TRUE(log.waitFor("DARKENED"));
        const PngImage popup = held(program, 1);
        EXPECT_GT(changedIn(menu, popup, kTabletX, kTabletY, kTabletWidth, kTabletHeight),
                  kTabletWidth * kTabletHeight / 2) << "the tablet shows";
        EXPECT_GT(changedIn(menu, popup, kPlayX, kPlayY, kPlayWidth, kPlayHeight), kPlayWidth * kPlayHeight / 2)
            << "the menu darkens";

        // The menu takes no click while the pop-up is up; Escape closes it.
        pointAt(window, kPlayX + kPlayWidth / 2, kPlayY + kPlayHeight / 2);
        xdotool(window, "click 1");
        keys(window, "key Escape");
        ASSERT_TRUE(log.waitFor("TABLE ok"));
        ASSERT_TRUE(log.waitFor("HIDDEN timed"));
        ASSERT_TRUE(log.waitFor("CLEAR"));
        EXPECT_EQ(log.count("ACTION play"), 0);
        EXPECT_EQ(log.count("ACTION back"), 0) << "Escape went to the pop-up only";
        const PngImage closed = held(program, 2);
        EXPECT_GT(changedIn(popup, closed, kTabletX, kTabletY, kTabletWidth, kTabletHeight),
                  kTabletWidth * kTabletHeight / 2);

        // The menu has its input back.
        xdotool(window, "click 1");
        ASSERT_TRUE(log.waitFor("ACTION play"));
        timedAfter = lastLine(log, "SCORES timed:");
        untimedAfter = lastLine(log, "SCORES untimed:");
        ASSERT_EQ(program.quit(), 0);
        if (const char* keep = std::getenv("VH_RENDER_DIR"))
            for (int k = 0; k < 3; ++k)
                fs::copy_file(first.file("shot" + std::to_string(k) + ".png"),
                              std::string(keep) + "/menus" + std::to_string(k) + ".png",
                              fs::copy_options::overwrite_existing);
    }

    // A second run on the same store.
    testsupport::TempDir second;
    fs::copy(first.file("home"), second.file("home"), fs::copy_options::recursive);
    fs::remove(second.file(kLogName));
    HeldWindowProgram program(MENUS_APP, VH_GAMEDATA_DIR, second);
    const ProgramLog log(second.file(kLogName));
    ASSERT_TRUE(log.waitFor("READY")) << "exit code " << program.process().wait(milliseconds(0));
    EXPECT_EQ(lastLine(log, "SCORES timed:"), timedAfter);
    EXPECT_EQ(lastLine(log, "SCORES untimed:"), untimedAfter);
    const std::string window = program.window();
    ASSERT_FALSE(window.empty());
    second.write("open", "");
    ASSERT_TRUE(log.waitFor("SHOWN timed"));
    held(program, 0);
    EXPECT_EQ(log.text().find("warning"), std::string::npos) << log.text();
    ASSERT_EQ(program.quit(), 0);
}
