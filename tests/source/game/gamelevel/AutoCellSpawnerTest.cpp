// The spawner: which spawners a level keeps, when it checks (its random
// first check, the interval, the quick retries while cells are pending),
// what one check spawns and what it logs when a spawn falls short.
#include "tests/source/game/gamelevel/CellMixFixture.h"

#include "source/game/gamelevel/AutoCellSpawner.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/support/FakeVornhelmApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gameleveltest::CellMixFixture;

namespace {

// The trailing newline keeps this line from matching inside the longer "spawn failed because…"
// line, so logged() counts the two apart; searching for "spawn failed" without the newline counts
// both.
constexpr const char* kSpawnFailed = "spawn failed\n";
constexpr const char* kNoTargets = "spawn failed because no potential targets were host pots (shouldn't happen)\n";

class AutoCellSpawnerTest : public CellMixFixture {
protected:
    AutoCellSpawnerTest()
    {
        for (const char* name : {"kraken", "medusa", "siren", "normal"})
            addClass(name);
        // The debug member is built by its initializer before this body runs, so logging can be
        // switched on here. That sends the spawner's failure lines to the engine log that logged()
        // reads.
        debug->logging = true;
        // The classes must exist before the level is made, because a level resolves the class
        // names its rules use when it is built.
        remake();
    }
    ~AutoCellSpawnerTest() override { releaseVornhelmDebugManager(); }

    // The defaults watch and spawn "kraken" every 2 seconds with min 0. Without a raised min or an
    // equalize list, a level does not keep such a rule.
    struct Rule {
        std::string check = "kraken";
        std::string spawn = "kraken";
        std::string equalize;
        int min = 0;
        float interval = 2.0f;
        std::string fx;
    };
    static RefPtr<AutoCellSpawnerClass> classOf(const Rule& rule)
    {
        RefPtr<AutoCellSpawnerClass> spawnerClass = new AutoCellSpawnerClass;
        splitCommaList(rule.check, spawnerClass->checkClasses);
        splitCommaList(rule.spawn, spawnerClass->spawnClasses);
        splitCommaList(rule.equalize, spawnerClass->equalizeClasses);
        spawnerClass->min = rule.min;
        spawnerClass->checkInterval = rule.interval;
        // The short interval is a quarter of the full one: 0.5 for the default 2.0.
        spawnerClass->shortInterval = rule.interval / 4;
        spawnerClass->fx = rule.fx;
        // The recorder joins these tags as "__default,rim", which is the text the request
        // assertions compare against.
        spawnerClass->spawnTags = {"__default", "rim"};
        return spawnerClass;
    }
    RefPtr<AutoCellSpawner> make(const Rule& rule)
    {
        RefPtr<AutoCellSpawner> spawner = new AutoCellSpawner(classOf(rule).get());
        spawner->setLevel(level.get());
        return spawner;
    }
    // Runs the spawner's check now.
    void checkNow(AutoCellSpawner* spawner)
    {
        // The timer is set to the same step the update then consumes, so it reaches zero and the
        // check runs within this call. The check then resets the timer (to the full interval in
        // the tests below).
        spawner->setCheckTimer(0.01f);
        spawner->update(0.01f);
    }
    int logged(const std::string& line)
    {
        const std::string log = engine().getLog();
        int count = 0;
        // Each search starts one past the last hit, so every occurrence in the whole log counts,
        // overlapping ones included.
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    }

    RefPtr<VornhelmDebugManager> debug = new VornhelmDebugManager(nullptr);
};

TEST_F(AutoCellSpawnerTest, ALevelKeepsOnlySpawnersWithClassesToWatchAndATarget)
{
    const struct {
        std::string check;
        int min;
        std::string equalize;
        bool kept;
    } cases[] = {
        {"kraken", 0, "", false},      {"kraken", 1, "", true},    {"kraken", 0, "medusa", true},
        {"", 3, "medusa", false},      {"nosuch", 3, "", false},   {"kraken", 0, "nosuch", false},
        {"kraken", -1, "", false},
    };
    for (const auto& c : cases) {
        // Each case clears the list first so the level holds only this one rule. remake() then
        // builds a fresh level from the class.
        levelClass->autoSpawners.clear();
        Rule rule;
        rule.check = c.check;
        rule.min = c.min;
        rule.equalize = c.equalize;
        levelClass->autoSpawners.push_back(classOf(rule));
        remake();
        ASSERT_EQ(level->spawners.size(), c.kept ? 1u : 0u) << c.check << " " << c.min << " " << c.equalize;
        if (c.kept) {
            EXPECT_TRUE(level->spawners.front()->isUsable());
        }
    }
}

TEST_F(AutoCellSpawnerTest, TheFirstCheckComesAtARandomTimeWithinTheInterval)
{
    Rule rule;
    rule.min = 1;
    rule.interval = 3.0f;
    bool early = false, late = false;
    for (int k = 0; k < 200; ++k) {
        // A fresh spawner is made each time, so every pass draws its own first timer.
        const float first = make(rule)->getCheckTimer();
        ASSERT_GE(first, 0.1f);
        ASSERT_LE(first, 3.0f);
        early = early || first < 1.0f;
        late = late || first > 2.0f;
    }
    // Over 200 draws, seeing both a value under 1 and a value over 2 shows the draw spreads across
    // the 3-second interval.
    EXPECT_TRUE(early && late);
}

// "min" 3: each check spawns one cell of every spawn class, in list order,
// on the spawner's tags; short of the target by more than one it logs.
TEST_F(AutoCellSpawnerTest, BelowItsMinimumEachCheckSpawnsOneOfEverySpawnClass)
{
    Rule rule;
    rule.check = "kraken,medusa";
    rule.spawn = "kraken,medusa";
    rule.min = 3;
    RefPtr<AutoCellSpawner> spawner = make(rule);
    put("kraken");
    // The two check classes hold 1 cell against min 3. One kraken and one medusa are requested,
    // which brings the total to 3.
    checkNow(spawner.get());
    EXPECT_EQ(recording->requests, (std::vector<std::string>{"kraken @ __default,rim", "medusa @ __default,rim"}));
    EXPECT_EQ(countOf("kraken"), 2);
    EXPECT_EQ(countOf("medusa"), 1);
    EXPECT_EQ(logged(kSpawnFailed), 1);  // 1 + 1 < 3

    engine().clearLog();
    // The check classes now hold 3 cells, so this check requests nothing and logs nothing; the
    // request list stays at the first check's 2.
    checkNow(spawner.get());
    EXPECT_EQ(recording->requests.size(), 2u);  // 3 reached
    EXPECT_EQ(logged(kSpawnFailed), 0);
}

TEST_F(AutoCellSpawnerTest, OneShortOfTheTargetASpawnDoesNotLog)
{
    Rule rule;
    rule.min = 2;
    RefPtr<AutoCellSpawner> spawner = make(rule);
    put("kraken");
    // One cell plus one spawned makes 2, exactly the minimum of 2, so nothing is logged.
    checkNow(spawner.get());
    EXPECT_EQ(countOf("kraken"), 2);
    EXPECT_EQ(logged("spawn failed"), 0);
}

// With equalized classes the check classes are kept as numerous as they.
TEST_F(AutoCellSpawnerTest, EqualizingKeepsTheCheckClassesAsNumerousAsTheEqualizedOnes)
{
    Rule rule;
    rule.check = "kraken";
    rule.spawn = "kraken";
    rule.equalize = "medusa,siren";
    RefPtr<AutoCellSpawner> spawner = make(rule);
    put("medusa", 2);
    put("siren");
    // The equalized classes hold 3 cells (2 medusa plus 1 siren). Each check adds one kraken until
    // the count reaches 3, so the last two checks do nothing.
    for (int k = 0; k < 5; ++k)
        checkNow(spawner.get());
    EXPECT_EQ(countOf("kraken"), 3);
    // A fourth equalized cell raises the target to 4, and the next check adds exactly one more
    // kraken.
    put("siren");
    checkNow(spawner.get());
    EXPECT_EQ(countOf("kraken"), 4);
    EXPECT_EQ(recording->requests.size(), 4u);
}

TEST_F(AutoCellSpawnerTest, WhileCellsArePendingItRetriesEveryTenthOfASecond)
{
    Rule rule;
    rule.min = 1;
    rule.interval = 2.0f;
    RefPtr<AutoCellSpawner> spawner = make(rule);
    testsupport::StubCell* pending = put("normal");
    level->setCellPending(pending, true);
    spawner->setCheckTimer(0.05f);
    // The timer runs out, but with a cell pending the check is put off and the timer restarts at
    // 0.1 instead of 0.5 or 2.0.
    spawner->update(0.05f);
    EXPECT_FLOAT_EQ(spawner->getCheckTimer(), 0.1f);
    spawner->update(0.1f);
    EXPECT_FLOAT_EQ(spawner->getCheckTimer(), 0.1f);
    EXPECT_TRUE(recording->requests.empty());

    level->setCellPending(pending, false);
    // The first 0.05 leaves half of the 0.1 retry. The second 0.05 finishes it, the check spawns,
    // and the timer returns to the full interval.
    spawner->update(0.05f);
    EXPECT_TRUE(recording->requests.empty());
    spawner->update(0.05f);
    EXPECT_EQ(recording->requests.size(), 1u);
    EXPECT_FLOAT_EQ(spawner->getCheckTimer(), 2.0f);
}

// A failed attempt is not retried early: the next check is a full interval
// away, as after a successful one.
TEST_F(AutoCellSpawnerTest, AFailedSpawnWaitsTheFullInterval)
{
    Rule rule;
    rule.min = 1;
    rule.interval = 2.0f;
    RefPtr<AutoCellSpawner> spawner = make(rule);
    // While refusing, the recorder notes the request but places no cell. That drives both failure
    // lines below.
    recording->refusing = true;
    checkNow(spawner.get());
    EXPECT_EQ(recording->requests.size(), 1u);
    EXPECT_FLOAT_EQ(spawner->getCheckTimer(), 2.0f);
    EXPECT_EQ(logged(kNoTargets), 1);
    EXPECT_EQ(logged(kSpawnFailed), 1);

    // 1.9 of the 2.0 seconds leaves the timer short. The further 0.2 crosses zero and the next
    // request comes.
    spawner->update(1.9f);
    EXPECT_EQ(recording->requests.size(), 1u);
    spawner->update(0.2f);
    EXPECT_EQ(recording->requests.size(), 2u);
}

TEST_F(AutoCellSpawnerTest, WithoutSpawnClassesEveryCheckBelowTheTargetLogsAFailure)
{
    Rule rule;
    // An empty spawn list yields no spawn classes, so checks request nothing. Each check still
    // logs "spawn failed" but never the no-targets line.
    rule.spawn = "";
    rule.min = 1;
    RefPtr<AutoCellSpawner> spawner = make(rule);
    checkNow(spawner.get());
    checkNow(spawner.get());
    EXPECT_TRUE(recording->requests.empty());
    EXPECT_EQ(logged(kSpawnFailed), 2);
    EXPECT_EQ(logged(kNoTargets), 0);
}

TEST_F(AutoCellSpawnerTest, ItsLinesLogOnlyWhileDebugLoggingIsOn)
{
    Rule rule;
    rule.spawn = "";
    rule.min = 1;
    RefPtr<AutoCellSpawner> spawner = make(rule);
    // Logging is turned off after the spawner is made, and the failure still goes unlogged, so the
    // flag is read when each line is logged.
    debug->logging = false;
    checkNow(spawner.get());
    EXPECT_EQ(logged("spawn failed"), 0);
}

TEST_F(AutoCellSpawnerTest, AnIntervalOfZeroStopsTheSpawnerAfterItsFirstCheck)
{
    Rule rule;
    rule.min = 5;
    rule.interval = 0.0f;
    RefPtr<AutoCellSpawner> spawner = make(rule);
    checkNow(spawner.get());
    // Ten seconds pass without another request, so an interval of 0 never schedules a second
    // check.
    for (int k = 0; k < 10; ++k)
        spawner->update(1.0f);
    EXPECT_EQ(recording->requests.size(), 1u);
}

TEST_F(AutoCellSpawnerTest, TheEffectPlaysAtEachCellItSpawns)
{
    // The fake app collects the effects played while it exists. With two spawn classes, one check
    // spawns two cells and so plays two effects.
    testsupport::FakeVornhelmApp app;
    Rule rule;
    rule.spawn = "kraken,medusa";
    rule.min = 1;
    rule.fx = "spawnsparkle";
    RefPtr<AutoCellSpawner> spawner = make(rule);
    checkNow(spawner.get());
    ASSERT_EQ(app.effectsAt.size(), 2u);
    EXPECT_EQ(app.effectsAt[0].name, "spawnsparkle");
}

// In play every kept spawner runs with the frame.
TEST_F(AutoCellSpawnerTest, PlayUpdatesTheLevelsSpawners)
{
    Rule rule;
    rule.min = 1;
    rule.interval = 1.0f;
    levelClass->autoSpawners.push_back(classOf(rule));
    // No endpoints wanted: only the spawner places cells.
    levelClass->desiredEndpoints = 0;
    remake();
    // Only in the play state does the level's update drive its spawners.
    level->changeState(level->playState.get());
    level->spawners.front()->setCheckTimer(0.5f);
    // Six steps of 0.1 pass the 0.5 timer once. The 1.0 interval that follows puts the next check
    // out of reach, so exactly one request is made.
    for (int k = 0; k < 6; ++k)
        level->update(0.1f);
    EXPECT_EQ(recording->requests, std::vector<std::string>{"kraken @ __default,rim"});
}

} // namespace
