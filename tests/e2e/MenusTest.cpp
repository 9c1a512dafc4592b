// End to end in a real window: the menus program (MenusApp) runs the game's
// data on the engine's real entry with its own small application. The player
// choice fades in on the land stack with "delete" and "select" dimmed; new
// players list in name order and a click on a row makes one the store's
// "activeUser"; the timed high-score table, with a score just added, opens
// over the menus as a pop-up that darkens them and takes their input, and
// closes on Escape; Control+Shift and the access code turn the debug actions
// on with a sound and an effect, and Control+F1 shows the HUD. A second run
// on the same store shows the same players and tables. Every held picture is
// exactly the program's back surface. Runs on an X server of its own.
#include "tests/e2e/MenusScript.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

class MenusWindow : public testsupport::WindowTest {
protected:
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

};

} // namespace

TEST_F(MenusWindow, PlayersScoresAndTheDebugKeysInTheGamesMenusAndAgainAfterARestart)
{
    testsupport::TempDir first;
    std::string timedAfter;
    std::string untimedAfter;
    std::string usersAfter;
    {
        HeldWindowProgram program(MENUS_APP, VH_GAMEDATA_DIR, first);
        const ProgramLog log(first.file(kLogName));
        ASSERT_TRUE(log.waitFor("READY")) << "exit code " << program.process().wait(milliseconds(0));
        EXPECT_EQ(lastLine(log, "SCORES timed:"),
                  "SCORES timed: Orla 20000, Brann 15000, Tamsin 10000, Edric 5000, Wren 2500");
        EXPECT_EQ(log.count("USERS:"), 1) << "an empty list";
        EXPECT_EQ(log.count("ACTIVE:"), 1);
        const std::string window = program.window();
        ASSERT_FALSE(window.empty()) << "no visible window of the program";
        xdotool(window, "windowfocus --sync %w");
        pointAt(window, kRestX, kRestY);

        // The player choice fades in over the under-menu, with nobody to
        // delete or choose.
        ASSERT_TRUE(log.waitFor("SHOWN users"));
        ASSERT_TRUE(log.waitFor("BUTTONS new:on delete:off select:off"));
        const PngImage empty = held(program, 0);
        ASSERT_EQ(empty.width(), 800);

        // Three new players list in name order; a click on a row chooses one.
        pointAt(window, kNewX + kButtonWidth / 2, kNewY + kButtonHeight / 2);
        for (const char* list : {"USERS: Morwen", "USERS: Bryn, Morwen", "USERS: Alys, Bryn, Morwen"}) {
            xdotool(window, "click 1");
            ASSERT_TRUE(log.waitFor(list)) << list;
        }
        EXPECT_EQ(lastLine(log, "BUTTONS"), "BUTTONS new:on delete:on select:on");
        // The second row of the list (rows are at most a fifth of its height apart).
        pointAt(window, kListX + kListWidth / 3, kListY + 30);
        xdotool(window, "click 1");
        ASSERT_TRUE(log.waitFor("ACTIVE: Bryn"));
        pointAt(window, kRestX, kRestY);
        const PngImage chosen = held(program, 1);
        EXPECT_GT(changedIn(empty, chosen, kListX, kListY, kListWidth, kListHeight), 500) << "the names show";
        EXPECT_GT(changedIn(empty, chosen, kDeleteX, kDeleteY, kButtonWidth, kButtonHeight), 500)
            << "delete is no longer dimmed";

        // A score, and the table as a pop-up over the menus: it darkens them
        // and takes their input; Escape closes it.
        first.write("add", "");
        ASSERT_TRUE(log.waitFor("SCORES timed: Orla 20000, Brann 15000, Ada 12340, Tamsin 10000, Edric 5000, Wren 2500"));
        first.write("open", "");
        ASSERT_TRUE(log.waitFor("SHOWN timed"));
        ASSERT_TRUE(log.waitFor("DARKENED"));
        const PngImage popup = held(program, 2);
        EXPECT_GT(changedIn(chosen, popup, kTabletX, kTabletY, kTabletWidth, kTabletHeight),
                  kTabletWidth * kTabletHeight / 2) << "the tablet shows";
        // The player choice's panel left of the tablet darkens (the under-menu
        // stays as dark as under the player choice).
        EXPECT_GT(changedIn(chosen, popup, 162, 150, 16, 280), 16 * 280 / 2) << "the menu darkens";
        pointAt(window, kNewX + kButtonWidth / 2, kNewY + kButtonHeight / 2);
        xdotool(window, "click 1");
        keys(window, "key Escape");
        ASSERT_TRUE(log.waitFor("TABLE ok"));
        ASSERT_TRUE(log.waitFor("HIDDEN timed"));
        ASSERT_TRUE(log.waitFor("CLEAR"));
        EXPECT_EQ(log.count("ACTION userSelectNew"), 3) << "the menu took no click under the pop-up";
        EXPECT_EQ(log.count("ACTION userSelectCancel"), 0) << "Escape went to the pop-up only";
        pointAt(window, kRestX, kRestY);
        const PngImage closed = held(program, 3);
        EXPECT_GT(changedIn(popup, closed, kTabletX, kTabletY, kTabletWidth, kTabletHeight),
                  kTabletWidth * kTabletHeight / 2);

        // The access code with Control and Shift held turns the debug actions
        // on with a sound and an effect; then Control+F1 shows the HUD.
        std::string code;
        for (const char* letter : {"q", "u", "o", "r", "b", "e", "l", "t"})
            code += std::string(" ctrl+shift+") + letter;
        keys(window, "key --delay 40" + code);
        ASSERT_TRUE(log.waitFor("Debug actions on"));
        EXPECT_TRUE(log.waitFor("SOUND levelcomplete")) << log.text();
        EXPECT_TRUE(log.waitFor("EFFECT bonusFx"));
        keys(window, "key ctrl+F1");
        ASSERT_TRUE(log.waitFor("HUD 1"));
        const PngImage hud = held(program, 4);
        EXPECT_GT(changedIn(closed, hud, 0, 0, 300, 60), 50) << "the HUD's text shows";

        timedAfter = lastLine(log, "SCORES timed:");
        untimedAfter = lastLine(log, "SCORES untimed:");
        usersAfter = lastLine(log, "USERS:");
        ASSERT_EQ(program.quit(), 0);
        if (const char* keep = std::getenv("VH_RENDER_DIR"))
            for (int k = 0; k < 5; ++k)
                fs::copy_file(first.file("shot" + std::to_string(k) + ".png"),
                              std::string(keep) + "/menus" + std::to_string(k) + ".png",
                              fs::copy_options::overwrite_existing);
        const std::string text = log.text();
        EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
    }

    // A second run on the same store shows the same players and scores.
    testsupport::TempDir second;
    fs::copy(first.file("home"), second.file("home"), fs::copy_options::recursive);
    fs::remove(second.file(kLogName));
    HeldWindowProgram program(MENUS_APP, VH_GAMEDATA_DIR, second);
    const ProgramLog log(second.file(kLogName));
    ASSERT_TRUE(log.waitFor("READY")) << "exit code " << program.process().wait(milliseconds(0));
    EXPECT_EQ(lastLine(log, "SCORES timed:"), timedAfter);
    EXPECT_EQ(lastLine(log, "SCORES untimed:"), untimedAfter);
    EXPECT_EQ(lastLine(log, "USERS:"), usersAfter);
    EXPECT_EQ(lastLine(log, "ACTIVE:"), "ACTIVE: Bryn");
    ASSERT_FALSE(program.window().empty());
    ASSERT_TRUE(log.waitFor("BUTTONS new:on delete:on select:on"));
    second.write("open", "");
    ASSERT_TRUE(log.waitFor("SHOWN timed"));
    held(program, 0);
    ASSERT_EQ(program.quit(), 0);
}
