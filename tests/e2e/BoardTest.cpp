// End to end in a real window: the board program (BoardApp) plays the board
// "standard" from the game's data on the engine's real entry, its host pots
// filled with cells. Each held picture equals the window's screenshot; the
// feeders' and the plug's art sit at their pots' hexagon centres, every
// other pot shows a cell's face, the meter's pillar stands where it is put,
// and the scripted advances light exactly the first five lamps. With the
// pointer over a cell the cell shows its ring and the cursor manager the
// turn cursor, and the X server shows it too (XFixes); a right click turns
// that cell and only that one, and the level counts one turn; over
// the plug and off the pots the cursor stays. The program's log has no warning.
// Runs on an X server of its own. In its column scene the program plays the
// board "column" with real cells: a click joins two energy cells, the path
// lights and the level receives it.
#include "tests/e2e/BoardScript.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/ShownCursor.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"
#include "tools/toolbase/PngImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace boardapp;
using std::chrono::milliseconds;
using testsupport::changedIn;
using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;
using tools::PngImage;

// The window position of the centre of pot (column, row): odd columns sit
// half a row lower.
void potCentre(int column, int row, int& x, int& y)
{
    x = kBoardX + column * kSpacingX;
    y = kBoardY - row * kSpacingY + (column % 2 != 0 ? kSpacingY / 2 : 0);
}

// The share of the art's opaque pixels that the picture shows unchanged
// with the art's upper left corner at (x0, y0) (each channel within 2).
double artShown(const PngImage& picture, const PngImage& art, int x0, int y0)
{
    int opaque = 0, shown = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const uint8_t* a = art.pixel(x, y);
            if (a[3] != 255)
                continue;
            ++opaque;
            const uint8_t* p = picture.pixel(x0 + x, y0 + y);
            shown += std::abs(a[0] - p[0]) <= 2 && std::abs(a[1] - p[1]) <= 2 && std::abs(a[2] - p[2]) <= 2;
        }
    return opaque ? static_cast<double>(shown) / opaque : 0.0;
}

// Whether the cursor shows the art. The cursor is made with a key colour,
// so the art's soft edges come out either way: of the art's solid pixels
// (alpha 255) nearly all are opaque in the cursor with their colour (within
// 3), and nearly all of its clear ones (alpha 0) stay clear.
bool showsArt(const PngImage& cursor, const PngImage& art)
{
    if (cursor.width() != art.width() || cursor.height() != art.height())
        return false;
    int solid = 0, solidShown = 0, clear = 0, clearShown = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const uint8_t* a = art.pixel(x, y);
            const uint8_t* c = cursor.pixel(x, y);
            if (a[3] == 255) {
                ++solid;
                solidShown += c[3] == 255 && std::abs(a[0] - c[0]) <= 3 && std::abs(a[1] - c[1]) <= 3 &&
                              std::abs(a[2] - c[2]) <= 3;
            } else if (a[3] == 0) {
                ++clear;
                clearShown += c[3] == 0;
            }
        }
    return solid > 0 && solidShown * 100 >= solid * 95 && clearShown * 100 >= clear * 95;
}

// True once the X server shows the art as its cursor (within 5 seconds).
bool cursorBecomes(const std::string& display, const PngImage& art)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!showsArt(testsupport::shownCursor(display), art) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(20));
    return showsArt(testsupport::shownCursor(display), art);
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// No warning or error in the program's log.
void expectCleanLog(const ProgramLog& log)
{
    const std::string text = lowerCase(log.text());
    for (const char* bad : {"error", "warning", "not found", "unable to", "failed"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad << " in the log:\n" << log.text();
}

// The board program in one of its scenes on the test's X server, started
// with the pointer in the corner of the screen, over no pot.
struct SceneRun {
    explicit SceneRun(const char* scene)
        : pointerParked(testsupport::runXdotool("", "mousemove 0 0")),
          program(BOARD_APP, VH_GAMEDATA_DIR, dir, {std::string(kSceneVariable) + "=" + scene}),
          log(dir.file("home/board_app.log"))
    {
    }

    testsupport::TempDir dir;
    bool pointerParked;
    HeldWindowProgram program;
    const ProgramLog log;
};

TEST(BoardWindow, ThePlayerSeesTheBoardsCellsAndTheMeterLightAndTurnsACellUnderThePointer)
{
    testsupport::XServer server;
    VH_REQUIRE_X_SERVER(server);
    const std::string& display = server.display();
    testsupport::TempDir dir;
    const std::string data = VH_GAMEDATA_DIR;
    const PngImage feeder = PngImage::load(data + "/images/cells/feeder.png");
    const PngImage plug = PngImage::load(data + "/images/cells/plug.png");
    const PngImage meter = PngImage::load(data + "/images/hud/meter.png");
    const PngImage turn = PngImage::load(data + "/images/cursors/turn.png");
    const PngImage face = PngImage::load(data + "/images/cells/cell.png");

    std::vector<PngImage> shots;
    // The pointer waits in the corner of the screen, over no pot.
    ASSERT_TRUE(testsupport::runXdotool("", "mousemove 0 0"));
    HeldWindowProgram program(BOARD_APP, data, dir);
    ASSERT_GT(program.process().pid(), 0);
    const ProgramLog log(dir.file("home/board_app.log"));
    // The first two holds as they come; at the next ones the test acts on
    // the held program before it goes on.
    const auto heldShot = [&](int k) {
        if (!program.waitFor("ready" + std::to_string(k))) {
            ADD_FAILURE() << "no hold " << k << "\n" << log.text();
            return PngImage();
        }
        HeldWindowProgram::Held held = program.capture(k);
        HeldWindowProgram::expectShowsBack(held, k);
        return held.shot;
    };
    shots.push_back(program.takeHold(0));
    ASSERT_GT(shots.back().width(), 0) << log.text();
    shots.push_back(heldShot(1));
    ASSERT_GT(shots.back().width(), 0) << log.text();
    ASSERT_TRUE(log.waitFor("READY"));
    const std::string window = program.window();
    ASSERT_FALSE(window.empty()) << "no visible window of the program";
    const auto pointAt = [&](int px, int py) {
        return testsupport::runXdotool(window, "mousemove --window %w " + std::to_string(px) + " " + std::to_string(py));
    };
    int turnX = 0, turnY = 0;
    potCentre(kTurnColumn, kTurnRow, turnX, turnY);
    const std::string turnPot = std::to_string(kTurnColumn) + "," + std::to_string(kTurnRow);
    // Pointing at the cell while the picture is held: its ring shows from
    // the next frame on.
    ASSERT_TRUE(pointAt(turnX, turnY));
    ASSERT_TRUE(log.waitFor("RING " + turnPot)) << log.text();
    EXPECT_EQ(log.count("POINTER cursor_turn"), 1) << log.text();
    EXPECT_TRUE(cursorBecomes(display, turn)) << "the X server does not show the turn cursor";
    program.release(1);
    shots.push_back(heldShot(2));
    // A right click on it, counted at once; it turns once time goes on.
    ASSERT_TRUE(testsupport::runXdotool(window, "click --window %w 3"));
    ASSERT_TRUE(log.waitFor("TURNS 1")) << log.text();
    program.release(2);
    shots.push_back(heldShot(3));
    program.release(3);
    ASSERT_EQ(shots.size(), 4u);

    const PngImage& dark = shots[0];
    const PngImage& lit = shots[1];
    ASSERT_EQ(dark.width(), 800);
    ASSERT_EQ(dark.height(), 600);

    // The feeders' art over every column's top pot, the plug's in place of
    // the middle column's bottom pot; every other pot holds a cell, its face
    // unturned.
    int x = 0, y = 0;
    for (int column = 0; column < kColumns; ++column) {
        potCentre(column, kFeederRow, x, y);
        EXPECT_GT(artShown(dark, feeder, x - feeder.width() / 2, y - feeder.height() / 2), 0.9) << "column " << column;
        for (int row = 0; row < kFeederRow; ++row) {
            if (column == kPlugColumn && row == kPlugRow)
                continue;
            potCentre(column, row, x, y);
            EXPECT_GT(artShown(dark, face, x - face.width() / 2, y - face.height() / 2), 0.9)
                << "pot " << column << "," << row;
        }
    }
    potCentre(kPlugColumn, kPlugRow, x, y);
    EXPECT_GT(artShown(dark, plug, x - plug.width() / 2, y - plug.height() / 2), 0.9);

    // The meter's pillar by its upper left corner; the scripted advances
    // light the first five lamps and no other, and change nothing else.
    EXPECT_GT(artShown(dark, meter, kMeterX, kMeterY), 0.9);
    for (int lamp = 0; lamp < kLampCount; ++lamp) {
        const int changed = changedIn(dark, lit, kMeterX + kLamps[lamp].x - 4, kMeterY + kLamps[lamp].y - 4, 9, 9);
        if (lamp < kAdvances)
            EXPECT_GT(changed, 20) << "lamp " << lamp << " is not lit";
        else
            EXPECT_EQ(changed, 0) << "lamp " << lamp << " is lit";
    }
    EXPECT_EQ(changedIn(dark, lit, 0, 0, kMeterX - 40, 600), 0) << "only the meter changes";

    // Under the pointer the cell shows its ring: its tile changes and
    // nothing else on the board. The right click turns it a side: its tile
    // changes again, nothing else does, and the level counted one turn.
    const PngImage& hovered = shots[2];
    const PngImage& turned = shots[3];
    const int tileX = turnX - 40, tileY = turnY - 40, tile = 81;
    const auto boardChangedOutsideTile = [&](const PngImage& a, const PngImage& b) {
        return changedIn(a, b, 0, 0, kMeterX - 40, 600) - changedIn(a, b, tileX, tileY, tile, tile);
    };
    EXPECT_GT(changedIn(lit, hovered, tileX, tileY, tile, tile), 200) << "the ring does not show";
    EXPECT_EQ(boardChangedOutsideTile(lit, hovered), 0);
    EXPECT_GT(changedIn(hovered, turned, tileX, tileY, tile, tile), 200) << "the cell did not turn";
    EXPECT_EQ(boardChangedOutsideTile(hovered, turned), 0);
    EXPECT_EQ(log.count("TURNS 1"), 1) << log.text();
    EXPECT_EQ(log.count("CLICK " + turnPot + " right"), 1) << log.text();

    // Off the pots no cursor matches any more, so the turn cursor stays;
    // back over the cell it is shown still. Over the plug, which holds no
    // cell, and off the pots again the turn cursor stays.
    potCentre(0, 2, x, y);
    ASSERT_TRUE(pointAt(x - 60, y));
    ASSERT_TRUE(log.waitFor("HOVER none")) << log.text();
    ASSERT_TRUE(pointAt(turnX, turnY));
    ASSERT_TRUE(log.waitFor("HOVER " + turnPot, 2)) << log.text();
    EXPECT_TRUE(showsArt(testsupport::shownCursor(display), turn)) << "over the cell again";
    potCentre(kPlugColumn, kPlugRow, x, y);
    ASSERT_TRUE(pointAt(x, y));
    ASSERT_TRUE(log.waitFor("HOVER " + std::to_string(kPlugColumn) + "," + std::to_string(kPlugRow))) << log.text();
    EXPECT_TRUE(showsArt(testsupport::shownCursor(display), turn)) << "over the plug";
    potCentre(0, 2, x, y);
    ASSERT_TRUE(pointAt(x - 60, y));
    ASSERT_TRUE(log.waitFor("HOVER none", 2)) << log.text();
    EXPECT_TRUE(showsArt(testsupport::shownCursor(display), turn)) << "off the pots again";

    ASSERT_EQ(program.quit(), 0);
    int cursorLines = 0, turnLines = 0;
    for (const std::string& line : log.lines()) {
        cursorLines += line.rfind("POINTER ", 0) == 0;
        turnLines += line.rfind("TURNS ", 0) == 0;
    }
    EXPECT_EQ(cursorLines, 1) << log.text();
    EXPECT_EQ(turnLines, 1) << "one click, one count:\n" << log.text();
    expectCleanLog(log);

    if (const char* keep = std::getenv("VH_RENDER_DIR"))
        for (int k = 0; k < kHoldCount; ++k)
            std::system(("cp '" + dir.file("shot" + std::to_string(k) + ".png") + "' '" + keep + "/board" +
                         std::to_string(k) + ".png'")
                            .c_str());
}

// How many of a box's pixels show aether (blue well above red; the white
// core of a groove does not count).
int aetherIn(const PngImage& picture, int x0, int y0, int width, int height)
{
    int count = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            count += p[2] > p[0] + 60;
        }
    return count;
}

// The column scene: two gold energy cells with a normal cell between them
// that does not join them. A left click turns it to join them: the path
// lights (aether along the middle cell's side toward the top cell and at
// the joint) and the level receives the three-segment path. The
// game's unlock processor unlocks it: the sparkle shows on its way (held at
// the middle cell), the cells pay three coins and one tally, pop with one
// pop sound, and the feeder refills the column. Every held picture is the
// window's.
TEST(BoardWindow, AClickJoinsTheColumnsEnergyCellsAndTheNetworkUnlocks)
{
    testsupport::XServer server;
    VH_REQUIRE_X_SERVER(server);
    SceneRun run(kColumnScene);
    ASSERT_TRUE(run.pointerParked);
    HeldWindowProgram& program = run.program;
    ASSERT_GT(program.process().pid(), 0);
    const testsupport::TempDir& dir = run.dir;
    const ProgramLog& log = run.log;
    ASSERT_TRUE(program.waitFor("ready0")) << log.text();
    HeldWindowProgram::Held settled = program.capture(0);
    EXPECT_EQ(testsupport::rgbDifference(settled.back, settled.shot), "") << "hold 0";
    ASSERT_TRUE(log.waitFor("READY")) << log.text();
    EXPECT_EQ(log.count("PATH 3"), 0) << log.text();
    const std::string window = program.window();
    ASSERT_FALSE(window.empty()) << "no visible window of the program";
    int x = 0, y = 0;
    potCentre(0, kColumnMiddleRow, x, y);
    ASSERT_TRUE(testsupport::runXdotool(window, "mousemove --window %w " + std::to_string(x) + " " + std::to_string(y)));
    ASSERT_TRUE(testsupport::runXdotool(window, "click --window %w 1"));
    ASSERT_TRUE(log.waitFor("CLICK 0," + std::to_string(kColumnMiddleRow) + " left")) << log.text();
    program.release(0);
    ASSERT_TRUE(program.waitFor("ready1")) << log.text();
    HeldWindowProgram::Held lit = program.capture(1);
    EXPECT_EQ(testsupport::rgbDifference(lit.back, lit.shot), "") << "hold 1";
    program.release(1);
    ASSERT_TRUE(program.waitFor("ready2")) << log.text();
    HeldWindowProgram::Held sparkling = program.capture(2);
    EXPECT_EQ(testsupport::rgbDifference(sparkling.back, sparkling.shot), "") << "hold 2";
    EXPECT_EQ(log.count("SPARKLE 0," + std::to_string(kColumnMiddleRow)), 1) << log.text();
    program.release(2);
    ASSERT_TRUE(program.waitFor("ready3")) << log.text();
    HeldWindowProgram::Held refilled = program.capture(3);
    EXPECT_EQ(testsupport::rgbDifference(refilled.back, refilled.shot), "") << "hold 3";
    program.release(3);
    ASSERT_TRUE(log.waitFor("TALLIES 1")) << log.text();
    EXPECT_EQ(log.count("REFILLED"), 1) << log.text();
    EXPECT_EQ(log.count("COINS 3"), 1) << log.text();
    EXPECT_EQ(log.count("TALLIES 1"), 1) << log.text();
    int popSounds = 0;
    for (const std::string& line : log.lines())
        popSounds += line.rfind("POPSOUND ", 0) == 0;
    EXPECT_EQ(popSounds, 1) << log.text();
    // The sparkle, white and gold, shows over the middle cell; the column's
    // cells are new ones after the pops.
    EXPECT_GT(changedIn(lit.shot, sparkling.shot, x - 16, y - 16, 33, 33), 50) << "no sparkle at the middle cell";
    for (int row = 0; row < 3; ++row) {
        int px = 0, py = 0;
        potCentre(0, row, px, py);
        EXPECT_GT(changedIn(lit.shot, refilled.shot, px - 20, py - 20, 41, 41), 50) << "row " << row;
    }

    // Toward the top cell: aether along the middle cell's spoke, the joint's
    // collar over the rim, and aether beyond it in the top cell.
    const int rim = y - kSpacingY / 2;
    EXPECT_EQ(aetherIn(settled.shot, x - 2, y - 20, 5, 5), 0) << "lit before the click";
    EXPECT_GT(aetherIn(lit.shot, x - 2, y - 20, 5, 5), 10) << "no aether along the spoke";
    EXPECT_GT(changedIn(settled.shot, lit.shot, x - 2, rim - 4, 5, 9), 30) << "no joint at the rim";
    EXPECT_GT(aetherIn(lit.shot, x - 2, rim - 12, 5, 5), 10) << "no aether beyond the joint";
    ASSERT_TRUE(log.waitFor("PATH 3")) << log.text();

    ASSERT_EQ(program.quit(), 0);
    for (const std::string& line : log.lines()) {
        if (line.rfind("PATH ", 0) == 0) {
            EXPECT_EQ(line, "PATH 3");
        }
    }
    expectCleanLog(log);
    if (const char* keep = std::getenv("VH_RENDER_DIR")) {
        std::system(("cp '" + dir.file("shot0.png") + "' '" + keep + "/column0.png'").c_str());
        std::system(("cp '" + dir.file("shot1.png") + "' '" + keep + "/column1.png'").c_str());
        std::system(("cp '" + dir.file("shot2.png") + "' '" + keep + "/column2.png'").c_str());
        std::system(("cp '" + dir.file("shot3.png") + "' '" + keep + "/column3.png'").c_str());
    }
}

// The spinner scene: the game's spinner turns by itself, so two pictures
// of it a few frames apart differ; a left click stops it (after the click's
// turn), and two pictures a second apart then show it standing still.
TEST(BoardWindow, ASpinnerTurnsByItselfUntilClicked)
{
    testsupport::XServer server;
    VH_REQUIRE_X_SERVER(server);
    SceneRun run(kSpinnerScene);
    ASSERT_TRUE(run.pointerParked);
    HeldWindowProgram& program = run.program;
    ASSERT_GT(program.process().pid(), 0);
    const ProgramLog& log = run.log;
    std::vector<HeldWindowProgram::Held> held;
    for (int k = 0; k < kSpinnerHoldCount; ++k) {
        ASSERT_TRUE(program.waitFor("ready" + std::to_string(k))) << log.text();
        held.push_back(program.capture(k));
        EXPECT_EQ(testsupport::rgbDifference(held[k].back, held[k].shot), "") << "hold " << k;
        if (k == 1) {
            const std::string window = program.window();
            ASSERT_FALSE(window.empty()) << "no visible window of the program";
            int x = 0, y = 0;
            potCentre(0, kSpinnerRow, x, y);
            ASSERT_TRUE(testsupport::runXdotool(window, "mousemove --window %w " + std::to_string(x) + " " +
                                                            std::to_string(y)));
            ASSERT_TRUE(testsupport::runXdotool(window, "click --window %w 1"));
            ASSERT_TRUE(log.waitFor("CLICK 0," + std::to_string(kSpinnerRow) + " left")) << log.text();
        }
        program.release(k);
    }
    ASSERT_EQ(program.quit(), 0);

    std::vector<std::string> spins;
    for (const std::string& line : log.lines())
        if (line.rfind("SPINNER ", 0) == 0)
            spins.push_back(line);
    ASSERT_EQ(spins.size(), 4u) << log.text();
    for (int k : {0, 1})
        EXPECT_NE(spins[k].find("turning"), std::string::npos) << spins[k];
    for (int k : {2, 3})
        EXPECT_NE(spins[k].find("still"), std::string::npos) << spins[k];
    EXPECT_EQ(spins[2], spins[3]);
    int x = 0, y = 0;
    potCentre(0, kSpinnerRow, x, y);
    EXPECT_GT(changedIn(held[0].shot, held[1].shot, x - 24, y - 24, 48, 48), 100) << "the spinner did not turn";
    EXPECT_EQ(changedIn(held[2].back, held[3].back, x - 24, y - 24, 48, 48), 0) << "the spinner still turns";
    expectCleanLog(log);
}

} // namespace
