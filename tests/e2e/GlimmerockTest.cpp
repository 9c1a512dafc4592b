// End to end in a real window: the game (glimmerock_e2e) starts from its data
// folder, or from the archive beside it, titles its 800x600 window from the
// data, logs its banner and the state it enters, shows exactly its back
// surface, and ends with exit code 0 when the window is asked to close. The
// title opens its books and closes them again, and its "Leave" asks before
// the game ends. Most runs start windowed ("FullScreen" 0 written to the
// program's store first); the other options get their defaults and an
// installation id that the next run keeps. Four runs on one store go from
// an empty store through the first player, options and players. A damaged
// store is set aside for a new one and the game plays; the screen-saver and
// settings starts leave it as it is and stop.
// Runs on an X server of its own.
#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "platform/Geometry.h"
#include "engine/PersistKeyName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameButtons.h"
#include "tests/support/ProgramStore.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/StoreDamage.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;

const char* const kLogName = "home/glimmerock_e2e.log";
// The screens the harness reports as they come to rest on top.
const char* const kEntryShown = "E2E SHOWN config/screens/users/entry.xml";
const char* const kTitleShown = "E2E SHOWN config/screens/menus/mainmenu.xml";
const char* const kQuitShown = "E2E SHOWN config/screens/menus/quitconfirm.xml";
const char* const kBookShown = "E2E SHOWN config/screens/menus/journal.xml";
// A book takes input once it has rolled fully open.
const char* const kBookOpen = "STATE journal config/screens/menus/journal.xml: Reading";
// Centres of buttons, in window coordinates of the 800x600 layouts.
constexpr int kQuitYesX = 310, kQuitYesY = 346;
constexpr int kQuitNoX = 490, kQuitNoY = 346;
constexpr int kRecordsX = 400, kRecordsY = 352;
constexpr int kCreditsX = 400, kCreditsY = 402;
constexpr int kBookCloseX = 570, kBookCloseY = 504;
constexpr int kLeaveX = 400, kLeaveY = 502;
constexpr int kOptionsX = 400, kOptionsY = 302;
constexpr int kFullScreenRestoreX = 730, kFullScreenRestoreY = 26;
// The options tablet's boxes and its "Done".
constexpr int kBoxX = 256, kMusicBoxY = 214, kCursorBoxY = 286, kTimerBoxY = 322;
constexpr int kOptionsDoneX = 400, kOptionsDoneY = 466;
const char* const kOptionsShown = "E2E SHOWN config/screens/menus/options.xml";
const char* const kSelectShown = "E2E SHOWN config/screens/users/select.xml";
const char* const kDeleteShown = "E2E SHOWN config/screens/users/delete.xml";
// The title's "Players"; the player choice's "New", "Delete" and "Play"; the
// deletion question's "Erase".
constexpr int kPlayersX = 400, kPlayersY = 452;
constexpr int kNewX = 520, kNewY = 220;
constexpr int kDeleteX = 520, kDeleteY = 272;
constexpr int kPlayX = 520, kPlayY = 358;
constexpr int kEraseX = 310, kEraseY = 346;

class GlimmerockWindow : public testsupport::WindowTest {
protected:
    // Works on the game's store key in the program's store (out/home), as
    // the game reads it at its next start.
    void withGameKey(const testsupport::TempDir& out, const std::function<void(engine::PersistKey*)>& action)
    {
        testsupport::withStoreKey(out.file("home"), "Glimmerock\\Game", action);
    }
    // The window test runs windowed, whatever the default.
    void seedWindowed(const testsupport::TempDir& out)
    {
        withGameKey(out, [](engine::PersistKey* key) { key->setInt("FullScreen", 0); });
    }

    void xdotool(const std::string& window, const std::string& arguments)
    {
        ASSERT_TRUE(testsupport::runXdotool(window, arguments)) << arguments;
    }
    void clickAt(const std::string& window, int x, int y)
    {
        xdotool(window, "mousemove --window %w " + std::to_string(x) + " " + std::to_string(y));
        xdotool(window, "click 1");
    }

    // Runs the game in the folder: window, banner, state, held picture and a
    // close request that ends it with 0.
    void runOnce(const std::string& folder, bool archive, const testsupport::TempDir& out)
    {
        HeldWindowProgram program(GLIMMEROCK_E2E, folder, out, {}, {"-log"});
        const ProgramLog log(out.file(kLogName));
        ASSERT_TRUE(log.waitFor("STATE app: Title")) << log.text();
        EXPECT_EQ(log.count("STATE app: Loading"), 1);
        EXPECT_TRUE(log.waitFor("INITIALIZING GAME \"Glimmerock\": Version 1.0.1"));
        EXPECT_EQ(log.count("FOUND Glimmerock.saf, USING ARCHIVE"), archive ? 1 : 0);
        // Every sound of the themes loads: none is read before the sound engine runs.
        EXPECT_TRUE(log.waitFor("Sound Engine initialized.")) << log.text();
        EXPECT_EQ(log.text().find("Warning: sound file"), std::string::npos) << log.text();

        const std::string window = program.window();
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(testsupport::firstLineOf("xdotool getwindowname " + window), "Glimmerock 1.0");
        const std::string size = testsupport::firstLineOf("xdotool getwindowgeometry " + window + " | grep Geometry");
        EXPECT_NE(size.find("800x600"), std::string::npos) << size;

        // Nobody to play: the name entry opens over the title.
        ASSERT_TRUE(log.waitFor(kEntryShown)) << log.text();
        program.requestHold(0);
        const tools::PngImage shot = program.takeHold(0);
        EXPECT_EQ(shot.width(), 800);
        EXPECT_EQ(shot.height(), 600);

        ASSERT_TRUE(program.requestClose());
        EXPECT_EQ(program.process().wait(milliseconds(30000)), 0) << log.text();
    }

};

TEST_F(GlimmerockWindow, StartsFromLooseFilesAndClosesOnRequest)
{
    testsupport::TempDir out;
    seedWindowed(out);
    runOnce(VH_GAMEDATA_DIR, false, out);
    std::string uid;
    withGameKey(out, [&](engine::PersistKey* key) {
        EXPECT_EQ(key->getInt("FullScreen", 7), 0u);
        EXPECT_EQ(key->getInt("MusicEnabled", 7), 1u);
        EXPECT_EQ(key->getInt("SoundEnabled", 7), 1u);
        EXPECT_EQ(key->getInt("UseCustomCursor", 7), 0u);
        uid = key->getString("uid", "");
    });
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos) << uid;

#ifndef VH_SANITIZE
    // A second run on the same store (its own hand-shake files and log) keeps the options.
    testsupport::TempDir again;
    std::filesystem::create_directories(again.file("home"));
    std::filesystem::copy_file(out.file("home/store-user.sqlite"), again.file("home/store-user.sqlite"));
    runOnce(VH_GAMEDATA_DIR, false, again);
    withGameKey(again, [&](engine::PersistKey* key) { EXPECT_EQ(key->getString("uid", ""), uid); });
#endif
}

TEST_F(GlimmerockWindow, StartsFromTheArchiveBesideIt)
{
    // The archive with the loading screen's files beside it.
    testsupport::TempDir folder;
    std::filesystem::copy(std::filesystem::path(VH_GAMEDATA_ARCHIVE).parent_path(), folder.path(),
                          std::filesystem::copy_options::recursive);
    testsupport::TempDir out;
    seedWindowed(out);
    runOnce(folder.path(), true, out);
}

// Four runs on one store. The first, on an empty store, starts full screen
// (the picture letterboxed over the whole screen) with the name entry over
// the title; the overlay gives a window; the entry's Cancel leaves it open;
// "  Ann  " becomes the player Ann; options change. The second shows them on
// the options tablet, and adds Bob. The third deletes both, each question
// naming its player. The fourth finds a full list: "New" does nothing.
TEST_F(GlimmerockWindow, FirstRunOptionsAndPlayersOnOneStore)
{
    auto playerKeys = [&](const testsupport::TempDir& out) {
        std::vector<std::string> names;
        withGameKey(out, [&](engine::PersistKey* key) {
            RefPtr<engine::PersistKey> users(dxdriver::openRegistryChildKey(key, "users"));
            ASSERT_TRUE(users);
            ASSERT_TRUE(users->getChildNames(names));
        });
        std::sort(names.begin(), names.end());
        return names;
    };
    testsupport::TempDir out;
    {
        HeldWindowProgram program(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, out, {}, {"-log"});
        const ProgramLog log(out.file(kLogName));
        ASSERT_TRUE(log.waitFor(kEntryShown)) << log.text();
        // The loading screen: its bar under its "Loading" text, then
        // one frame shows "Initializing Game".
        {
            int loadingTexts = 0, barMost = 0, bar = 0;
            for (const std::string& line : log.lines()) {
                loadingTexts += line.rfind("E2E LOADING Loading", 0) == 0;
                if (std::sscanf(line.c_str(), "E2E LOADING BAR %d", &bar) == 1)
                    barMost = std::max(barMost, bar);
            }
            EXPECT_GT(loadingTexts, 0) << log.text();
            EXPECT_GT(barMost, 0) << log.text();
            EXPECT_EQ(log.count("E2E LOADING Initializing Game"), 1) << log.text();
        }
        const std::string window = program.window();
        ASSERT_FALSE(window.empty());
        const std::string fullSize = testsupport::firstLineOf("xdotool getwindowgeometry " + window + " | grep Geometry");
        EXPECT_EQ(fullSize.find("800x600"), std::string::npos) << "full screen: " << fullSize;

        // The whole screen shows the back surface scaled into its middle, black beside it.
        program.requestHold(0);
        ASSERT_TRUE(program.waitFor("ready0")) << log.text();
        const HeldWindowProgram::Held full = program.capture(0);
        program.release(0);
        EXPECT_EQ(testsupport::letterboxDifference(full.back, full.shot), "") << full.covering;

        // The overlay's restore button, through the letterboxed picture of the whole screen.
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(fullSize.c_str(), " Geometry: %dx%d", &width, &height), 2) << fullSize;
        const plat::Point restore = plat::Viewport::letterbox(width, height, 800, 600)
                                        .toWindow(plat::Point{kFullScreenRestoreX, kFullScreenRestoreY});
        xdotool(window, "windowfocus --sync %w");
        clickAt(window, restore.x, restore.y);
        std::string size;
        for (int i = 0; i < 100 && size.find("800x600") == std::string::npos; ++i) {
            std::this_thread::sleep_for(milliseconds(50));
            size = testsupport::firstLineOf("xdotool getwindowgeometry " + window + " | grep Geometry");
        }
        ASSERT_NE(size.find("800x600"), std::string::npos) << "a window: " << size;
        program.requestHold(1);
        program.takeHold(1);

        // Cancel with nobody to play keeps the entry; a padded name is trimmed.
        xdotool(window, "windowfocus --sync %w");
        xdotool(window, "key Escape");
        xdotool(window, "type '  Ann  '");
        xdotool(window, "key Return");
        ASSERT_TRUE(log.waitFor(kTitleShown)) << log.text();
        // The title's texts come in the frames after it shows.
        EXPECT_TRUE(log.waitFor("E2E TEXT currentUserName: Ann")) << "the name trimmed\n" << log.text();
        EXPECT_EQ(log.count("E2E TEXT currentUserName: Ann"), 1) << "the name trimmed\n" << log.text();

        // Music off, the stone cursor and the time left on.
        clickAt(window, kOptionsX, kOptionsY);
        ASSERT_TRUE(log.waitFor(kOptionsShown)) << log.text();
        for (int y : {kMusicBoxY, kCursorBoxY, kTimerBoxY})
            clickAt(window, kBoxX, y);
        clickAt(window, kOptionsDoneX, kOptionsDoneY);
        ASSERT_TRUE(log.waitFor(kTitleShown, 2)) << log.text();
        clickAt(window, kLeaveX, kLeaveY);
        ASSERT_TRUE(log.waitFor(kQuitShown)) << log.text();
        clickAt(window, kQuitYesX, kQuitYesY);
        EXPECT_EQ(program.process().wait(milliseconds(30000)), 0) << log.text();
    }
    std::string uid;
    withGameKey(out, [&](engine::PersistKey* key) {
        EXPECT_EQ(key->getInt("FullScreen", 7), 0u) << "the window the player chose";
        EXPECT_EQ(key->getInt("MusicEnabled", 7), 0u);
        EXPECT_EQ(key->getInt("UseCustomCursor", 7), 1u);
        EXPECT_EQ(key->getInt("showtimertext", 7), 1u);
        uid = key->getString("uid", "");
        RefPtr<engine::PersistKey> users(dxdriver::openRegistryChildKey(key, "users"));
        ASSERT_TRUE(users);
        std::vector<std::string> names;
        ASSERT_TRUE(users->getChildNames(names));
        EXPECT_EQ(names, std::vector<std::string>{PersistKeyName::encode("Ann")}) << "one player, trimmed";
        RefPtr<engine::PersistKey> ann(dxdriver::openRegistryChildKey(users.get(), PersistKeyName::encode("Ann")));
        RefPtr<engine::PersistKey> data(ann ? dxdriver::openRegistryChildKey(ann.get(), "vornhelmuserdata:data") : nullptr);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->getInt("showtooltips", 7), 1u);
        EXPECT_EQ(data->getInt("heromodeunlocked", 7), 0u);
    });
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos) << uid;

    // The next run: windowed, Ann on the title, the same options.
    testsupport::TempDir again;
    std::filesystem::create_directories(again.file("home"));
    std::filesystem::copy_file(out.file("home/store-user.sqlite"), again.file("home/store-user.sqlite"));
    {
        HeldWindowProgram program(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, again, {}, {"-log"});
        const ProgramLog log(again.file(kLogName));
        ASSERT_TRUE(log.waitFor(kTitleShown)) << "a player already: no entry\n" << log.text();
        const std::string window = program.window();
        EXPECT_NE(testsupport::firstLineOf("xdotool getwindowgeometry " + window + " | grep Geometry").find("800x600"),
                  std::string::npos);

        // The options tablet shows the boxes as they were left.
        clickAt(window, kOptionsX, kOptionsY);
        ASSERT_TRUE(log.waitFor(kOptionsShown)) << log.text();
        for (const char* box : {"E2E CHECK musicOptionCheck: 0", "E2E CHECK customCursorOptionCheck: 1",
                                "E2E CHECK timerTextOptionCheck: 1", "E2E CHECK soundOptionCheck: 1",
                                "E2E CHECK fullScreenOptionCheck: 0"})
            EXPECT_EQ(log.count(box), 1) << box << "\n" << log.text();
        clickAt(window, kOptionsDoneX, kOptionsDoneY);
        ASSERT_TRUE(log.waitFor(kTitleShown, 2)) << log.text();

        // A second player; a name already there only chooses it; play as Bob.
        clickAt(window, kPlayersX, kPlayersY);
        ASSERT_TRUE(log.waitFor(kSelectShown)) << log.text();
        clickAt(window, kNewX, kNewY);
        ASSERT_TRUE(log.waitFor(kEntryShown)) << log.text();
        xdotool(window, "windowfocus --sync %w");
        xdotool(window, "type Ann");
        xdotool(window, "key Return");  // the entry stays
        xdotool(window, "key BackSpace BackSpace BackSpace");
        xdotool(window, "type Bob");
        xdotool(window, "key Return");
        ASSERT_TRUE(log.waitFor(kSelectShown, 2)) << log.text();
        EXPECT_EQ(log.count(kEntryShown), 1) << "one entry for both names";
        clickAt(window, kPlayX, kPlayY);
        ASSERT_TRUE(log.waitFor(kTitleShown, 3)) << log.text();
        ASSERT_TRUE(program.requestClose());
        EXPECT_EQ(program.process().wait(milliseconds(30000)), 0) << log.text();
    }
    withGameKey(again, [&](engine::PersistKey* key) {
        EXPECT_EQ(key->getInt("MusicEnabled", 7), 0u);
        EXPECT_EQ(key->getInt("UseCustomCursor", 7), 1u);
        EXPECT_EQ(key->getString("uid", ""), uid);
    });
    EXPECT_EQ(playerKeys(again), (std::vector<std::string>{PersistKeyName::encode("Ann"), PersistKeyName::encode("Bob")}));

    // The third run: delete Bob (chosen last), then Ann (now chosen): the
    // entry opens again and its Cancel keeps it open.
    testsupport::TempDir third;
    std::filesystem::create_directories(third.file("home"));
    std::filesystem::copy_file(again.file("home/store-user.sqlite"), third.file("home/store-user.sqlite"));
    {
        HeldWindowProgram program(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, third, {}, {"-log"});
        const ProgramLog log(third.file(kLogName));
        ASSERT_TRUE(log.waitFor(kTitleShown)) << log.text();
        const std::string window = program.window();
        ASSERT_FALSE(window.empty());
        clickAt(window, kPlayersX, kPlayersY);
        ASSERT_TRUE(log.waitFor(kSelectShown)) << log.text();
        for (int erased = 1; erased <= 2; ++erased) {
            clickAt(window, kDeleteX, kDeleteY);
            ASSERT_TRUE(log.waitFor(kDeleteShown, erased)) << log.text();
            const std::string question =
                std::string("E2E TEXT confirmString: Erase the player ") + (erased == 1 ? "Bob" : "Ann") + "?";
            EXPECT_EQ(log.count(question), 1) << question << "\n" << log.text();
            clickAt(window, kEraseX, kEraseY);
            ASSERT_TRUE(log.waitFor(erased == 1 ? kSelectShown : kEntryShown, erased == 1 ? 2 : 1)) << log.text();
        }
        xdotool(window, "windowfocus --sync %w");
        xdotool(window, "key Escape");
        program.requestHold(0);
        program.takeHold(0);
        EXPECT_EQ(log.count(kTitleShown), 1) << "nobody to play: the entry stays";
        ASSERT_TRUE(program.requestClose());
        EXPECT_EQ(program.process().wait(milliseconds(30000)), 0) << log.text();
    }
    EXPECT_TRUE(playerKeys(third).empty());

    // The fourth run: as many players as the list has rows (176 / 22): "New" does nothing.
    testsupport::TempDir fourth;
    std::filesystem::create_directories(fourth.file("home"));
    std::filesystem::copy_file(third.file("home/store-user.sqlite"), fourth.file("home/store-user.sqlite"));
    const int kListRows = 8;
    withGameKey(fourth, [&](engine::PersistKey* key) {
        RefPtr<engine::PersistKey> users(dxdriver::openRegistryChildKey(key, "users"));
        ASSERT_TRUE(users);
        for (int i = 0; i < kListRows; ++i) {
            RefPtr<engine::PersistKey> user(
                dxdriver::openRegistryChildKey(users.get(), PersistKeyName::encode("Player " + std::to_string(i))));
            ASSERT_TRUE(user);
            ASSERT_TRUE(user->setString("seeded", "1"));
        }
    });
    {
        HeldWindowProgram program(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, fourth, {}, {"-log"});
        const ProgramLog log(fourth.file(kLogName));
        ASSERT_TRUE(log.waitFor(kTitleShown)) << log.text();
        const std::string window = program.window();
        ASSERT_FALSE(window.empty());
        clickAt(window, kPlayersX, kPlayersY);
        ASSERT_TRUE(log.waitFor(kSelectShown)) << log.text();
        clickAt(window, kNewX, kNewY);
        // The held picture comes frames after the click: no entry by then.
        program.requestHold(0);
        program.takeHold(0);
        EXPECT_EQ(log.count(kEntryShown), 0) << log.text();
        EXPECT_EQ(log.count(kSelectShown), 1) << log.text();
        ASSERT_TRUE(program.requestClose());
        EXPECT_EQ(program.process().wait(milliseconds(30000)), 0) << log.text();
    }
    EXPECT_EQ(playerKeys(fourth).size(), static_cast<std::size_t>(kListRows));
}

TEST_F(GlimmerockWindow, TheTitleOpensItsBooksAndAsksBeforeQuitting)
{
    testsupport::TempDir out;
    seedWindowed(out);
    HeldWindowProgram program(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, out, {}, {"-log"});
    const ProgramLog log(out.file(kLogName));
    ASSERT_TRUE(log.waitFor(kEntryShown)) << log.text();
    const std::string window = program.window();
    ASSERT_FALSE(window.empty());
    xdotool(window, "windowfocus --sync %w");
    xdotool(window, "type Ann");
    xdotool(window, "key Return");
    ASSERT_TRUE(log.waitFor(kTitleShown)) << log.text();

    // The credits book and the high-score book open and close.
    clickAt(window, kCreditsX, kCreditsY);
    ASSERT_TRUE(log.waitFor(kBookShown)) << log.text();
    ASSERT_TRUE(log.waitFor(kBookOpen)) << log.text();
    clickAt(window, kBookCloseX, kBookCloseY);
    ASSERT_TRUE(log.waitFor(kTitleShown, 2)) << log.text();
    clickAt(window, kRecordsX, kRecordsY);
    ASSERT_TRUE(log.waitFor(kBookShown, 2)) << log.text();
    ASSERT_TRUE(log.waitFor(kBookOpen, 2)) << log.text();
    xdotool(window, "key Escape");
    ASSERT_TRUE(log.waitFor(kTitleShown, 3)) << log.text();

    // The title's "Leave" asks first: "Stay" closes the question, "Leave"
    // in it ends the game with 0.
    clickAt(window, kLeaveX, kLeaveY);
    ASSERT_TRUE(log.waitFor(kQuitShown)) << log.text();
    clickAt(window, kQuitNoX, kQuitNoY);
    ASSERT_TRUE(log.waitFor(kTitleShown, 4)) << log.text();
    EXPECT_EQ(program.process().wait(milliseconds(0)), testsupport::ChildProcess::kStillRunning);
    clickAt(window, kLeaveX, kLeaveY);
    ASSERT_TRUE(log.waitFor(kQuitShown, 2)) << log.text();
    clickAt(window, kQuitYesX, kQuitYesY);
    EXPECT_EQ(program.process().wait(milliseconds(30000)), 0) << log.text();
}

// A store damaged inside (a failing disk, a crash) was refused, as it should
// be, and the game stopped with a fatal error at every start after, until the
// player found the file and deleted it by hand. Now the damaged file is kept
// whole beside a new store, the player is told where, and the game plays.
class GlimmerockOnADamagedStore : public GlimmerockWindow,
                                  public ::testing::WithParamInterface<testsupport::StoreDamage> {};

TEST_P(GlimmerockOnADamagedStore, RegressionADamagedStoreNoLongerLocksThePlayerOut)
{
    testsupport::TempDir out;
    seedWindowed(out);
    const std::string store = out.file("home/store-user.sqlite");
    const std::string damaged = GetParam().damage(testsupport::TempDir::read(store));
    out.write("home/store-user.sqlite", damaged);
    const std::string kept = store + ".kept";
    {
        HeldWindowProgram program(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, out, {}, {"-log"});
        const ProgramLog log(out.file(kLogName));
        ASSERT_TRUE(log.waitFor("STATE app: Title")) << log.text();
        ASSERT_TRUE(log.waitFor(kEntryShown)) << log.text();
        EXPECT_EQ(log.count("The saved-data store " + store + " could not be used; it is kept as " + kept +
                            " and a new store was started"),
                  1)
            << log.text();
        EXPECT_NE(log.text().find("The damaged file is kept as\r\n" + kept), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find("FATAL ERROR"), std::string::npos) << log.text();
        ASSERT_TRUE(program.requestClose());
        EXPECT_EQ(program.process().wait(milliseconds(30000)), 0) << log.text();
    }
    EXPECT_EQ(testsupport::TempDir::read(kept), damaged);
    // The new store holds what the run saved.
    withGameKey(out, [](engine::PersistKey* key) { EXPECT_FALSE(key->getString("uid", "").empty()); });
}

INSTANTIATE_TEST_SUITE_P(Damages, GlimmerockOnADamagedStore, ::testing::ValuesIn(testsupport::storeDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen-saver and settings starts skip the single-instance claim, so the
// game may be running beside them with its store open; yet on a store that
// read as damaged they set it aside and told the player the game starts
// anew, as the game's own start does. Now they leave it where it is, as it
// is, and stop with the error of settings that cannot be opened.
struct SideStart {
    const char* name;
    const char* option;
};

void PrintTo(const SideStart& start, std::ostream* out)
{
    *out << start.option;
}

class GlimmerockSideStartOnADamagedStore : public GlimmerockWindow, public ::testing::WithParamInterface<SideStart> {};

TEST_P(GlimmerockSideStartOnADamagedStore, RegressionTheScreenSaverOrSettingsStartSetTheStoreAside)
{
    testsupport::TempDir out;
    seedWindowed(out);
    const std::string store = out.file("home/store-user.sqlite");
    const std::string damaged = testsupport::garbleStorePages(testsupport::TempDir::read(store));
    out.write("home/store-user.sqlite", damaged);
    HeldWindowProgram program(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, out, {}, {"-log", GetParam().option});
    const ProgramLog log(out.file(kLogName));
    EXPECT_EQ(program.process().wait(milliseconds(60000)), 255) << log.text();
    EXPECT_EQ(log.count("The saved-data store was not set aside: " + store +
                        ": a screen-saver or settings start never sets the store aside (the game may be running "
                        "beside it)"),
              1)
        << log.text();
    EXPECT_NE(log.text().find("The settings of Glimmerock cannot be opened"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("The damaged file is kept as"), std::string::npos) << log.text();
    EXPECT_EQ(testsupport::TempDir::read(store), damaged);
    EXPECT_TRUE(testsupport::TempDir::filesStartingWith(out.file("home"), "store-user.sqlite.kept").empty());
}

INSTANTIATE_TEST_SUITE_P(Starts, GlimmerockSideStartOnADamagedStore,
                         ::testing::Values(SideStart{"ScreenSaver", "-s"}, SideStart{"Settings", "/c:123"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
