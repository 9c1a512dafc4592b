// End to end in a real window: the player Ann starts the story from the
// title of the game (glimmerock_e2e: the real game manager on the stand-in
// chapter, HUD, statistics screen and maps it logs). On a fresh player the
// mode asks nothing and plays; with a saved game the question shows the saved
// chapter, "Continue" plays the saved game, "New game" plays a new one in its
// place and "Back" returns to the title with the saved game kept. In play,
// Esc and another window's focus open the in-game menu in the sky and
// "Resume" goes back to the land; a close request asks, a second one ends
// the game. The stand-in chapter plays until the test tells it to add points,
// win or lose: a lost chapter's score goes into the book when signed, and two
// won chapters end the story on the title with the book open. Clicks land at
// the layouts' positions once the harness logs the layout shown at rest
// ("E2E SHOWN <file>").
// Needs the X server of the test run (DISPLAY) and holds the display lock of
// the window tests.
#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "platform/Geometry.h"
#include "source/data/PersistKeyName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;
using KeyRef = RefPtr<engine::PersistKey>;

const char* const kLogName = "home/glimmerock_e2e.log";
// The player's key: its name in the store's encoded form.
const std::string kPlayerKey = "Glimmerock\\Game\\users\\" + PersistKeyName::encode("Ann");

// Middles of the title's "Story" button and of the question's buttons
// (config/screens/menus/mainmenu.xml, asknewgame.xml).
struct Point {
    int x;
    int y;
};
constexpr Point kStory{400, 252};
constexpr Point kContinue{310, 330};
constexpr Point kNewGame{490, 330};
constexpr Point kBack{400, 376};
const char* const kAskNewGame = "config/screens/menus/asknewgame.xml";
// The in-game menu's "Resume" (config/screens/menus/ingamemenu.xml) and the
// game over's "Sign the book" (gameover.xml).
constexpr Point kResume{400, 250};
constexpr Point kSignTheBook{400, 310};
// The close button over the picture in full screen (windowoverlay.xml).
constexpr Point kCloseButton{774, 26};
const char* const kInGameMenuShown = "E2E SHOWN config/screens/menus/ingamemenu.xml";
const char* const kInGameQuitShown = "E2E SHOWN config/screens/menus/ingamequit.xml";
const char* const kGameOverShown = "E2E SHOWN config/screens/menus/gameover.xml";
const char* const kBookShown = "E2E SHOWN config/screens/menus/journal.xml";
// The line of the saved chapter's name on the question.
constexpr int kChapterX = 250, kChapterY = 272, kChapterWidth = 300, kChapterHeight = 24;

class StoryModeWindow : public testsupport::WindowTest {
protected:
    // Works on a key of the program's store (out/home) as the game reads it
    // at its next start.
    void withKey(const std::string& path, const std::function<void(engine::PersistKey*)>& action)
    {
        std::filesystem::create_directories(out.file("home"));
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER,
                                                 out.file("home/store-user.sqlite"));
        {
            KeyRef key(dxdriver::openRegistryRootKey(dxdriver::RegistryStore::ROOT_USER, path));
            ASSERT_TRUE(key);
            action(key.get());
        }
        dxdriver::RegistryStore::closeAll();
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
    }
    // Windowed (unless asked for full screen), with Ann as the current player.
    void seedPlayer(bool fullScreen = false)
    {
        withKey("Glimmerock\\Game",
                [&](engine::PersistKey* key) { key->setInt("FullScreen", fullScreen ? 1 : 0); });
        withKey("Glimmerock\\Game\\users", [](engine::PersistKey* key) { key->setString("activeUser", "Ann"); });
        withKey(kPlayerKey, [](engine::PersistKey* key) { key->setInt("showtooltips", 1); });
    }
    // Ann's story reached the quarry: the mode can continue its saved game,
    // which carries a mark of its own.
    void seedSavedGame()
    {
        seedPlayer();
        withKey(kPlayerKey + "\\gamemode:storymode", [](engine::PersistKey* mode) {
            mode->setString("classname", "story");
            mode->setString("gamemgrpersist", "vornhelmgamemgr:currentgame");
            mode->setString("currchapdesc", "The Quarry");
            mode->setString("lastchapterplayed", "ch2");
            mode->setInt("continuing", 1);
            mode->seal();
            KeyRef game(dxdriver::openRegistryChildKey(mode, "vornhelmgamemgr:currentgame"));
            ASSERT_TRUE(game);
            game->setString("classname", "storygame");
            game->setString("mark", "saved");
            game->seal();
        });
    }
    // The saved game's mark ("" when the saved game is gone or new) and
    // whether a game was started on it (its progress record names a chapter).
    void readSavedGame(std::string& mark, bool& started)
    {
        withKey(kPlayerKey + "\\gamemode:storymode\\vornhelmgamemgr:currentgame",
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

    void start()
    {
        program.emplace(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, out, std::vector<std::string>{},
                        std::vector<std::string>{"-log"});
        log.emplace(out.file(kLogName));
        ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/menus/mainmenu.xml")) << log->text();
        window = program->window();
        ASSERT_FALSE(window.empty());
    }
    // Clicks the point of the picture, also through a full screen's letterbox.
    void click(Point at)
    {
        int width = 0, height = 0;
        const std::string size = testsupport::firstLineOf("xdotool getwindowgeometry " + window + " | grep Geometry");
        if (std::sscanf(size.c_str(), " Geometry: %dx%d", &width, &height) == 2 && (width != 800 || height != 600)) {
            const plat::Point inWindow =
                plat::Viewport::letterbox(width, height, 800, 600).toWindow(plat::Point{at.x, at.y});
            at = {inWindow.x, inWindow.y};
        }
        testsupport::runXdotool(window, "mousemove --window %w " + std::to_string(at.x) + " " +
                                            std::to_string(at.y) + " click 1");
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
    // A fresh player's story in play on the land (the stand-in chapter's
    // first frames).
    void playStory()
    {
        ASSERT_TRUE(clickFor(kStory, "STATE gamemgr: Play")) << log->text();
        ASSERT_TRUE(log->waitFor("E2E REGION land")) << log->text();
    }
    // Tells the stand-in chapter, one command a line; true once it ran the last.
    bool tellChapter(const std::vector<std::string>& commands)
    {
        std::string text;
        for (const std::string& command : commands)
            text += command + "\n";
        program->send("chapter", text);
        return log->waitFor("E2E CHAPTER " + commands.back());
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

TEST_F(StoryModeWindow, AFreshPlayersStoryAsksNothingAndPlays)
{
    seedPlayer();
    start();
    EXPECT_EQ(log->count("E2E STAND-IN VornhelmGameMgrClass"), 0) << "the real game manager";
    EXPECT_EQ(log->count("E2E STAND-IN VornhelmChapterClass"), 1);
    ASSERT_TRUE(clickFor(kStory, "STATE gamemode story: Init")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemode story: Play")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play")) << log->text();
    EXPECT_EQ(log->count("STATE gamemode story: ChapterSelect"), 0);
    quit();
    EXPECT_TRUE(savedGameStarted());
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

// Acceptance scenario: Esc opens the in-game menu in the sky with its music
// and "Resume" slides back to the land; the focus going to another window
// opens it too.
TEST_F(StoryModeWindow, EscAndAnotherWindowsFocusOpenTheInGameMenu)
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
    EXPECT_EQ(log->count("E2E MUSIC title"), 2) << "the menu's music went with it\n" << log->text();

    // A second window takes the focus: the game pauses.
    testsupport::ChildProcess other("/usr/bin/xmessage", {"-title", "e2eother", "another window"}, {});
    ASSERT_TRUE(testsupport::runXdotool("", "search --sync --name e2eother windowfocus --sync"));
    ASSERT_TRUE(log->waitFor(kInGameMenuShown, 2)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E REGION sky", 3)) << log->text();
    EXPECT_TRUE(log->waitFor("E2E MUSIC menu", 2)) << log->text();
    testsupport::runXdotool(window, "windowfocus --sync %w");
    ASSERT_TRUE(clickFor(kResume, "E2E REGION land", 3)) << log->text();
    EXPECT_TRUE(log->waitFor("STATE gamemgr: Play", 3)) << log->text();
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

// A chapter lost with 25,004 points: the game over asks to sign the book,
// which then lists the score rounded up to 25,010; the saved game is kept.
TEST_F(StoryModeWindow, ALostChaptersScoreGoesIntoTheBookWhenSigned)
{
    seedPlayer();
    start();
    playStory();
    ASSERT_TRUE(tellChapter({"points 25004", "fail"})) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: GameOver")) << log->text();
    ASSERT_TRUE(log->waitFor(kGameOverShown)) << log->text();
    ASSERT_TRUE(clickFor(kSignTheBook, "STATE app: Title", 2)) << log->text();
    ASSERT_TRUE(log->waitFor(kBookShown)) << log->text();
    EXPECT_EQ(log->count("E2E TEXT name1: Ann"), 1) << log->text();
    EXPECT_EQ(log->count("E2E TEXT score1: 25,010"), 1) << log->text();
    quit();
    EXPECT_TRUE(savedGameStarted()) << "the saved game stays, at the lost chapter's beginning";
}

// Two chapters won: the story ends on the title with the book open.
TEST_F(StoryModeWindow, TwoWonChaptersEndOnTheTitleWithTheBookOpen)
{
    seedPlayer();
    start();
    playStory();
    ASSERT_TRUE(tellChapter({"succeed"})) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: ChapterOutro")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Map")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE gamemgr: Play", 2)) << log->text();
    ASSERT_TRUE(tellChapter({"succeed"})) << log->text();
    ASSERT_TRUE(log->waitFor("STATE app: Title", 2)) << log->text();
    ASSERT_TRUE(log->waitFor(kBookShown)) << log->text();
    EXPECT_EQ(log->count("STATE gamemgr: GameOver"), 0);
    quit();
    EXPECT_FALSE(savedGameStarted()) << "a finished story leaves no saved game";
}

} // namespace
