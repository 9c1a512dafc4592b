// End to end in a real window: the player Ann wins chapter 1's first two
// levels with the debug word (Ctrl+N pays each level's coins), and the
// chapter's bonus entry then plays the first bonus round: its intro panel,
// "Ready", the court fading in over the play field, ready, set and go, the
// thingies flying; without a click the round is lost, its panel says so and
// "Onward" passes it on to the next level, l1c; a won first round brings
// the second round in chapter 2 and its rank of the map's statue. Clicks
// land at the layouts' positions once the harness logs the layout shown at
// rest ("E2E SHOWN <file>"); in the round they land on the gems where the
// harness, holding the frame, says one is ("holdon thingy"). Runs on an X
// server of its own.
#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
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
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;
using KeyRef = RefPtr<engine::PersistKey>;

const char* const kLogName = "home/glimmerock_e2e.log";
const std::string kPlayerKey = "Glimmerock\\Game\\users\\" + PersistKeyName::encode("Ann");

using testsupport::Point;
// Buttons every window test of the game clicks (GameButtons.h).
using testsupport::kStory;
using testsupport::kJournalNext;
using testsupport::kPanelButton;
// The bonus round's court (config/screens/bonus/bonus1.xml).
constexpr int kCourtX = 200, kCourtY = 110, kCourtWidth = 460, kCourtHeight = 420;
// The in-game menu's "World map" (config/screens/menus/ingamemenu.xml).
constexpr Point kWorldMapButton{400, 354};
// The world map's statue, its ranks standing on one spot (config/screens/
// map/std.xml: 80 x 120 above 420,330), and as large a piece of chapter 1's
// standing site (at 180,392).
constexpr int kStatueX = 380, kStatueY = 210, kStatueWidth = 80, kStatueHeight = 120;
constexpr int kCh1SiteX = 140, kCh1SiteY = 300;

class BonusRoundWindow : public testsupport::WindowTest {
protected:
    void withKey(const std::string& path, const std::function<void(engine::PersistKey*)>& action)
    {
        testsupport::withStoreKey(out.file("home"), path, action);
    }
    // Windowed, Ann the current player, no tooltips to hold the game.
    void seedPlayer()
    {
        withKey("Glimmerock\\Game", [](engine::PersistKey* key) { key->setInt("FullScreen", 0); });
        withKey("Glimmerock\\Game\\users", [](engine::PersistKey* key) { key->setString("activeUser", "Ann"); });
        withKey(kPlayerKey + "\\vornhelmuserdata:data", [](engine::PersistKey* data) {
            data->setInt("showtooltips", 0);
            data->seal();
        });
    }
    void start()
    {
        program.emplace(GLIMMEROCK_E2E, VH_GAMEDATA_DIR, out, std::vector<std::string>{},
                        std::vector<std::string>{"-log", "-quorbelt"});
        log.emplace(out.file(kLogName));
        ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/menus/mainmenu.xml")) << log->text();
        window = program->window();
        ASSERT_FALSE(window.empty());
    }
    void click(Point at)
    {
        testsupport::runXdotool(window, "mousemove --window %w " + std::to_string(at.x) + " " +
                                            std::to_string(at.y) + " click 1");
    }
    bool clickFor(Point at, const std::string& line, int times = 1)
    {
        click(at);
        return log->waitFor(line, times);
    }
    // waitFor over several of its spans, for the longer stretches of play.
    bool waitLong(const std::string& line, int spans, int times = 1)
    {
        for (int i = 0; i < spans; ++i)
            if (log->waitFor(line, times))
                return true;
        return false;
    }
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
    // Chapter 1 up to its bonus round's court: l1a and l1b won, the
    // round's intro panel closed.
    void playToTheBonusRound()
    {
        ASSERT_TRUE(clickFor(kStory, "STATE chapter ch1: LoadingChapterData")) << log->text();
        ASSERT_TRUE(log->waitFor("E2E JOURNAL 1/2")) << log->text();
        readJournal();
        ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1intro.xml")) << log->text();
        click(kPanelButton);
        ASSERT_NO_FATAL_FAILURE(winLevel("l1a"));
        click(kPanelButton);
        ASSERT_NO_FATAL_FAILURE(winLevel("l1b"));
    }
    // The chapter's bonus entry after a level's panel: the round's intro
    // panel, then the court until play begins.
    void enterTheRound(const std::string& round = "bonus1")
    {
        const std::string intro = "E2E SHOWN config/screens/bonus/" + round + "intro.xml";
        const int intros = log->count(intro);
        const std::string playing = "STATE bonuslevel " + round + ": Playing";
        const int plays = log->count(playing);
        const std::string begun = "STATE bonuslevel " + round + ": LevelIntro";
        const std::string fading = "STATE bonuslevel " + round + ": FadeIn";
        ASSERT_TRUE(clickFor(kPanelButton, begun, log->count(begun) + 1)) << log->text();
        ASSERT_TRUE(log->waitFor(intro, intros + 1)) << log->text();
        ASSERT_TRUE(clickFor(kPanelButton, fading, log->count(fading) + 1)) << log->text();
        ASSERT_TRUE(log->waitFor(playing, plays + 1)) << log->text();
    }
    // Until the round is over: the harness holds the first frame in which a
    // gem can be clicked and says where it is, the click there takes it, and
    // the frames go on. However slow the frames, every click finds its gem.
    void clickTheGems(const std::string& round = "bonus1")
    {
        const std::string over = "STATE bonuslevel " + round + ": Status";
        const std::string gem = "E2E THINGY CLICKED gem";
        const int overs = log->count(over);
        while (log->count(over) == overs) {
            program->send("holdon", "thingy");
            const std::string ready = "ready" + std::to_string(holds);
            // Held at a gem, or the round ended with none left to click (a
            // minute without either means the program hangs).
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            bool held = false;
            while (!(held = program->waitFor(ready, std::chrono::milliseconds(200))) &&
                   log->count(over) == overs && program->process().running() &&
                   std::chrono::steady_clock::now() < giveUp) {
            }
            if (!held) {
                ASSERT_EQ(log->count(over), overs + 1) << "neither a gem to click nor the round's end\n" << log->text();
                break;
            }
            const std::optional<Point> at = lastThingy();
            ASSERT_TRUE(at) << log->text();
            // One click may take more gems than the one it aims at.
            const int taken = log->count(gem);
            click(*at);
            ASSERT_TRUE(log->waitFor(gem, taken + 1)) << "the click took the gem\n" << log->text();
            program->release(holds++);
        }
        ASSERT_EQ(log->count(over), overs + 1) << log->text();
        EXPECT_EQ(log->count("E2E THINGY CLICKED ember"), 0) << "no ember stone caught\n" << log->text();
    }
    // The frame the program shows now, held and taken (the holds count on,
    // past the ones clickTheGems asks for).
    tools::PngImage holdFrame()
    {
        program->requestHold(holds);
        return program->takeHold(holds++);
    }
    // Where the harness said the gem of its last hold is.
    std::optional<Point> lastThingy() const
    {
        std::optional<Point> at;
        for (const std::string& line : log->lines()) {
            Point point{};
            if (std::sscanf(line.c_str(), "E2E THINGY AT %d %d", &point.x, &point.y) == 2)
                at = point;
        }
        return at;
    }
    // Ctrl+N pays the level's goal onto the scale; the counts run, clicks
    // hurry and close the coin meter, and the post-level panel shows.
    void winLevel(const std::string& level)
    {
        const char* const meter = "E2E SHOWN config/screens/postlevelcoinmeter.xml";
        const char* const panel = "E2E SHOWN config/screens/levelcomplete/levelcomplete.xml";
        const int meters = log->count(meter);
        const int panels = log->count(panel);
        ASSERT_TRUE(log->waitFor("STATE level " + level + ": Play")) << log->text();
        testsupport::runXdotool(window, "windowfocus --sync %w");
        testsupport::runXdotool(window, "key ctrl+n");
        ASSERT_TRUE(log->waitFor("STATE level " + level + ": CoolDown")) << log->text();
        ASSERT_TRUE(waitLong(meter, 2, meters + 1)) << log->text();
        // The first click hurries the count, a click after it has ended
        // closes the meter.
        const std::string done = "STATE level " + level + ": Done";
        for (int i = 0; i < 30 && log->count(done) == 0; ++i) {
            click(kPanelButton);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        ASSERT_EQ(log->count(done), 1) << log->text();
        ASSERT_TRUE(waitLong(panel, 2, panels + 1)) << log->text();
    }

    testsupport::TempDir out;
    std::optional<HeldWindowProgram> program;
    std::optional<ProgramLog> log;
    std::string window;
    int holds = 0;  // the holds asked for so far
};

TEST_F(BonusRoundWindow, ChapterOnesBonusRoundPlaysAndWithoutAClickIsLostAndPassedOn)
{
    seedPlayer();
    start();
    ASSERT_NO_FATAL_FAILURE(playToTheBonusRound());
    program->requestHold(0);
    const tools::PngImage board = program->takeHold(0);

    // The chapter's bonus entry: the round's intro panel, then the court.
    ASSERT_TRUE(clickFor(kPanelButton, "STATE bonuslevel bonus1: LevelIntro")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/bonus/bonus1intro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE bonuslevel bonus1: FadeIn")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE bonuslevel bonus1: ReadySetGo")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE bonuslevel bonus1: Playing")) << log->text();
    program->requestHold(1);
    const tools::PngImage court = program->takeHold(1);
    ASSERT_FALSE(board.empty());
    ASSERT_FALSE(court.empty());
    EXPECT_GT(testsupport::changedIn(board, court, kCourtX, kCourtY, kCourtWidth, kCourtHeight),
              kCourtWidth * kCourtHeight / 4)
        << "the court over the play field";

    // No click: the round ends lost, its panel says so, and "Onward" goes
    // on with the chapter's next level.
    ASSERT_TRUE(waitLong("STATE bonuslevel bonus1: Status", 3)) << log->text();
    ASSERT_TRUE(log->waitFor("STATE bonuslevel bonus1: Done")) << log->text();
    EXPECT_EQ(log->count("STATE chapter ch1: LevelBuilding"), 2) << "nothing funded\n" << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/bonus/bonus1lost.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1c: Play")) << log->text();
    EXPECT_EQ(program->quit(), 0) << log->text();
    program.reset();
}

// Clicks along the round's arcs take its gems into the pot: the round is
// won, the panel says so, the building raises the statue the round funded,
// and before the next level the statue throws its coins onto the scale.
TEST_F(BonusRoundWindow, ClicksAlongTheArcsWinTheRoundWhichRaisesAStatueThatThrowsCoins)
{
    seedPlayer();
    start();
    ASSERT_NO_FATAL_FAILURE(playToTheBonusRound());
    ASSERT_NO_FATAL_FAILURE(enterTheRound());
    ASSERT_NO_FATAL_FAILURE(clickTheGems());
    ASSERT_TRUE(log->waitFor("STATE bonuslevel bonus1: Done")) << log->text();
    // The tier the round names is funded and the building plays it.
    ASSERT_TRUE(log->waitFor("STATE chapter ch1: LevelBuilding", 3)) << log->text();
    ASSERT_TRUE(waitLong("E2E SHOWN config/screens/bonus/bonus1won.xml", 2)) << log->text();
    const int throws = log->count("STATE building: ThrowingCoins");
    ASSERT_TRUE(clickFor(kPanelButton, "STATE chapter ch1: LevelStatuesThrowingCoins", 3)) << log->text();
    ASSERT_TRUE(log->waitFor("STATE building: ThrowingCoins", throws + 1)) << "the statue throws\n" << log->text();
    ASSERT_TRUE(waitLong("STATE level l1c: Play", 2)) << log->text();
    EXPECT_EQ(program->quit(), 0) << log->text();
    program.reset();
}

// A round won in chapter 1 brings the second round at chapter 2's bonus
// entry. Chapter 1's round is won at once with the debug word (Ctrl+Shift+N
// counts the round as completed, raises its statue and ends the chapter);
// the map between the chapters shows the statue's first rank. In chapter 2,
// after l2a, the entry plays bonus2: its own intro panel and its own court
// (its picture differs from the first round's), its gems clicked into the
// pot win it, its panel congratulates, and before l2b the statue throws its
// coins. The in-game menu's "World map" then shows the statue's second rank,
// the lion, where the first rank stood.
TEST_F(BonusRoundWindow, AWonFirstRoundBringsTheSecondRoundWhoseWinRaisesTheStatuesSecondRankOnTheMap)
{
    seedPlayer();
    start();
    ASSERT_NO_FATAL_FAILURE(playToTheBonusRound());
    ASSERT_NO_FATAL_FAILURE(enterTheRound());
    const tools::PngImage firstCourt = holdFrame();

    // The round and chapter 1 won on the debug word; its book and the map.
    testsupport::runXdotool(window, "windowfocus --sync %w");
    testsupport::runXdotool(window, "key ctrl+shift+n");
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1outro.xml")) << log->text();
    EXPECT_EQ(log->count("E2E SHOWN config/screens/bonus/bonus1lost.xml"), 0) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "E2E SHOWN config/screens/heromodeunlocked.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE gamemgr: ChapterOutro")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E JOURNAL 3/4")) << log->text();
    ASSERT_NO_FATAL_FAILURE(readJournal());
    ASSERT_TRUE(waitLong("STATE map: PostMoveDelay", 2)) << log->text();
    const tools::PngImage firstRank = holdFrame();
    testsupport::runXdotool(window, "key Return");
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch2intro.xml")) << log->text();
    click(kPanelButton);
    ASSERT_NO_FATAL_FAILURE(winLevel("l2a"));

    // The second round, on its own court.
    ASSERT_NO_FATAL_FAILURE(enterTheRound("bonus2"));
    EXPECT_EQ(log->count("STATE bonuslevel bonus1: LevelIntro"), 1) << "the first round once\n" << log->text();
    const tools::PngImage secondCourt = holdFrame();
    ASSERT_FALSE(firstCourt.empty());
    ASSERT_FALSE(secondCourt.empty());
    EXPECT_GT(testsupport::changedIn(firstCourt, secondCourt, kCourtX, kCourtY, kCourtWidth, kCourtHeight),
              kCourtWidth * kCourtHeight / 2)
        << "a court of its own";
    ASSERT_NO_FATAL_FAILURE(clickTheGems("bonus2"));
    ASSERT_TRUE(log->waitFor("STATE bonuslevel bonus2: Done")) << log->text();
    ASSERT_TRUE(waitLong("E2E SHOWN config/screens/bonus/bonus2won.xml", 2)) << log->text();
    const int throws = log->count("STATE building: ThrowingCoins");
    ASSERT_TRUE(clickFor(kPanelButton, "STATE chapter ch2: LevelStatuesThrowingCoins")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE building: ThrowingCoins", throws + 1)) << "the statue throws\n" << log->text();
    ASSERT_TRUE(waitLong("STATE level l2b: Play", 2)) << log->text();

    // The world map from the in-game menu: the statue's second rank.
    const int shown = log->count("STATE map: Showing");
    const int skies = log->count("E2E REGION sky");
    testsupport::runXdotool(window, "key Escape");
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/menus/ingamemenu.xml")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E REGION sky", skies + 1)) << "the menu at rest in the sky\n" << log->text();
    ASSERT_TRUE(clickFor(kWorldMapButton, "STATE map: Showing", shown + 1)) << log->text();
    const tools::PngImage secondRank = holdFrame();
    ASSERT_FALSE(firstRank.empty());
    ASSERT_FALSE(secondRank.empty());
    EXPECT_GT(testsupport::changedIn(firstRank, secondRank, kStatueX, kStatueY, kStatueWidth, kStatueHeight),
              kStatueWidth * kStatueHeight / 8)
        << "the lion in the keeper's place";
    EXPECT_EQ(testsupport::changedIn(firstRank, secondRank, kCh1SiteX, kCh1SiteY, kStatueWidth, kStatueHeight), 0)
        << "the same map around it";
    EXPECT_EQ(program->quit(), 0) << log->text();
    program.reset();
}

// A round lost in chapter 1 is offered again at chapter 2's bonus entry:
// chapter 1 ends on the debug key in l1c, its book is read and the map
// walks on to chapter 2, whose l2a is won; there the same round returns,
// clicks along its arcs win it, the panel congratulates, the building
// raises the statue the round funded and, before l2b, the statue throws its
// copper coins onto the scale.
TEST_F(BonusRoundWindow, ARoundLostInChapterOneReturnsInChapterTwoWhereClicksWinItsStatue)
{
    seedPlayer();
    start();
    ASSERT_NO_FATAL_FAILURE(playToTheBonusRound());
    ASSERT_NO_FATAL_FAILURE(enterTheRound());
    ASSERT_TRUE(waitLong("STATE bonuslevel bonus1: Status", 3)) << log->text();
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/bonus/bonus1lost.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE level l1c: Play")) << log->text();

    // Chapter 1 ends; its book, the map's walk to chapter 2 and "ok".
    testsupport::runXdotool(window, "windowfocus --sync %w");
    testsupport::runXdotool(window, "key ctrl+shift+n");
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch1outro.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "E2E SHOWN config/screens/heromodeunlocked.xml")) << log->text();
    ASSERT_TRUE(clickFor(kPanelButton, "STATE gamemgr: ChapterOutro")) << log->text();
    ASSERT_TRUE(log->waitFor("E2E JOURNAL 3/4")) << log->text();
    ASSERT_NO_FATAL_FAILURE(readJournal());
    ASSERT_TRUE(waitLong("STATE map: PostMoveDelay", 2)) << log->text();
    testsupport::runXdotool(window, "key Return");
    ASSERT_TRUE(log->waitFor("E2E SHOWN config/screens/chapters/ch2intro.xml")) << log->text();
    click(kPanelButton);
    ASSERT_NO_FATAL_FAILURE(winLevel("l2a"));

    // The round again, won this time.
    const int builds = log->count("STATE chapter ch2: LevelBuilding");
    ASSERT_NO_FATAL_FAILURE(enterTheRound());
    EXPECT_EQ(log->count("STATE bonuslevel bonus1: LevelIntro"), 2) << "the same round\n" << log->text();
    ASSERT_NO_FATAL_FAILURE(clickTheGems());
    ASSERT_TRUE(log->waitFor("STATE bonuslevel bonus1: Done", 2)) << log->text();
    ASSERT_TRUE(log->waitFor("STATE chapter ch2: LevelBuilding", builds + 1)) << "the tier funded\n" << log->text();
    ASSERT_TRUE(waitLong("E2E SHOWN config/screens/bonus/bonus1won.xml", 2)) << log->text();
    const int throws = log->count("STATE building: ThrowingCoins");
    ASSERT_TRUE(clickFor(kPanelButton, "STATE chapter ch2: LevelStatuesThrowingCoins")) << log->text();
    ASSERT_TRUE(log->waitFor("STATE building: ThrowingCoins", throws + 1)) << "the statue throws\n" << log->text();
    ASSERT_TRUE(waitLong("STATE level l2b: Play", 2)) << log->text();
    {
        // Its coins land on the scale before the next level begins.
        const std::vector<std::string> lines = log->lines();
        const auto from = std::find(lines.begin(), lines.end(), "STATE chapter ch2: LevelStatuesThrowingCoins");
        const auto to = std::find(from, lines.end(), "STATE level l2b: Intro");
        EXPECT_GT(std::count(from, to, std::string("E2E SOUND coin")), 0) << log->text();
    }
    EXPECT_EQ(program->quit(), 0) << log->text();
    program.reset();
}

} // namespace
