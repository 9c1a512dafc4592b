// The statistics screen over a small layout and classes read by the real
// loader: how long a row counts, what it shows and ticks, the banked score
// and the final event, medals, speed, pausing with the page out of view,
// and the checks made when the screen is made.
#include "engine/Component.h"
#include "engine/UpdateContext.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/GameStatsClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/game/stats/GameStats.h"
#include "source/game/statscreen/GameStatsScreen.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/StandInGameMgr.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The page (s.xml): the value items "coins" and "path" at (100, 50) in the
// group "rows" (which sits at (20, 30)), the medal "gold" beside them, the
// score "total" and the title.
constexpr const char* kLayout = R"xml(<screen name="s" screenSize="560, 440">
  <text name="statstitle" string="-" font="fonts/f.xml" x="10" y="10"/>
  <group name="rows" x="20" y="30">
    <text name="coins" string="-" font="fonts/f.xml" x="100" y="50"/>
    <text name="path" string="-" font="fonts/f.xml" x="100" y="80"/>
    <rect name="gold" x="200" y="50" bounds="0, 0, 16, 16" color="217, 160, 43"/>
  </group>
  <text name="total" string="-" font="fonts/f.xml" x="100" y="300"/>
</screen>)xml";

// The statistics class the screen tests load beside the layout: "coins" accumulates and "longest"
// keeps the greatest sample.
constexpr const char* kStats = R"xml(<gamestats name="std">
    <stat name="coins" type="accumulate"/>
    <stat name="longest" type="max"/>
    <stat name="none" type="accumulate"/>
  </gamestats>)xml";

// One row counting statistic "coins" (shown and scored) with extra row
// attributes.
std::string coinsRow(const std::string& attributes)
{
    // The given attributes are spliced into the opening displaystat tag, before its score and
    // display children.
    return "<displaystat layoutattach=\"coins\" " + attributes +
           "><score statname1=\"coins\"/><display statname1=\"coins\"/></displaystat>";
}

// Each test writes its files into a temporary directory used as the only source: the layout, and a
// font whose fourteen glyphs (digits and "%:,-", enough for every display format tested) are 10
// wide, so its image is declared as 14 x 10 = 140 by 12.
class GameStatsScreenTest : public testsupport::DataSetStackTest {
protected:
    GameStatsScreenTest()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        dir.write("s.xml", kLayout);
        std::string glyphs;
        // The glyph's char attribute is the character code in decimal.
        for (const char* c = "0123456789%:,-"; *c; ++c)
            glyphs += "<glyph char='" + std::to_string(static_cast<int>(*c)) + "' b='10'/>";
        dir.write("fonts/f.xml", "<glyphs><font image='fonts/f.png' height='12' spaceWidth='10'/>" + glyphs +
                                     "</glyphs>");
        dir.write("fonts/f.png", "image");
        engine().setImageSize("fonts/f.png", 140, 12);
    }
    // The destructor body runs before any member is destroyed, so the screen is released while the
    // directory, app and manager still exist.
    ~GameStatsScreenTest() override { screen = nullptr; }

    // Loads a screen class "s" over s.xml with the rows given.
    void load(const std::string& rows, const std::string& attributes = "scoreattach=\"total\"")
    {
        // Rewrites data.xml on each call, so a test with cases can load a new screen class per
        // case; the default attributes attach the score to "total".
        dir.write("data.xml", std::string("<vornhelmdata>") + kStats +
                                  "<gamestatsscreen name=\"s\" layout=\"s.xml\" " + attributes + ">" + rows +
                                  "</gamestatsscreen></vornhelmdata>");
        DataSetLoaderClass list;
        list.name = "test";
        list.files.push_back({"data.xml", "Data", 0, false});
        DataSetLoaderBase loader;
        set = loader.loadNow(list);
        screenClass = findDataItemAs<GameStatsScreenClass>("s", set.get());
        statsClass = findDataItemAs<GameStatsClass>("std", set.get());
        ASSERT_NE(screenClass, nullptr);
        ASSERT_NE(statsClass, nullptr);
        // A new GameStats per load, so each case's updateStat starts from the class's start
        // values.
        stats = new GameStats(statsClass, nullptr);
    }
    GameStatsScreen& make()
    {
        // The old screen is released before the new one is built.
        screen = nullptr;
        screen = new GameStatsScreen(screenClass);
        screen->setStats(stats.get());
        return *screen;
    }
    void frame(float seconds)
    {
        engine::UpdateContext context;
        context.timeStep = seconds;
        screen->update(&context);
    }
    // Starts counting and runs until the first row counts (the start delay
    // of 0.5 s, no pre-count delay); the accumulator then holds a sliver,
    // so that each later frame of one step runs exactly one step.
    void startToFirstRow()
    {
        // The loop also stops at PostAllStatsDelay, which a screen without rows reaches without
        // ever entering DoingStat.
        screen->start();
        frame(0.0001f);
        while (state() != std::string("DoingStat") && state() != std::string("PostAllStatsDelay"))
            frame(GameStatsScreen::kStepSeconds);
    }
    // Steps until the screen leaves DoingStat; the steps taken.
    int stepsInRow()
    {
        int steps = 0;
        // The cap of 10000 steps makes a row that never ends fail the count instead of hanging.
        while (state() == std::string("DoingStat") && steps < 10000) {
            frame(GameStatsScreen::kStepSeconds);
            ++steps;
        }
        return steps;
    }
    void runToDone()
    {
        for (int i = 0; i < 10000 && !screen->isFinished(); ++i)
            frame(GameStatsScreen::kStepSeconds);
    }
    std::string state() const { return screen->getCurrentState()->getName(); }
    std::string text(const std::string& name) const { return screen->findTextItem(name)->getString(); }
    bool shown(const std::string& name) const
    {
        // The mask flags hide what they hold, so a component is shown when FLAG_VISIBLE is not set
        // among them.
        return !(screen->findComponent(name)->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    }
    std::vector<testsupport::StandInGameMgr::Event> eventsNamed(const std::string& names) const
    {
        std::vector<testsupport::StandInGameMgr::Event> found;
        for (const auto& event : manager.events)
            if (event.names == names)
                found.push_back(event);
        return found;
    }

    testsupport::TempDir dir;
    testsupport::FakeVornhelmApp app;
    testsupport::StandInGameMgr manager;
    RefPtr<DataSet> set;
    GameStatsScreenClass* screenClass = nullptr;
    GameStatsClass* statsClass = nullptr;
    RefPtr<GameStats> stats;
    RefPtr<GameStatsScreen> screen;
};

// --- making the screen -------------------------------------------------------------------

TEST_F(GameStatsScreenTest, AMadeScreenHidesItsRowsShowsScoreZeroAndWaits)
{
    // Before start the rows and medal are hidden, the score shows 0 and the state is Inactive;
    // even a 5 s frame leaves it Inactive.
    load(coinsRow("medalattach=\"gold\"") + "<displaystat layoutattach=\"path\"/>");
    make();
    screen->setTitle("Chapter 1");
    EXPECT_FALSE(shown("coins"));
    EXPECT_FALSE(shown("path"));
    EXPECT_FALSE(shown("gold"));
    EXPECT_EQ(text("total"), "0");
    EXPECT_EQ(text("statstitle"), "Chapter 1");
    EXPECT_EQ(state(), "Inactive");
    EXPECT_TRUE(screen->isAtRest());
    EXPECT_FALSE(screen->isRunning());
    EXPECT_FALSE(screen->isFinished());
    frame(5.0f);  // nothing counts before start
    EXPECT_EQ(state(), "Inactive");
}

TEST_F(GameStatsScreenTest, AMissingMedalComponentStopsTheGameWhenTheScreenIsMade)
{
    // "silver" is not in the layout, so making the screen fails with this message.
    load(coinsRow("medalattach=\"silver\" medalthreshold=\"1000\""));
    EXPECT_EQ(testsupport::errorOf([&] { make(); }), "COULD NOT FIND MEDAL ATTACH \"silver\"!");
}

// --- counting a row ----------------------------------------------------------------------

TEST_F(GameStatsScreenTest, ARowCountsForItsTimeAndAnEmptyRowFailsAtOnce)
{
    // Steps are 1/30 s each, so 1.01 s ends on the 31st step (30 steps reach only 1.0 s), 4.01 s
    // on the 121st and 2.01 s on the 61st; 0.01 s ends on the first.
    struct Case {
        const char* attributes;
        float coins;
        int steps;        // steps of 1/30 s in DoingStat
        bool failEvent;   // "nothing" fired at the value's centre
    } cases[] = {
        {"counttime=\"1\"", 12, 31, false},                   // 1.01 s
        {"countspeed=\"50\"", 200, 121, false},               // 200 / 50 + 0.01 = 4.01 s
        {"counttime=\"2\" countspeed=\"50\"", 200, 61, false}, // counttime wins when positive
        {"counttime=\"1\"", 0, 1, true},                      // nothing to count: 0.01 s
        {"counttime=\"1\"", 0.6f, 1, true},                   // truncates to 0
    };
    for (const Case& c : cases) {
        load(coinsRow(std::string(c.attributes) + " failscoreevent=\"nothing\""));
        stats->updateStat("coins", c.coins);
        // Cleared after the statistic is set and before the screen is made, since the manager
        // keeps events across cases.
        manager.events.clear();
        make();
        startToFirstRow();
        ASSERT_EQ(state(), "DoingStat") << c.attributes;
        EXPECT_TRUE(shown("coins"));
        EXPECT_EQ(stepsInRow(), c.steps) << c.attributes << " " << c.coins;
        const auto fails = eventsNamed("nothing");
        ASSERT_EQ(fails.size(), c.failEvent ? 1u : 0u) << c.attributes << " " << c.coins;
        if (c.failEvent) {
            // The value item's bounds start at its position (120, 80) within the page.
            const engine::Vector2<float> centre = GameStatsScreen::itemCentre(screen->findComponent("coins"));
            EXPECT_EQ(fails[0].position.x, centre.x);
            EXPECT_EQ(fails[0].position.y, centre.y);
            // The bounds start at the item's position, so its centre lies at or beyond (120, 80)
            // on both axes.
            EXPECT_GE(centre.x, 120.0f);
            EXPECT_GE(centre.y, 80.0f);
            EXPECT_EQ(fails[0].points, 0);
        }
    }
}

// 3.7 counts through whole numbers only, 0 to 3, with one tick for each of the three numbers
// passed after 0; each pitch is above the last and within the range (0.5, 1.5).
TEST_F(GameStatsScreenTest, AValueCountsUpThroughEachWholeNumberWithARisingTick)
{
    load(coinsRow("counttime=\"1\" ticksound=\"statstick\" soundpitchrange=\"(0.5,1.5)\""));
    stats->updateStat("coins", 3.7f);
    make();
    startToFirstRow();
    std::vector<std::string> seen{text("coins")};
    while (state() == "DoingStat") {
        frame(GameStatsScreen::kStepSeconds);
        if (text("coins") != seen.back())
            seen.push_back(text("coins"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3"}));
    ASSERT_EQ(app.soundPlays.size(), 3u);
    float lastPitch = 0.5f;
    for (const auto& play : app.soundPlays) {
        EXPECT_EQ(play.name, "statstick");
        EXPECT_EQ(play.volume, 1.0f);
        EXPECT_GT(play.pitch, lastPitch);
        EXPECT_LE(play.pitch, 1.5f);
        lastPitch = play.pitch;
    }
}

// 30 coins in 1 s is one per step, so a 0.5 s frame passes fifteen numbers yet plays only one
// tick.
TEST_F(GameStatsScreenTest, AtMostOneTickPlaysPerFrame)
{
    load(coinsRow("counttime=\"1\" ticksound=\"statstick\""));
    stats->updateStat("coins", 30.0f);
    make();
    startToFirstRow();
    frame(0.5f);  // fifteen steps, fifteen whole numbers passed
    EXPECT_EQ(app.soundPlays.size(), 1u);
}

// Row one banks 10 coins x 25 = 250. Row two scores longest x 3 = 21 at 2 points each, 42 more, so
// the total ends at 292, which the final event carries from the centre of "total".
TEST_F(GameStatsScreenTest, TheRowsScoreRunsUpAndIsBankedAndTheFinalEventCarriesTheTotal)
{
    load(coinsRow("counttime=\"1\" pointsperscoreunit=\"25\"") +
             "<displaystat layoutattach=\"path\" counttime=\"0.5\" pointsperscoreunit=\"2\">"
             "<score statname1=\"longest\" statname2=\"3\" operation=\"multiply\"/>"
             "<display statname1=\"longest\"/></displaystat>",
         "scoreattach=\"total\" finalscoreevent=\"statsdone\"");
    stats->updateStat("coins", 10.0f);
    stats->updateStat("longest", 7.0f);
    make();
    startToFirstRow();
    std::vector<int> totals;
    while (state() == "DoingStat") {
        frame(GameStatsScreen::kStepSeconds);
        totals.push_back(std::stoi(text("total")));
    }
    EXPECT_EQ(totals.back(), 250);
    EXPECT_EQ(screen->banked, 250.0f);
    // The shown total must never go down from one frame to the next while the row runs up.
    for (std::size_t i = 1; i < totals.size(); ++i)
        EXPECT_GE(totals[i], totals[i - 1]);
    runToDone();
    EXPECT_EQ(text("total"), "292");  // 250 + 21 x 2
    EXPECT_EQ(text("path"), "7");
    const auto final = eventsNamed("statsdone");
    ASSERT_EQ(final.size(), 1u);
    EXPECT_EQ(final[0].points, 292);
    const engine::Vector2<float> centre = GameStatsScreen::itemCentre(screen->findComponent("total"));
    EXPECT_EQ(final[0].position.x, centre.x);
    EXPECT_EQ(final[0].position.y, centre.y);
    EXPECT_TRUE(screen->isAtRest());
    EXPECT_FALSE(screen->isRunning());
}

// The row counts 10, so thresholds 5 and 10 are reached and 11 is not; 0 and -2 never win, as the
// threshold must be positive.
TEST_F(GameStatsScreenTest, AMedalIsWonOnceWhenTheScoreReachesAPositiveThresholdWithinTheRow)
{
    struct Case {
        const char* threshold;
        bool won;
    } cases[] = {{"5", true}, {"10", true}, {"none", false}, {"-2", false}, {"11", false}};  // "none" is 0
    for (const Case& c : cases) {
        load(coinsRow(std::string("counttime=\"1\" medalattach=\"gold\" medalscoreevent=\"medal\" medalimgdelay=\"0.2\" "
                                  "medalthreshold=\"") +
             c.threshold + "\""));
        stats->updateStat("coins", 10.0f);
        manager.events.clear();
        make();
        screen->start();
        // Runs the whole screen from start to Done, so any medal event the row fires is caught.
        runToDone();
        const auto medals = eventsNamed("medal");
        ASSERT_EQ(medals.size(), c.won ? 1u : 0u) << c.threshold;
        EXPECT_EQ(shown("gold"), c.won) << c.threshold;
        if (c.won) {
            // At the medal's own position in the page: (20 + 200, 30 + 50).
            EXPECT_EQ(medals[0].position.x, 220.0f);
            EXPECT_EQ(medals[0].position.y, 80.0f);
        }
    }
}

// medalimgdelay 0.5 s is fifteen steps of 1/30 s after the medal event, so the medal stays hidden
// for the first fourteen.
TEST_F(GameStatsScreenTest, AWonMedalShowsAfterItsImageDelay)
{
    load(coinsRow("counttime=\"1\" medalattach=\"gold\" medalscoreevent=\"medal\" medalimgdelay=\"0.5\" "
                  "medalthreshold=\"1\""));
    stats->updateStat("coins", 30.0f);
    make();
    startToFirstRow();
    while (eventsNamed("medal").empty())
        frame(GameStatsScreen::kStepSeconds);
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(shown("gold")) << i;
        frame(GameStatsScreen::kStepSeconds);
    }
    // Fifteen steps of 1/30 s, give or take the rounding of the last.
    frame(GameStatsScreen::kStepSeconds);
    frame(GameStatsScreen::kStepSeconds);
    EXPECT_TRUE(shown("gold"));
}

// --- the whole screen --------------------------------------------------------------------

TEST_F(GameStatsScreenTest, AScreenWithoutRowsGoesStraightToItsFinalEvent)
{
    // With no rows, startToFirstRow stops at PostAllStatsDelay, where the final event has already
    // fired with 0 points.
    load("", "scoreattach=\"total\" finalscoreevent=\"statsdone\"");
    make();
    startToFirstRow();
    EXPECT_EQ(state(), "PostAllStatsDelay");
    ASSERT_EQ(eventsNamed("statsdone").size(), 1u);
    EXPECT_EQ(eventsNamed("statsdone")[0].points, 0);
    runToDone();
    EXPECT_TRUE(screen->isFinished());
}

TEST_F(GameStatsScreenTest, RowsRunThroughTheirDelaysInOrder)
{
    // The second row sets no delays of its own, yet it still passes through PreStatDelay and
    // PostStatDelay for at least one frame each.
    load(coinsRow("counttime=\"1\" precountdelay=\"0.2\" postcountdelay=\"0.3\"") +
         "<displaystat layoutattach=\"path\" counttime=\"1\"><score statname1=\"coins\"/>"
         "<display statname1=\"coins\"/></displaystat>");
    stats->updateStat("coins", 5.0f);
    make();
    screen->start();
    frame(0.0001f);
    std::vector<std::string> states{state()};
    while (!screen->isFinished()) {
        frame(GameStatsScreen::kStepSeconds);
        if (state() != states.back())
            states.push_back(state());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Delay", "PreStatDelay", "DoingStat", "PostStatDelay", "PreStatDelay",
                                                "DoingStat", "PostStatDelay", "PostAllStatsDelay", "Done"}));
}

TEST_F(GameStatsScreenTest, SpeedTenTakesTheSameStepsInATenthOfTheTime)
{
    // Each pass makes a new screen over the same class and counts frames of 0.01 s until done; at
    // speed 10 the count must be within one frame of a tenth of speed 1's.
    load(coinsRow("counttime=\"2\""));
    stats->updateStat("coins", 40.0f);
    int frames[2] = {0, 0};
    const float speeds[2] = {1.0f, 10.0f};
    for (int i = 0; i < 2; ++i) {
        make();
        screen->setCountingSpeed(speeds[i]);
        screen->start();
        while (!screen->isFinished() && frames[i] < 10000) {
            frame(0.01f);
            ++frames[i];
        }
    }
    EXPECT_NEAR(frames[1], frames[0] / 10.0, 1.0);
    EXPECT_EQ(text("coins"), "40");
}

TEST_F(GameStatsScreenTest, ScrolledAwayItPausesAndBackItGoesOnWithTheSameRow)
{
    // Ten steps into a row counting one per step the value is past 0. After stop, a 3 s frame
    // changes nothing and plays no tick; after start one step raises the value yet leaves it under
    // 30, so the row neither restarted nor jumped to its end.
    load(coinsRow("counttime=\"1\" ticksound=\"statstick\"") + "<displaystat layoutattach=\"path\"/>");
    stats->updateStat("coins", 30.0f);
    make();
    startToFirstRow();
    for (int i = 0; i < 10; ++i)
        frame(GameStatsScreen::kStepSeconds);
    const std::string shownValue = text("coins");
    EXPECT_NE(shownValue, "0");
    EXPECT_TRUE(screen->isRunning());

    screen->stop();
    app.soundPlays.clear();
    EXPECT_FALSE(screen->isRunning());
    frame(3.0f);
    EXPECT_EQ(text("coins"), shownValue);
    EXPECT_EQ(state(), "DoingStat");
    EXPECT_TRUE(app.soundPlays.empty());

    screen->start();
    EXPECT_TRUE(screen->isRunning());
    frame(GameStatsScreen::kStepSeconds);
    EXPECT_GT(std::stoi(text("coins")), std::stoi(shownValue));
    EXPECT_LT(std::stoi(text("coins")), 30);
}

TEST_F(GameStatsScreenTest, StartingAgainNeitherRestartsTheCountNorReopensADoneScreen)
{
    // A start in mid-row leaves the state at DoingStat; once done, a start and a 5 s frame leave
    // it Done, with one final event and 30 banked (30 coins at 1 point each).
    load(coinsRow("counttime=\"1\" pointsperscoreunit=\"1\""), "scoreattach=\"total\" finalscoreevent=\"statsdone\"");
    stats->updateStat("coins", 30.0f);
    make();
    startToFirstRow();
    for (int i = 0; i < 10; ++i)
        frame(GameStatsScreen::kStepSeconds);
    screen->start();
    EXPECT_EQ(state(), "DoingStat");
    runToDone();
    EXPECT_EQ(text("total"), "30");
    screen->start();
    frame(5.0f);
    EXPECT_EQ(state(), "Done");
    EXPECT_EQ(eventsNamed("statsdone").size(), 1u);
    EXPECT_EQ(screen->banked, 30.0f);
}

TEST_F(GameStatsScreenTest, DisplayFormatsShowPercentTimeAndGroupedNumbers)
{
    // Each format truncates: 37.9 shows "37%", 75.8 s is 75 s, shown "1:15", and 1234.9 shows
    // "1,234" with a thousands comma.
    struct Case {
        const char* format;
        float value;
        const char* text;
    } cases[] = {{"percent", 37.9f, "37%"}, {"time", 75.8f, "1:15"}, {"normal", 1234.9f, "1,234"}};
    for (const Case& c : cases) {
        load(coinsRow(std::string("counttime=\"0.1\" displayformat=\"") + c.format + "\""));
        stats->updateStat("coins", c.value);
        make();
        screen->start();
        runToDone();
        EXPECT_EQ(text("coins"), c.text) << c.format;
    }
}

} // namespace
