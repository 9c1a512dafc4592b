// End to end in a real window: the player Ann starts the story from the
// title of the game (glimmerock_e2e: the game's own classes throughout,
// the world map included). On a
// fresh player the mode asks nothing and plays; with a saved game the
// question shows the saved chapter, "Continue" plays the saved game, "New
// game" plays a new one in its place and "Back" returns to the title with the
// saved game kept. Chapter 1 opens with its journal pages and its intro, then
// its first level, l1a, fades in under the HUD: a right click on its known
// pot closes the copper network, which pays and pops. In play, Esc and another
// window's focus open the in-game menu in the sky and "Resume" goes back to
// the land, and so does the HUD's menu button; a close request asks, a second
// one ends the game. The Keeper, the HUD's character, dozes off without input
// and wakes on a click; a board left without a network gets its endpoints
// moved. With the debug word Ctrl+N pays the level's coins
// onto the coin scale, which wins it with the Keeper's quote, and its
// post-level panel's "Go on" starts the next level; the chapters end on
// Ctrl+Shift+N, their statistics pages counting in the journal: both end the
// story on the title with the book open and hero mode unlocked. Clicks land
// at the layouts' positions once the harness logs the layout shown at rest
// ("E2E SHOWN <file>") or the journal's page at rest ("E2E JOURNAL
// <page>/<pages>").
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
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;
using KeyRef = RefPtr<engine::PersistKey>;

const char* const kLogName = "home/glimmerock_e2e.log";
// The player's key: its name in the store's encoded form.
const std::string kPlayerKey = "Glimmerock\\Game\\users\\" + PersistKeyName::encode("Ann");

using testsupport::Point;
// Buttons every window test of the game clicks (GameButtons.h).
using testsupport::kStory;
using testsupport::kMapOk;
using testsupport::kJournalNext;
using testsupport::kPanelButton;
// Middles of the new-game question's buttons (config/screens/menus/asknewgame.xml).
constexpr Point kContinue{310, 330};
constexpr Point kNewGame{490, 330};
constexpr Point kBack{400, 376};
const char* const kAskNewGame = "config/screens/menus/asknewgame.xml";
// The select ring of the world map's first site, where its building rises
// over the ruin, the second site's, and the map's "ok"
// (config/screens/map/std.xml).
constexpr Point kSiteCh1{180, 396};
constexpr Point kSiteCh1Building{180, 380};
constexpr Point kSiteCh2Building{640, 260};
// The chapter select's "returntomainmenubutton" (config/screens/map/chapterselect.xml).
constexpr Point kReturnToMain{230, 550};
// The in-game menu's "Resume" (config/screens/menus/ingamemenu.xml).
constexpr Point kResume{400, 250};
// The view of the game journal between its rollers (150 and 450).
constexpr int kViewX = 160, kViewY = 170, kViewWidth = 480, kViewHeight = 260;
// The centres of l1a's pots (config/screens/levellayouts/5x4level.xml: the
// board's pot 0,0 at 374,398; columns 48 apart, odd columns 24 lower, rows
// 52 apart, upward): the known pot 1,1, the copper energisers 0,0 and 1,0
// and 0,1 of the copper network, and the silver pair 3,0 and 4,0.
constexpr Point kKnownPot{422, 370};
constexpr Point kCopperNetwork[] = {{374, 398}, {422, 422}, {374, 346}, {422, 370}};
constexpr Point kSilverPair[] = {{518, 422}, {566, 398}};
// A point of the land beside the board, where a click meets nothing.
constexpr Point kQuietLand{240, 520};
// The hero sun of the title (mainmenu.xml), sealed until hero mode is won.
constexpr Point kHeroSun{610, 330};
// "Try again" of the continue dialog (config/screens/askcontinue.xml) and
// "Sign the book" of the game over (config/screens/menus/gameover.xml).
constexpr Point kTryAgain{310, 372};
constexpr Point kSignTheBook{400, 310};
// The gem of the click-frenzy meter (config/screens/hud/frenzymeter.xml at
// the HUD's "clickfrenzymeterattach", 708,330).
constexpr Point kFrenzyButton{708, 338};
// The points of a star past the meter's full row ("overflowstar",
// config/data/rewards.xml) and of a frenzy click ("frenzyclick").
constexpr int kOverflowStarPoints = 50;
constexpr int kFrenzyClickPoints = 25;
// Where the coin scale's tray hangs and sinks on the pillar
// (config/screens/hud/coinscale.xml: the pan at 76,248, sinking up to 70)
// and the middle of the bubble of a completed level
// (config/screens/levelcompletebubble.xml).
constexpr int kTrayX = 30, kTrayY = 200, kTrayWidth = 92, kTrayHeight = 130;
constexpr Point kBubble{470, 200};
// The body of the character's quote bubble, left of the Keeper in the lower
// right corner and below the board (config/screens/hud/midas.xml at the
// HUD's "midasanimattach", 648,596: the bubble hangs by its top-right corner
// at 632,460).
constexpr int kQuoteX = 410, kQuoteY = 476, kQuoteWidth = 200, kQuoteHeight = 22;
// The close button over the picture in full screen (windowoverlay.xml).
constexpr Point kCloseButton{774, 26};
// The HUD's menu button (config/screens/hud/hud.xml: the bar at 176,28,
// the button's centre at 492,30 in it).
constexpr Point kHudMenuButton{668, 58};
// The goal's coin on the HUD's bar (at 32,30 in it) and the jackpot chest
// ("jackpotgroup", 754,490).
constexpr Point kGoalCoin{208, 58};
constexpr Point kChest{754, 490};
const char* const kInGameMenuShown = "E2E SHOWN config/screens/menus/ingamemenu.xml";
const char* const kInGameQuitShown = "E2E SHOWN config/screens/menus/ingamequit.xml";
const char* const kMainMenuShown = "E2E SHOWN config/screens/menus/mainmenu.xml";
const char* const kBookShown = "E2E SHOWN config/screens/menus/journal.xml";
// The prefix of the game journal's state lines.
const char* const kGameJournalState = "STATE journal config/screens/journal.xml: ";
// The medal of a chapter's statistics page, beside its coins
// (config/screens/stats/chapter.xml on the game journal's page).
constexpr int kMedalX = 552, kMedalY = 206, kMedalSize = 40;
// The line of the saved chapter's name on the question.
constexpr int kChapterX = 250, kChapterY = 272, kChapterWidth = 300, kChapterHeight = 24;

class StoryModeWindow : public testsupport::WindowTest {
protected:
    // Works on a key of the program's store (out/home) as the game reads it
    // at its next start.
    void withKey(const std::string& path, const std::function<void(engine::PersistKey*)>& action)
    {
        testsupport::withStoreKey(out.file("home"), path, action);
    }
    // Windowed (unless asked for full screen), with Ann as the current player.
    void seedPlayer(bool fullScreen = false)
    {
        withKey("Glimmerock\\Game",
                [&](engine::PersistKey* key) { key->setInt("FullScreen", fullScreen ? 1 : 0); });
        withKey("Glimmerock\\Game\\users", [](engine::PersistKey* key) { key->setString("activeUser", "Ann"); });
        withKey(kPlayerKey, [](engine::PersistKey* key) { key->setInt("showtooltips", 1); });
    }
    // The record of the game's current chapter (its "currentlevel", ...).
    void readChapter(const std::function<void(engine::PersistKey*)>& action)
    {
        std::string chapterKey;
        withKey(kPlayerKey + "\\gamemode:storymode\\vornhelmgamemgr:currentgame",
                [&](engine::PersistKey* game) { chapterKey = game->getString("chapterpersistname", ""); });
        ASSERT_FALSE(chapterKey.empty());
        withKey(kPlayerKey + "\\gamemode:storymode\\vornhelmgamemgr:currentgame\\" + chapterKey, action);
    }
    // The stored opacities of the saved game's building pieces.
    std::map<std::string, std::string> readBuildingPieces()
    {
        std::map<std::string, std::string> pieces;
        withKey(kPlayerKey + "\\gamemode:storymode\\vornhelmgamemgr:currentgame\\vornhelmbuilding:building",
                [&](engine::PersistKey* building) { building->getStringMap("pieces", pieces); });
        return pieces;
    }
    // Ann's story (or hero game: mode "hero") reached the quarry: the mode
    // can continue its saved game, which carries a mark of its own.
    void seedSavedGame(const std::string& modeName = "story")
    {
        seedPlayer();
        withKey(kPlayerKey + "\\gamemode:" + modeName + "mode", [&](engine::PersistKey* mode) {
            mode->setString("classname", modeName);
            mode->setString("gamemgrpersist", "vornhelmgamemgr:currentgame");
            mode->setString("currchapdesc", "The Quarry");
            mode->setString("lastchapterplayed", modeName == "story" ? "ch2" : "hero2");
            mode->setInt("continuing", 1);
            mode->seal();
            KeyRef game(dxdriver::openRegistryChildKey(mode, "vornhelmgamemgr:currentgame"));
            ASSERT_TRUE(game);
            game->setString("classname", modeName + "game");
            game->setString("mark", "saved");
            game->seal();
        });
    }
    // The story's chapter-select map shows both sites standing, so that a
    // new game opens the chapter select.
    void seedBothSitesStanding(const std::string& modeName = "story")
    {
        withKey(kPlayerKey + "\\gamemode:" + modeName + "mode\\vornhelmmap:global", [](engine::PersistKey* map) {
            map->setString("classname", "chapterselect");
            map->setStringVector("showkeypoints", {"ch1", "ch2"});
            map->seal();
        });
    }
    // The title's two score tables, one entry of 10 in each (the untimed
    // table's by Rook, the timed table's by Pip): every score of a game
    // reaches them.
    void seedScoreTables()
    {
        withKey("Glimmerock\\Game\\vornhelmapp:__rootapprestore", [](engine::PersistKey* app) {
            app->setString("classname", "std");
            app->setString("timedhighscoresrestore", "highscorescreen:e2etimed");
            app->setString("untimedhighscoresrestore", "highscorescreen:e2euntimed");
            app->seal();
        });
        for (const char* table : {"timed", "untimed"})
            withKey(std::string("Glimmerock\\Game\\highscorescreen:e2e") + table, [&](engine::PersistKey* key) {
                key->setString("classname", table);
                key->setInt("count", 12);
                key->setInt("new", 0);
                key->setInt("score:0", 10);
                key->setString("user:0", std::string(table) == "timed" ? "Pip" : "Rook");
                key->seal();
            });
    }
    // The stored entries of a score table (its name and score, best first).
    std::vector<std::pair<std::string, int>> readScoreTable(const std::string& name)
    {
        std::vector<std::pair<std::string, int>> entries;
        withKey("Glimmerock\\Game\\highscorescreen:" + name, [&](engine::PersistKey* table) {
            const int count = table->getInt("count", 0);
            for (int i = 0; i < count; ++i) {
                const std::string user = table->getString("user:" + std::to_string(i), "");
                if (!user.empty())
                    entries.emplace_back(user, table->getInt("score:" + std::to_string(i), 0));
            }
        });
        return entries;
    }
    // The saved game's mark ("" when the saved game is gone or new) and
    // whether a game was started on it (its progress record names a chapter).
    void readSavedGame(std::string& mark, bool& started, const std::string& modeName = "story")
    {
        withKey(kPlayerKey + "\\gamemode:" + modeName + "mode\\vornhelmgamemgr:currentgame",
                [&](engine::PersistKey* game) {
                    mark = game->getString("mark", "");
                    started = !game->getString("currentchapter", "").empty();
                });
    }
    bool savedGameStarted()
    {
        std::string mark;
        bool started = false;
        readSavedGame(mark, started);
        return started;
    }

    // Starts the game and waits for the screen shown first (the main menu,
    // or the name entry over it when there is nobody to play).
    void start(const std::vector<std::string>& extraArgs = {}, const std::vector<std::string>& env = {},
               const std::string& firstShown = kMainMenuShown)
    {
        // A start after an earlier run on the same store: that run's hand-shake
        // files ("quit", the holds) must not reach this one.
        for (const auto& entry : std::filesystem::directory_iterator(out.path()))
            if (entry.is_regular_file())
                std::filesystem::remove(entry.path());
        std::vector<std::string> args{"-log"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        program.emplace(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, out, env, args);
        log.emplace(out.file(kLogName));
        ASSERT_TRUE(log->waitFor(firstShown)) << log->text();
        window = program->window();
        ASSERT_FALSE(window.empty());
    }
    // Clicks the point of the picture (button 1 left, 3 right), also through
    // a full screen's letterbox.
    void click(Point at, int button = 1)
    {
        int width = 0, height = 0;
        const std::string size = testsupport::firstLineOf("xdotool getwindowgeometry " + window + " | grep Geometry");
        if (std::sscanf(size.c_str(), " Geometry: %dx%d", &width, &height) == 2 && (width != 800 || height != 600)) {
            const plat::Point inWindow =
                plat::Viewport::letterbox(width, height, 800, 600).toWindow(plat::Point{at.x, at.y});
            at = {inWindow.x, inWindow.y};
        }
        testsupport::runXdotool(window, "mousemove --window %w " + std::to_string(at.x) + " " +
                                            std::to_string(at.y) + " click " + std::to_string(button));
    }
    // Clicks the point; true once the log holds the line (the times).
    bool clickFor(Point at, const std::string& line, int times = 1)
    {
        click(at);
        return log->waitFor(line, times);
    }
    // The question over the saved game is up, at rest.
    void openQuestion()
    {
        ASSERT_TRUE(clickFor(kStory, "STATE gamemode story: CheckNewGame")) << log->text();
        ASSERT_TRUE(log->waitFor("E2E SHOWN " + std::string(kAskNewGame))) << log->text();
    }
    // Reads the open game journal to its last page and closes it.
    void readJournal()
    {
        const int closed = log->count("E2E JOURNAL CLOSED");
        for (;;) {
            int page = 0, pages = 0;
            for (const std::string& line : log->lines())
                std::sscanf(line.c_str(), "E2E JOURNAL %d/%d", &page, &pages);
            ASSERT_GT(page, 0) << log->text();
            if (page >= pages)
                break;
            const std::string next = "E2E JOURNAL " + std::to_string(page + 1) + "/" + std::to_string(pages);
            ASSERT_TRUE(clickFor(kJournalNext, next, log->count(next) + 1)) << log->text();
        }
        ASSERT_TRUE(clickFor(kJournalNext, "E2E JOURNAL CLOSED", closed + 1)) << log->text();
    }
    // A fresh player's story: chapter 1's two journal pages read and
    // closed, its intro begun; its first level, l1a, plays on the land.
    void playStory()
    {
        ASSERT_TRUE(clickFor(kStory, "STATE chapter ch1: LoadingChapterData")) << log->text();
        ASSERT_TRUE(log->waitFor("E2E JOURNAL 1/2")) << log->text();
        readJournal();
        ASSERT_TRUE(log->waitFor("STATE gamemgr: Play")) << log->text();
        ASSERT_TRUE(log->waitFor("E2E REGION land")) << log->text();
        ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1intro.xml")) << log->text();
        ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1a: Play")) << log->text();
        ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1")) << "faded in and settled\n" << log->text();
    }
    void quit()
    {
        EXPECT_EQ(program->quit(), 0) << log->text();
        program.reset();
    }

    testsupport::TempDir out;
    std::optional<HeldWindowProgram> program;
    std::optional<ProgramLog> log;
    std::string window;
};

// The index of the first log line at or after from that is the line; -1
// when there is none.
int lineIndex(const std::vector<std::string>& lines, const std::string& line, int from = 0)
{
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)] == line)
            return i;
    return -1;
}

// The rest of the last log line that starts with the prefix; "" when none.
std::string lastLineStarting(ProgramLog& log, const std::string& prefix)
{
    std::string rest;
    for (const std::string& line : log.lines())
        if (line.compare(0, prefix.size(), prefix) == 0)
            rest = line.substr(prefix.size());
    return rest;
}

// The last score the harness logged.
int lastScore(ProgramLog& log)
{
    int score = 0;
    for (const std::string& line : log.lines())
        std::sscanf(line.c_str(), "E2E SCORE %d", &score);
    return score;
}

// The score once the coins in flight have landed: the last score after two
// seconds without a change (twenty at most).
int settledScore(ProgramLog& log)
{
    const auto scoreLines = [&log] {
        const std::vector<std::string> lines = log.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("E2E SCORE ", 0) == 0; });
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto seen = scoreLines();
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end &&
           std::chrono::steady_clock::now() - quietSince < std::chrono::seconds(2)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto now = scoreLines();
        if (now != seen) {
            seen = now;
            quietSince = std::chrono::steady_clock::now();
        }
    }
    return lastScore(log);
}

// Pixels of dark ink in the region of the picture.
int inkIn(const tools::PngImage& image, int x0, int y0, int width, int height)
{
    int count = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            count += p[0] < 100 && p[1] < 80 && p[2] < 70;
        }
    return count;
}

// Pixels of the text's gold in the region of the picture.
int goldIn(const tools::PngImage& image, int x0, int y0, int width, int height)
{
    int count = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            count += p[0] > 200 && p[1] > 160 && p[2] < 140;
        }
    return count;
}

TEST_F(StoryModeWindow, TheQuestionShowsTheSavedChapterAndContinuePlaysTheSavedGame)
{
    seedSavedGame();
    start();
    openQuestion();
    program->requestHold(0);
    const tools::PngImage question = program->takeHold(0);
    EXPECT_GT(goldIn(question, kChapterX, kChapterY, kChapterWidth, kChapterHeight), 40);
    ASSERT_TRUE(clickFor(kContinue, "STATE gamemode story: Play")) << log->text();
    quit();
    std::string mark;
    bool started = false;
    readSavedGame(mark, started);
    EXPECT_EQ(mark, "saved");
    EXPECT_TRUE(started);
}

TEST_F(StoryModeWindow, NewGamePlaysANewGameInPlaceOfTheSavedOne)
{
    seedSavedGame();
    start();
    openQuestion();
    ASSERT_TRUE(clickFor(kNewGame, "STATE gamemode story: Play")) << log->text();
    quit();
    std::string mark;
    bool started = false;
    readSavedGame(mark, started);
    EXPECT_EQ(mark, "");
    EXPECT_TRUE(started);
}

TEST_F(StoryModeWindow, BackReturnsToTheTitleAndKeepsTheSavedGame)
{
    seedSavedGame();
    start();
    openQuestion();
    ASSERT_TRUE(clickFor(kBack, "STATE gamemode story: Kill")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE app: Title", 2)) << log->text();
    quit();
    std::string mark;
    bool started = true;
    readSavedGame(mark, started);
    EXPECT_EQ(mark, "saved");
    EXPECT_FALSE(started);
}

// With both sites of the valley standing, "New game" opens the chapter
// select on the world map: a click on chapter 1's site walks the Keeper
// there and a second one at once starts that chapter in place of the saved
// game.
TEST_F(StoryModeWindow, OnTwoStandingSitesNewGameOpensTheChapterSelectWhereTwoClicksStartAChapter)
{
    seedSavedGame();
    seedBothSitesStanding();
    start();
    openQuestion();
    ASSERT_TRUE(clickFor(kNewGame, "STATE gamemode story: ChapterSelect")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE map: Showing")) << log->text();
    // Two clicks 0.15 s apart: the second comes within the half second.
    testsupport::runXdotool(window, "mousemove --window %w " + std::to_string(kSiteCh1.x) + " " +
                                        std::to_string(kSiteCh1.y) + " click --repeat 2 --delay 150 1");
    ASSERT_TRUE(log->waitFor("STATE map: Moving")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE map: FadingOut")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemode story: Play")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE chapter ch1: Initial")) << log->text();
    quit();
    std::string mark;
    bool started = false;
    readSavedGame(mark, started);
    EXPECT_EQ(mark, "");
    EXPECT_TRUE(started);
}

// Escape on the chapter select goes back to the title and keeps the saved
// game.
TEST_F(StoryModeWindow, EscapeOnTheChapterSelectReturnsToTheTitleAndKeepsTheSavedGame)
{
    seedSavedGame();
    seedBothSitesStanding();
    start();
    openQuestion();
    ASSERT_TRUE(clickFor(kNewGame, "STATE gamemode story: ChapterSelect")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE map: Showing")) << log->text();
    testsupport::runXdotool(window, "key Escape");
    ASSERT_TRUE(log->waitFor("STATE gamemode story: Kill")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE app: Title", 2)) << log->text();
    EXPECT_EQ(log->count("STATE chapter ch1: Initial") + log->count("STATE chapter ch2: Initial"), 0);
    quit();
    std::string mark;
    bool started = true;
    readSavedGame(mark, started);
    EXPECT_EQ(mark, "saved");
    EXPECT_FALSE(started);
}

// The same from a saved hero game with both sites shown: the hero sun's
// "New game" opens the chapter select, whose "Main menu" button returns to
// the title and keeps the saved hero game.
TEST_F(StoryModeWindow, TheChapterSelectsMainMenuButtonReturnsToTheTitleAndKeepsTheSavedHeroGame)
{
    seedSavedGame("hero");
    seedBothSitesStanding("hero");
    withKey(kPlayerKey + "\\vornhelmuserdata:data", [](engine::PersistKey* data) {
        data->setInt("heromodeunlocked", 1);
        data->setInt("showtooltips", 0);
        data->seal();
    });
    start();
    ASSERT_TRUE(clickFor(kHeroSun, "STATE gamemode hero: CheckNewGame")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN " + std::string(kAskNewGame))) << log->text();
    ASSERT_TRUE(clickFor(kNewGame, "STATE gamemode hero: ChapterSelect")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE map: Showing")) << log->text();
    ASSERT_TRUE(clickFor(kReturnToMain, "STATE gamemode hero: Kill")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE app: Title", 2)) << log->text();
    EXPECT_EQ(log->count("STATE chapter hero1: Initial") + log->count("STATE chapter hero2: Initial"), 0);
    quit();
    std::string mark;
    bool started = true;
    readSavedGame(mark, started, "hero");
    EXPECT_EQ(mark, "saved");
    EXPECT_FALSE(started);
}

// Acceptance scenario: Esc opens the in-game menu in the sky with its music
// and "Resume" slides back to the land; the focus going to another window
// and the HUD's menu button open it too.
TEST_F(StoryModeWindow, EscAnotherWindowsFocusAndTheHudsMenuButtonOpenTheInGameMenu)
{
    seedPlayer();
    start();
    playStory();
    testsupport::runXdotool(window, "windowfocus --sync %w");
    testsupport::runXdotool(window, "key Escape");
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Pause")) << log->text();
    ASSERT_TRUE(log->waitFor(kInGameMenuShown)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E REGION sky", 2)) << "the title's, then the menu's\n" << log->text();
    EXPECT_TRUE(log->waitFor("E2E MUSIC menu")) << log->text();
    ASSERT_TRUE(clickFor(kResume, "E2E REGION land", 2)) << log->text();
    EXPECT_TRUE(log->waitFor("STATE gamemgr: Play", 2)) << log->text();
    EXPECT_EQ(log->count("E2E MUSIC menu"), 1);
    EXPECT_EQ(log->count("E2E MUSIC levelplay"), 2) << "the menu's music went with it\n" << log->text();

    // A second window takes the focus: the game pauses.
    testsupport::ChildProcess other("/usr/bin/xmessage", {"-title", "e2eother", "another window"}, {});
    ASSERT_TRUE(testsupport::runXdotool("", "search --sync --name e2eother windowfocus --sync"));
    ASSERT_TRUE(log->waitFor(kInGameMenuShown, 2)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E REGION sky", 3)) << log->text();
    EXPECT_TRUE(log->waitFor("E2E MUSIC menu", 2)) << log->text();
    // The game takes clicks once it has heard that the focus is back (the
    // window system may tell it some time after the window got it).
    const int active = log->count("E2E ACTIVE 1");
    testsupport::runXdotool(window, "windowfocus --sync %w");
    ASSERT_TRUE(log->waitFor("E2E ACTIVE 1", active + 1)) << log->text();
    ASSERT_TRUE(clickFor(kResume, "E2E REGION land", 3)) << log->text();
    EXPECT_TRUE(log->waitFor("STATE gamemgr: Play", 3)) << log->text();

    // The HUD's menu button opens it too.
    ASSERT_TRUE(clickFor(kHudMenuButton, kInGameMenuShown, 3)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E REGION sky", 4)) << log->text();
    ASSERT_TRUE(clickFor(kResume, "E2E REGION land", 4)) << log->text();
    EXPECT_TRUE(log->waitFor("STATE gamemgr: Play", 4)) << log->text();
    quit();
}

// Acceptance scenario, full screen (the window's own close ends any game at
// once): in play the close button over the picture asks whether to leave the
// game; the window's close then ends it with 0.
TEST_F(StoryModeWindow, InPlayTheCloseButtonAsksAndTheWindowsCloseEndsTheGame)
{
    seedPlayer(true);
    start();
    playStory();
    ASSERT_TRUE(clickFor(kCloseButton, "STATE gamemgr: QuitConfirm")) << log->text();
    ASSERT_TRUE(log->waitFor(kInGameQuitShown)) << log->text();
    EXPECT_EQ(program->process().wait(std::chrono::milliseconds(0)), testsupport::ChildProcess::kStillRunning);
    // The dialog is a pop-up: the close button under it takes no clicks
    // now, the window's close still ends the game.
    ASSERT_TRUE(program->requestClose());
    EXPECT_EQ(program->process().wait(std::chrono::milliseconds(30000)), 0) << log->text();
    program.reset();
}

// Pixels of the rectangle around the point that differ between two pictures.
int changedAround(const tools::PngImage& a, const tools::PngImage& b, Point at, int half)
{
    return testsupport::changedIn(a, b, at.x - half, at.y - half, 2 * half + 1, 2 * half + 1);
}

// The first level of the story: l1a fades in settled; one right click turns
// its known pot and closes the copper network, which pays and pops: the
// copper cells go and others fall into their place while the silver pair
// stays. Each held picture is the window's; the chapter's record names l1a.
TEST_F(StoryModeWindow, TheKnownPotOfTheFirstLevelClosesTheCopperNetworkWhichPops)
{
    seedPlayer();
    start();
    playStory();
    EXPECT_EQ(log->count("STATE chapter ch1: LevelPlay"), 1) << log->text();
    program->requestHold(0);
    const tools::PngImage before = program->takeHold(0);
    EXPECT_EQ(log->count("E2E BOARD QUIET 0"), 1) << "quiet since the fade\n" << log->text();

    click(kKnownPot, 3);
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 0", 2)) << "the network unlocks\n" << log->text();
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1", 2)) << "popped and refilled\n" << log->text();
    int score = 0;
    for (const std::string& line : log->lines())
        std::sscanf(line.c_str(), "E2E SCORE %d", &score);
    EXPECT_GT(score, 0) << log->text();
    program->requestHold(1);
    const tools::PngImage after = program->takeHold(1);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    for (const Point& pot : kCopperNetwork)
        EXPECT_GT(changedAround(before, after, pot, 16), 50) << "pot at " << pot.x << "," << pot.y;
    for (const Point& pot : kSilverPair)
        EXPECT_EQ(changedAround(before, after, pot, 16), 0) << "pot at " << pot.x << "," << pot.y;
    EXPECT_EQ(log->count("STATE level l1a: Play"), 1) << "the level goes on\n" << log->text();
    quit();
    readChapter([](engine::PersistKey* chapter) {
        EXPECT_EQ(chapter->getString("classname", ""), "ch1");
        EXPECT_EQ(chapter->getString("currentlevel", ""), "l1a");
    });
}

// A fresh player's story asks nothing. Chapter 1's
// journal unrolls between its rollers on the first intro page, which offers
// "Next" only; the second and last offers "Back" and "Close" in Next's place.
// Closing the book slides the camera down to the land, where l1a fades in
// under the HUD: score 0, one continue, the level's coin goal and the jackpot
// chest.
//
// Then the first part of winning a level: the copper network pays, then with the
// debug word Ctrl+N throws the level's goal in coins onto the coin scale on
// the pillar; the tray sinks under them, the level cools down with its
// bubble over the board, the coin meter counts the coins (a click hurries
// it) and the post-level panel's "Go on" starts l1b,
// which the chapter's record names, and whose endpoints appear as a pair.
// The score grew on the way. Between them the jackpots left are counted and
// the building plays the funded tier, whose piece is stored.
TEST_F(StoryModeWindow, AFreshStoryAsksNothingItsFirstLevelIsWonOnTheScaleAndTheNextStartResumesIt)
{
    seedPlayer();
    start({"-quorbelt"});
    EXPECT_EQ(log->count("E2E STAND-IN VornhelmGameMgrClass"), 0) << "the real game manager";
    EXPECT_EQ(log->count("E2E STAND-IN VornhelmChapterClass"), 0) << "the game's own chapters";
    ASSERT_TRUE(clickFor(kStory, "STATE gamemode story: Init")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemode story: Play")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE chapter ch1: Initial")) << log->text();

    // The book fades in and unrolls on the first page.
    ASSERT_TRUE(log->waitFor("E2E JOURNAL 1/2")) << log->text();
    {
        const std::vector<std::string> lines = log->lines();
        int at = 0;
        for (const char* state : {"FadingIn", "Opening", "Reading"}) {
            const int found = lineIndex(lines, std::string(kGameJournalState) + state, at);
            EXPECT_GE(found, at) << state << "\n" << log->text();
            at = found;
        }
    }
    EXPECT_EQ(lastLineStarting(*log, "E2E JOURNAL BUTTONS "), "downbutton") << log->text();
    program->requestHold(0);
    const tools::PngImage firstPage = program->takeHold(0);
    ASSERT_TRUE(clickFor(kJournalNext, "E2E JOURNAL 2/2")) << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E JOURNAL BUTTONS "), "upbutton okbutton") << log->text();
    program->requestHold(1);
    const tools::PngImage secondPage = program->takeHold(1);
    ASSERT_TRUE(clickFor(kJournalNext, "E2E JOURNAL CLOSED")) << log->text();

    // Closing it slides the camera to the land; the chapter's intro panel,
    // then l1a's fade.
    ASSERT_TRUE(log->waitFor("E2E REGION land")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1intro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1a: Play")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1")) << log->text();
    {
        const std::vector<std::string> lines = log->lines();
        const int closed = lineIndex(lines, "E2E JOURNAL CLOSED");
        EXPECT_GT(lineIndex(lines, "E2E REGION land", closed), closed) << log->text();
        const int intro = lineIndex(lines, "STATE level l1a: Intro");
        EXPECT_GT(intro, closed) << log->text();
        EXPECT_GT(lineIndex(lines, "STATE level l1a: Play", intro), intro) << log->text();
    }
    EXPECT_EQ(lastLineStarting(*log, "E2E HUD scoreboardtext: "), "0") << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E HUD continues: "), "1") << log->text();
    EXPECT_GT(std::atoi(lastLineStarting(*log, "E2E HUD goalText: ").c_str()), 0) << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E HUD CHEST "), "1") << log->text();
    program->requestHold(2);
    const tools::PngImage play = program->takeHold(2);
    ASSERT_FALSE(firstPage.empty());
    ASSERT_FALSE(secondPage.empty());
    ASSERT_FALSE(play.empty());
    // The first page's ink between the rollers, another page after "Next".
    EXPECT_GT(inkIn(firstPage, kViewX, kViewY, kViewWidth, kViewHeight), 1500);
    EXPECT_GT(testsupport::changedIn(firstPage, secondPage, kViewX, kViewY, kViewWidth, kViewHeight), 5000);
    // The goal's coin on the HUD's bar and the chest in the right margin.
    EXPECT_GT(goldIn(play, kGoalCoin.x - 16, kGoalCoin.y - 16, 32, 32),
              goldIn(firstPage, kGoalCoin.x - 16, kGoalCoin.y - 16, 32, 32) + 100);
    EXPECT_GT(goldIn(play, kChest.x - 30, kChest.y - 30, 60, 60),
              goldIn(firstPage, kChest.x - 30, kChest.y - 30, 60, 60) + 30);
    EXPECT_EQ(log->count("E2E SHOWN " + std::string(kAskNewGame)), 0) << "no question\n" << log->text();
    EXPECT_EQ(log->count("STATE gamemode story: ChapterSelect"), 0);
    EXPECT_EQ(log->count("E2E STAND-IN VornhelmHUDClass"), 0) << "the game's own HUD";
    const tools::PngImage& before = play;

    click(kKnownPot, 3);
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1", 2)) << "popped and refilled\n" << log->text();
    const int paid = lastScore(*log);
    EXPECT_GT(paid, 0) << log->text();
    // The network tapped the jackpot chest, whose first tooltip holds the
    // game until it has gone.
    ASSERT_TRUE(log->waitFor("Showing tooltip \"bonuschesttooltip\"")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play", 2)) << log->text();

    // The last coin: the Keeper cheers with his quote in its bubble (the
    // program holds on it).
    testsupport::runXdotool(window, "windowfocus --sync %w");
    program->send("holdon", "quote lastcoin");
    testsupport::runXdotool(window, "key ctrl+n");
    ASSERT_TRUE(log->waitFor("DISPATCHING MESSAGE \"levelcoolingdown\"")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE level l1a: CoolDown")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE midas: InEvent lastcoin")) << log->text();
    const tools::PngImage cheer = program->takeHold(3);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(cheer.empty());
    {
        const std::vector<std::string> lines = log->lines();
        const int event = lineIndex(lines, "STATE midas: InEvent lastcoin");
        std::string quote;
        for (int i = event; i >= 0 && i < static_cast<int>(lines.size()) && quote.empty(); ++i)
            if (lines[static_cast<size_t>(i)].rfind("E2E QUOTE ", 0) == 0)
                quote = lines[static_cast<size_t>(i)].substr(10);
        EXPECT_FALSE(quote.empty() || quote == "HIDDEN") << log->text();
    }
    EXPECT_GT(testsupport::changedIn(before, cheer, kQuoteX, kQuoteY, kQuoteWidth, kQuoteHeight), 1500)
        << "the quote's bubble over the Keeper";
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/levelcompletebubble.xml")) << log->text();
    program->requestHold(4);
    const tools::PngImage won = program->takeHold(4);
    ASSERT_FALSE(won.empty());
    EXPECT_GT(testsupport::changedIn(before, won, kTrayX, kTrayY, kTrayWidth, kTrayHeight), 200)
        << "coins on the tray, and the tray lower";
    EXPECT_GT(changedAround(before, won, kBubble, 30), 500) << "the bubble over the board";

    // The chest's jackpots left (ten, one tapped) are counted and the
    // level's jackpot bonus (three) fires; then the
    // coin meter counts the coins into its bar; one click on its "Go on"
    // (where the panel's button stands) hurries it and it closes once the
    // bar has stopped.
    ASSERT_TRUE(log->waitFor("STATE level l1a: JackpotCount")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/postleveljackpotcounter.xml")) << log->text();
    // A screen's texts come in the frames after it shows.
    EXPECT_TRUE(log->waitFor("E2E TEXT jackpotstring: 9")) << log->text();
    EXPECT_EQ(log->count("E2E TEXT jackpotstring: 9"), 1) << log->text();
    ASSERT_TRUE(log->waitFor("EVENT jackpot FIRES", 3)) << log->text();
    ASSERT_TRUE(log->waitFor("EVENT postjackpot FIRES")) << log->text();
    EXPECT_EQ(log->count("EVENT jackpot FIRES"), 3) << log->text();
    ASSERT_TRUE(log->waitFor("STATE level l1a: CountMoney")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/postlevelcoinmeter.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1a: Done")) << log->text();
    // The building plays the tier the coins funded, then the post-level panel shows.
    ASSERT_TRUE(log->waitFor("STATE chapter ch1: LevelBuilding")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE building: Rank State")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE building: Building Tier Done")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE chapter ch1: LevelPostBuilding")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/levelcomplete/levelcomplete.xml")) << log->text();
    // The new level starts without endpoints; they come in a pair.
    const int pairs = log->count("E2E ENDPOINTS 2");
    const int singles = log->count("E2E ENDPOINTS 1");
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1b: Play")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E ENDPOINTS 2", pairs + 1)) << log->text();
    EXPECT_EQ(log->count("E2E ENDPOINTS 1"), singles) << log->text();
    EXPECT_GE(lastScore(*log), paid) << log->text();
    struct {
        int score;
        std::string continues;
        std::string meter;
    } saved{settledScore(*log), lastLineStarting(*log, "E2E CONTINUES "), lastLineStarting(*log, "E2E METER ")};
    ASSERT_FALSE(saved.continues.empty());
    ASSERT_FALSE(saved.meter.empty());
    quit();
    readChapter([](engine::PersistKey* chapter) { EXPECT_EQ(chapter->getString("currentlevel", ""), "l1b"); });
    const std::map<std::string, std::string> pieces = readBuildingPieces();
    EXPECT_EQ(pieces.count("l1a_copper"), 1u) << "the funded rank's piece is stored";

    // Acceptance scenario, save and resume: the next start asks about the
    // saved game in chapter 1; "Continue" plays l1b with the score,
    // continues, stars and building pieces of the first run.
    std::filesystem::rename(out.file(kLogName), out.file("home/first.log"));
    start({"-quorbelt"});
    openQuestion();
    EXPECT_TRUE(log->waitFor("E2E TEXT chapternametext: Chapter 1")) << log->text();
    EXPECT_EQ(log->count("E2E TEXT chapternametext: Chapter 1"), 1) << log->text();
    ASSERT_TRUE(clickFor(kContinue, "STATE chapter ch1: LoadingChapterData")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1intro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1b: Play")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1")) << log->text();
    EXPECT_EQ(log->count("STATE level l1a: Init"), 0) << log->text();
    // The statues' coins of the level's start land after the board has settled.
    log->waitFor("E2E SCORE " + std::to_string(saved.score));
    EXPECT_EQ(lastScore(*log), saved.score) << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E CONTINUES "), saved.continues) << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E METER "), saved.meter) << log->text();
    quit();
    EXPECT_EQ(readBuildingPieces(), pieces);
    readChapter([](engine::PersistKey* chapter) { EXPECT_EQ(chapter->getString("currentlevel", ""), "l1b"); });

    // Again, "New game" (the story has not reached a second key point)
    // starts chapter 1 from its first level at 0.
    std::filesystem::rename(out.file(kLogName), out.file("home/second.log"));
    start({"-quorbelt"});
    openQuestion();
    ASSERT_TRUE(clickFor(kNewGame, "STATE chapter ch1: LoadingChapterData")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E JOURNAL 1/2")) << log->text();
    readJournal();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1intro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1a: Play")) << log->text();
    EXPECT_EQ(lastScore(*log), 0) << log->text();
    EXPECT_EQ(log->count("STATE level l1b: Init"), 0) << log->text();
    quit();
    readChapter([](engine::PersistKey* chapter) { EXPECT_EQ(chapter->getString("currentlevel", ""), "l1a"); });
}

// The game draws only what changed in each frame. With VH_REDRAW=check it
// says so once in its log, also draws every frame whole over the last picture
// and logs REDRAW MISMATCH where the two differ: in the name entry over the
// title while a name is typed and rubbed out under the blinking caret, on the
// title, in l1a while a network pops and refills, under the in-game menu and
// back, and on the title in full screen, no frame may differ.
TEST_F(StoryModeWindow, EveryFrameDrawnWhereItChangedEqualsAWholeRedraw)
{
    // The check was on in the run, from its start: not merely silent.
    auto checkedOnce = [this] {
        int lines = 0;
        for (const std::string& line : log->lines())
            lines += line.rfind("REDRAW CHECK ON", 0) == 0;
        return lines;
    };
    withKey("Glimmerock\\Game", [](engine::PersistKey* key) { key->setInt("FullScreen", 0); });
    start({}, {"VH_REDRAW=check"}, "E2E SHOWN config/screens/users/entry.xml");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    testsupport::runXdotool(window, "windowfocus --sync %w");
    testsupport::runXdotool(window, "type Ann");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    testsupport::runXdotool(window, "key BackSpace");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(log->text().find("REDRAW MISMATCH"), std::string::npos) << log->text();
    EXPECT_EQ(checkedOnce(), 1) << log->text();
    quit();
    std::filesystem::rename(out.file(kLogName), out.file("home/entry.log"));

    seedPlayer();
    start({"-quorbelt"}, {"VH_REDRAW=check"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    playStory();
    click(kKnownPot, 3);
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1", 2)) << "popped and refilled\n" << log->text();
    // The network's coins open the chest, whose tooltip pauses the game and
    // takes the keys while it shows: Escape opens the menu once it is gone.
    ASSERT_TRUE(log->waitFor("Showing tooltip \"bonuschesttooltip\"")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play", 2)) << log->text();
    testsupport::runXdotool(window, "windowfocus --sync %w");
    testsupport::runXdotool(window, "key Escape");
    ASSERT_TRUE(log->waitFor(kInGameMenuShown)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E REGION sky", 2)) << log->text();
    ASSERT_TRUE(clickFor(kResume, "E2E REGION land", 2)) << log->text();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(log->text().find("REDRAW MISMATCH"), std::string::npos) << log->text();
    EXPECT_EQ(checkedOnce(), 1) << log->text();
    quit();

    std::filesystem::rename(out.file(kLogName), out.file("home/windowed.log"));
    seedPlayer(true);
    start({}, {"VH_REDRAW=check"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(log->text().find("REDRAW MISMATCH"), std::string::npos) << log->text();
    EXPECT_EQ(checkedOnce(), 1) << log->text();
    quit();
}

// With the debug word, Ctrl+Shift+N ends each chapter: chapter 1's outro,
// its hero-mode notice and journal, then chapter 2's intro, outro and
// journal; the story ends on the title with the book open and, once the
// book is closed, the hero sun unsealed. Acceptance scenario, its first half:
// after a first network in l1a, chapter 1's journal shows its outro page,
// then its statistics page counts row by row with ticks and wins its medal
// for the network's four coins; while it counts the book's forward button
// ("Close" on the last page, "Next" on chapter 2's first statistics page)
// only hurries the count, and the book goes on once the count is done.
TEST_F(StoryModeWindow, TheDebugKeyEndsBothChaptersOnTheTitleWithTheBookAndHeroMode)
{
    seedPlayer();
    seedScoreTables();
    start({"-quorbelt"});
    program->requestHold(0);
    const tools::PngImage sealed = program->takeHold(0);
    playStory();
    // A first network: its coins go into the chapter's statistics.
    click(kKnownPot, 3);
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1", 2)) << "popped and refilled\n" << log->text();
    ASSERT_TRUE(log->waitFor("Showing tooltip \"bonuschesttooltip\"")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play", 2)) << log->text();
    testsupport::runXdotool(window, "windowfocus --sync %w");
    testsupport::runXdotool(window, "key ctrl+shift+n");
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1outro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "E2E SHOWN config/screens/heromodeunlocked.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE gamemgr: ChapterOutro")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E JOURNAL 3/4")) << "after chapter 1's intro pages\n" << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E JOURNAL BUTTONS "), "upbutton downbutton") << log->text();

    // The statistics page at rest, nothing counted yet (hold 1); all its
    // rows counted, the medal won (hold 2), where "Close" only hurries it.
    program->send("holdon", "stats Delay");
    click(kJournalNext);
    const tools::PngImage uncounted = program->takeHold(1);
    ASSERT_TRUE(log->waitFor("E2E JOURNAL 4/4")) << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E JOURNAL BUTTONS "), "upbutton okbutton") << log->text();
    program->send("holdon", "stats PostAllStatsDelay");
    program->release(1);
    ASSERT_TRUE(program->waitFor("ready2")) << log->text();
    const HeldWindowProgram::Held counted = program->capture(2);
    HeldWindowProgram::expectShowsBack(counted, 2);
    click(kJournalNext);
    ASSERT_TRUE(log->waitFor("E2E STATS chapter SPEED 10")) << log->text();
    program->release(2);
    ASSERT_TRUE(log->waitFor("E2E STATS chapter Done 3")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E JOURNAL CLOSED", 2)) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Map")) << log->text();
    {
        const std::vector<std::string> lines = log->lines();
        // Row by row, each with its wooden knock (a tick per step of a
        // count; a row of 0 knocks once as it starts); the medal on the
        // coins' row.
        int at = lineIndex(lines, "E2E STATS chapter Delay 0");
        ASSERT_GE(at, 0) << log->text();
        for (int row = 0; row < 3; ++row) {
            // (A row of 0 counts for one step, which a frame may pass over.)
            const int begun = lineIndex(lines, "E2E STATS chapter PreStatDelay " + std::to_string(row), at);
            const int counted = lineIndex(lines, "E2E STATS chapter PostStatDelay " + std::to_string(row), begun);
            ASSERT_GT(begun, at) << row << "\n" << log->text();
            ASSERT_GT(counted, begun) << row << "\n" << log->text();
            const int tick = lineIndex(lines, "E2E SOUND statstick", begun);
            EXPECT_TRUE(tick > begun && tick < counted) << "a tick in row " << row << "\n" << log->text();
            if (row == 0) {
                const int medal = lineIndex(lines, "E2E STATS chapter MEDAL coinsmedal", begun);
                EXPECT_TRUE(medal > begun && medal < lineIndex(lines, "E2E STATS chapter Done 3")) << log->text();
                const int chime = lineIndex(lines, "E2E SOUND medal", begun);
                EXPECT_TRUE(chime > begun && chime <= counted) << "won as the coins reach four\n" << log->text();
            }
            at = counted;
        }
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "E2E STATS chapter MEDAL coinsmedal"), 1) << log->text();
        // The click on "Close" came while the count ran: the book closed
        // only once it was done.
        const int hurried = lineIndex(lines, "E2E STATS chapter SPEED 10");
        const int done = lineIndex(lines, "E2E STATS chapter Done 3");
        const int closed = lineIndex(lines, "E2E JOURNAL CLOSED", lineIndex(lines, "E2E JOURNAL 4/4"));
        EXPECT_GT(hurried, at) << log->text();
        EXPECT_GT(done, hurried) << log->text();
        EXPECT_GT(closed, done) << log->text();
    }
    EXPECT_GE(std::atoi(lastLineStarting(*log, "E2E STATS chapter coins: ").c_str()), 4) << log->text();
    EXPECT_GT(std::atoi(lastLineStarting(*log, "E2E STATS chapter longestpath: ").c_str()), 0) << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E STATS chapter time: "), "0:00") << "no level finished\n" << log->text();
    ASSERT_FALSE(uncounted.empty());
    ASSERT_FALSE(counted.back.empty());
    EXPECT_GT(goldIn(counted.back, kMedalX, kMedalY, kMedalSize, kMedalSize),
              goldIn(uncounted, kMedalX, kMedalY, kMedalSize, kMedalSize) + 100)
        << "the medal beside the coins";
    // Closing the book fades the world map in; chapter 1's ruin turns into
    // its building (hold 3 as the reveal begins, hold 4 once it is done),
    // chapter 2's ruin stays; the Keeper walks to chapter 2's site and the
    // map waits for "ok".
    program->send("holdon", "map RevealBuilding");
    const tools::PngImage ruin = program->takeHold(3);
    program->send("holdon", "map PreMoveDelay");
    const tools::PngImage built = program->takeHold(4);
    ASSERT_TRUE(log->waitFor("STATE map: PostMoveDelay")) << log->text();
    {
        const std::vector<std::string> lines = log->lines();
        // The map fades in as the book closes.
        int at = lineIndex(lines, std::string(kGameJournalState) + "Closing", lineIndex(lines, "E2E JOURNAL 4/4"));
        ASSERT_GE(at, 0) << log->text();
        for (const char* state : {"FadingIn", "Showing", "RevealBuilding", "PreMoveDelay", "Moving", "PostMoveDelay"}) {
            const int found = lineIndex(lines, std::string("STATE map: ") + state, at);
            EXPECT_GT(found, at) << state << "\n" << log->text();
            at = found;
        }
    }
    ASSERT_FALSE(ruin.empty());
    ASSERT_FALSE(built.empty());
    EXPECT_GT(changedAround(ruin, built, kSiteCh1Building, 24), 400) << "chapter 1's building";
    EXPECT_EQ(changedAround(ruin, built, kSiteCh2Building, 24), 0) << "chapter 2's ruin";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(log->count("STATE map: FadingOut"), 0) << "waits for ok\n" << log->text();
    ASSERT_TRUE(clickFor(kMapOk, "STATE map: FadingOut")) << log->text();

    ASSERT_TRUE(log->waitFor("STATE chapter ch2: Initial")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch2intro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l2a: Play")) << log->text();
    testsupport::runXdotool(window, "key ctrl+shift+n");
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch2outro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE gamemgr: ChapterOutro", 2)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E JOURNAL 5/7")) << "after chapter 1's pages\n" << log->text();
    // Chapter 2's statistics page counts (hold 5): "Next" waits for it.
    program->send("holdon", "stats PreStatDelay");
    ASSERT_TRUE(clickFor(kJournalNext, "E2E JOURNAL 6/7")) << log->text();
    ASSERT_TRUE(program->waitFor("ready5")) << log->text();
    program->capture(5);
    click(kJournalNext);
    ASSERT_TRUE(log->waitFor("E2E STATS chapter SPEED 10", 2)) << log->text();
    program->release(5);
    ASSERT_TRUE(log->waitFor("E2E JOURNAL 7/7")) << log->text();
    {
        const std::vector<std::string> lines = log->lines();
        int hurried = lineIndex(lines, "E2E STATS chapter SPEED 10");
        hurried = lineIndex(lines, "E2E STATS chapter SPEED 10", hurried + 1);
        const int done = lineIndex(lines, "E2E STATS chapter Done 3", hurried);
        EXPECT_GT(done, hurried) << log->text();
        EXPECT_GT(lineIndex(lines, "E2E JOURNAL 7/7"), done) << log->text();
    }
    readJournal();

    ASSERT_TRUE(log->waitFor("STATE app: Title", 2)) << log->text();
    ASSERT_TRUE(log->waitFor(kBookShown)) << log->text();
    EXPECT_EQ(log->count("STATE gamemgr: GameOver"), 0);
    EXPECT_EQ(log->count("E2E SHOWN config/screens/heromodeunlocked.xml"), 1) << "chapter 2 unlocks nothing";
    testsupport::runXdotool(window, "key Escape");
    ASSERT_TRUE(log->waitFor(kMainMenuShown, 2)) << "the book closed\n" << log->text();
    program->requestHold(6);
    const tools::PngImage unsealed = program->takeHold(6);
    EXPECT_GT(changedAround(sealed, unsealed, kHeroSun, 30), 200) << "the hero sun";
    // The book holds the timed table too.
    EXPECT_TRUE(log->waitFor("E2E TEXT name1: Pip")) << "the timed table's entry\n" << log->text();
    const int finalScore = lastScore(*log);
    quit();
    EXPECT_FALSE(savedGameStarted()) << "a finished story leaves no saved game";
    // The story's score entered the untimed table, rounded up to the tens.
    const std::vector<std::pair<std::string, int>> untimed = readScoreTable("e2euntimed");
    const auto entry = std::find(untimed.begin(), untimed.end(),
                                 std::make_pair(std::string("Ann"), (finalScore + 9) / 10 * 10));
    EXPECT_NE(entry, untimed.end()) << "score " << finalScore;
    const std::vector<std::pair<std::string, int>> timed = readScoreTable("e2etimed");
    EXPECT_EQ(timed, (std::vector<std::pair<std::string, int>>{{"Pip", 10}})) << "a story is untimed";
}

// Acceptance scenario: a click frenzy in l1a. Three debug stars (Ctrl+T)
// make the meter ready; its gem, then a cell click start the frenzy, which
// pays the click and leaves the cell unturned (the known pot's turn would
// close the copper network). The stars drain one by one, the frenzy ends
// and play resumes. Ten stars fill the row and overflow: the meter shows
// "2x", and a star past the row pays its event twice.
TEST_F(StoryModeWindow, AClickFrenzyDrainsItsStarsAndAFullRowDoublesTheScore)
{
    seedPlayer();
    start({"-quorbelt"});
    playStory();
    ASSERT_TRUE(log->waitFor("E2E METER NotReady 0")) << log->text();
    testsupport::runXdotool(window, "windowfocus --sync %w");
    for (int i = 0; i < 3; ++i)
        testsupport::runXdotool(window, "key ctrl+t");
    ASSERT_TRUE(log->waitFor("E2E METER Ready 3")) << log->text();
    // The meter's first tooltip holds the game until it has gone.
    ASSERT_TRUE(log->waitFor("Showing tooltip \"clickfrenzymetertooltip\"")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play", 2)) << log->text();

    ASSERT_TRUE(clickFor(kFrenzyButton, "E2E METER Intro 3")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE level l1a: ClickFrenzy")) << log->text();
    // The frenzy's tooltip holds the game until it has gone.
    ASSERT_TRUE(log->waitFor("Showing tooltip \"clickfrenzytooltip\"")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play", 3)) << log->text();
    const int before = lastScore(*log);
    click(kKnownPot, 3);
    ASSERT_TRUE(log->waitFor("E2E METER Active 3")) << "the first frenzy click\n" << log->text();
    ASSERT_TRUE(log->waitFor("E2E METER NotReady 0")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE level l1a: Play", 2)) << "play resumes\n" << log->text();
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1", 2)) << log->text();
    {
        const std::vector<std::string> lines = log->lines();
        int at = lineIndex(lines, "E2E METER Active 3");
        for (const char* next : {"E2E METER Active 2", "E2E METER Active 1", "E2E METER Active 0"}) {
            const int found = lineIndex(lines, next, at);
            EXPECT_GT(found, at) << next << "\n" << log->text();
            at = found;
        }
        // The frenzy ends an interval after the last drain; play resumes after its cool-down.
        EXPECT_GT(lineIndex(lines, "E2E METER NotReady 0", at), at) << log->text();
        const int cooldown = lineIndex(lines, "STATE level l1a: ClickFrenzyCooldown", at);
        EXPECT_GT(cooldown, at) << log->text();
        EXPECT_GT(lineIndex(lines, "STATE level l1a: Play", cooldown), cooldown) << log->text();
    }
    EXPECT_EQ(lastScore(*log), before + kFrenzyClickPoints) << log->text();
    EXPECT_EQ(log->count("E2E ENDPOINTS 4"), 1) << "the copper network stays open\n" << log->text();

    // Ten stars: five fill the row, five overflow; the row doubles scores.
    const int doubled = log->count("E2E SCOREMULT 2x");
    for (int i = 0; i < 10; ++i)
        testsupport::runXdotool(window, "key ctrl+t");
    ASSERT_TRUE(log->waitFor("E2E SCOREMULT 2x", doubled + 1)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E METER Ready 5")) << log->text();
    // The row counts as full once no star is in flight: the overflow stars have paid.
    const int settled = lastScore(*log);
    testsupport::runXdotool(window, "key ctrl+t");
    ASSERT_TRUE(log->waitFor("E2E SCORE " + std::to_string(settled + 2 * kOverflowStarPoints))) << log->text();
    quit();
}

// Acceptance scenario: a hero game lost to the clock. The first level pays
// its copper network, then the debug word's Ctrl+A speeds time up until the
// sun timer runs out: the level fails with its sound, its board fades and
// the continue dialog asks. "Try again" spends the one continue and plays the
// level again from the score it started with; lost again, the game is over,
// "Sign the book" writes the score into the timed table rounded up to a
// multiple of ten, and the title opens its book on it.
TEST_F(StoryModeWindow, AHeroGameLostToTheClockContinuesOnceThenEndsInTheBook)
{
    seedPlayer();
    // The timed table holds one entry of 10: every score of this game reaches the book.
    withKey("Glimmerock\\Game\\vornhelmapp:__rootapprestore", [](engine::PersistKey* app) {
        app->setString("classname", "std");
        app->setString("timedhighscoresrestore", "highscorescreen:e2etimed");
        app->seal();
    });
    withKey("Glimmerock\\Game\\highscorescreen:e2etimed", [](engine::PersistKey* table) {
        table->setString("classname", "timed");
        table->setInt("count", 12);
        table->setInt("new", 0);
        table->setInt("score:0", 10);
        table->setString("user:0", "Pip");
        table->seal();
    });
    withKey(kPlayerKey + "\\vornhelmuserdata:data", [](engine::PersistKey* data) {
        data->setInt("heromodeunlocked", 1);
        data->setInt("showtooltips", 1);
        data->seal();
    });
    start({"-quorbelt"});
    ASSERT_TRUE(clickFor(kHeroSun, "STATE chapter hero1: LoadingChapterData")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1intro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1a: Play")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E CONTINUES 1")) << log->text();
    EXPECT_EQ(log->count("E2E SOUND levelfail"), 0);
    EXPECT_EQ(lastLineStarting(*log, "E2E HUD TIMER "), "1") << "the sun timer\n" << log->text();
    EXPECT_EQ(lastLineStarting(*log, "E2E HUD CHEST "), "0") << "no chest\n" << log->text();

    // The copper network pays; then time runs out a hundred times faster.
    click(kKnownPot, 3);
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1", 2)) << "popped and refilled\n" << log->text();
    const int paid = settledScore(*log);
    ASSERT_GT(paid, 0) << log->text();
    testsupport::runXdotool(window, "windowfocus --sync %w");
    for (int i = 0; i < 4; ++i)
        testsupport::runXdotool(window, "key ctrl+a");
    ASSERT_TRUE(log->waitFor("STATE level l1a: CoolDown")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SOUND levelfail")) << log->text();
    EXPECT_EQ(log->count("E2E SHOWN config/screens/levelcompletebubble.xml"), 0) << log->text();
    ASSERT_TRUE(log->waitFor("STATE level l1a: SelfDestruct")) << "the board fades\n" << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/askcontinue.xml")) << log->text();
    EXPECT_EQ(lastScore(*log), paid);

    // "Try again", at normal speed: one continue less, the level again from 0.
    testsupport::runXdotool(window, "key ctrl+shift+s");
    ASSERT_TRUE(clickFor(kTryAgain, "E2E CONTINUES 0")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE level l1a: Play", 2)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SCORE 0")) << "the level's start score\n" << log->text();
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1", 3)) << log->text();
    click(kKnownPot, 3);
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1", 4)) << "popped and refilled\n" << log->text();
    // A click frenzy's click pays 25: a score off the tens.
    testsupport::runXdotool(window, "windowfocus --sync %w");
    for (int i = 0; i < 3; ++i)
        testsupport::runXdotool(window, "key ctrl+t");
    ASSERT_TRUE(log->waitFor("Showing tooltip \"clickfrenzymetertooltip\"")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E METER Ready 3")) << log->text();
    const int plays = log->count("STATE gamemgr: Play");
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play", plays + 1)) << log->text();
    ASSERT_TRUE(clickFor(kFrenzyButton, "Showing tooltip \"clickfrenzytooltip\"")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play", plays + 2)) << log->text();
    const int beforeFrenzy = lastScore(*log);
    click(kKnownPot);
    ASSERT_TRUE(log->waitFor("E2E METER NotReady 0", 2)) << log->text();
    ASSERT_TRUE(log->waitFor("STATE level l1a: Play", 3)) << log->text();
    const int scored = lastScore(*log);
    ASSERT_EQ(scored, beforeFrenzy + kFrenzyClickPoints) << log->text();
    ASSERT_GT(scored, 0) << log->text();

    // Lost again with no continue left: the game is over.
    testsupport::runXdotool(window, "windowfocus --sync %w");
    for (int i = 0; i < 4; ++i)
        testsupport::runXdotool(window, "key ctrl+a");
    ASSERT_TRUE(log->waitFor("STATE level l1a: CoolDown", 2)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SOUND levelfail", 2)) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: GameOver")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/menus/gameover.xml")) << log->text();
    EXPECT_EQ(log->count("E2E SHOWN config/screens/askcontinue.xml"), 1) << log->text();
    ASSERT_TRUE(clickFor(kSignTheBook, "STATE app: Title", 2)) << log->text();
    ASSERT_TRUE(log->waitFor(kBookShown)) << log->text();
    const int rounded = (scored + 9) / 10 * 10;
    EXPECT_NE(scored, rounded) << "a score off the tens";
    EXPECT_TRUE(log->waitFor("E2E TEXT score1: " + std::to_string(rounded)))
        << "the score " << scored << " rounded up\n" << log->text();
    EXPECT_TRUE(log->waitFor("E2E TEXT name1: Ann")) << log->text();
    quit();
}

// A hero level won with time left: after its cool-down the time left is
// counted into the score on its own panel, before the coins are counted.
TEST_F(StoryModeWindow, AWonHeroLevelCountsItsTimeLeftIntoTheScore)
{
    seedPlayer();
    withKey(kPlayerKey + "\\vornhelmuserdata:data", [](engine::PersistKey* data) {
        data->setInt("heromodeunlocked", 1);
        data->setInt("showtooltips", 0);
        data->seal();
    });
    start({"-quorbelt"});
    ASSERT_TRUE(clickFor(kHeroSun, "STATE chapter hero1: LoadingChapterData")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1intro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1a: Play")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E BOARD QUIET 1")) << log->text();
    testsupport::runXdotool(window, "windowfocus --sync %w");
    testsupport::runXdotool(window, "key ctrl+n");
    ASSERT_TRUE(log->waitFor("STATE level l1a: TimeCount")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/postleveltimecounter.xml")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE level l1a: CountMoney")) << log->text();
    const std::vector<std::string> lines = log->lines();
    const int counting = lineIndex(lines, "STATE level l1a: TimeCount");
    const int counted = lineIndex(lines, "STATE level l1a: CountMoney", counting);
    int before = 0, after = 0;
    for (int i = 0; i < counted; ++i)
        std::sscanf(lines[static_cast<size_t>(i)].c_str(), "E2E SCORE %d", i < counting ? &before : &after);
    EXPECT_GT(after, before) << "the time left pays\n" << log->text();
    quit();
}

// The Keeper dozes off after five seconds in play without a click and wakes
// at the next one.
// Left alone, the first level's board gets no network: after 45 s of
// settled play the level moves its endpoints, and play goes on.
TEST_F(StoryModeWindow, WithoutInputTheCharacterFallsAsleepAndTheBoardsEndpointsMoveAClickWakesHim)
{
    seedPlayer();
    start();
    playStory();
    ASSERT_TRUE(log->waitFor("STATE midas: InState sleep")) << log->text();
    const int awake = log->count("STATE midas: InState normalidle");
    EXPECT_GE(awake, 1) << "idle in play before\n" << log->text();
    click(kQuietLand);
    ASSERT_TRUE(log->waitFor("STATE midas: InState normalidle", awake + 1)) << log->text();
    EXPECT_EQ(log->count("STATE midas: InState sleep"), 1) << log->text();
    // l1a wants four endpoints. Game time runs behind the wall clock on a
    // busy machine: two waits.
    const std::string moved = "LEVEL MOVES 4 ENDPOINTS AFTER 45 S WITHOUT A NETWORK (no timer)";
    ASSERT_TRUE(log->waitFor(moved) || log->waitFor(moved)) << log->text();
    EXPECT_EQ(log->count("STATE level l1a: Play"), 1) << "the level went on\n" << log->text();
    EXPECT_EQ(log->text().find("COULD NOT GO ON"), std::string::npos) << log->text();
    quit();
}

} // namespace
