// The board scenarios, played on a real level under the game's real HUD
// through the scenario fixture. Each scenario is written out in full where it
// first passes; later board issues add theirs and keep these passing.
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/GameboardClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Direction.h"
#include "source/game/gamelevel/GameLevelStates.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/GameTimer.h"
#include "source/game/hud/JackpotChest.h"
#include "source/game/hud/VornhelmHUD.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/SequenceItems.h"
#include "tests/support/game/StubCell.h"
#include "tests/support/game/StubCellClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using testsupport::BoardScenario;
using testsupport::StubCell;
using testsupport::StubPot;

namespace {

class BoardScenarios : public BoardScenario {
protected:
    // Columns 0..2, rows 0..2, and optionally column -1 as well.
    void threeColumns(bool withColumnMinusOne = false)
    {
        std::vector<Span> spans;
        if (withColumnMinusOne)
            spans.push_back({-1, 0, 3});
        for (int column = 0; column <= 2; ++column)
            spans.push_back({column, 0, 3});
        layOut(spans);
    }
    std::string neighbour(int column, int row, int side)
    {
        return nameOf(pot(column, row)->getNeighbour(Direction::fromSide(side)));
    }
};

// --- the game's HUD behind the level -------------------------------------------------------

// An untimed level on the real HUD: the chest takes part, stars from the
// level's rewards fill the real meter, and its button starts the level's
// click frenzy once the board idles.
TEST_F(BoardScenarios, StarsFillTheRealMeterWhoseButtonStartsTheLevelsFrenzy)
{
    levelClass->useJackpotChest = true;
    threeColumns();
    VornhelmHUD* real = realHud();
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(level->isTimed());
    ASSERT_NE(real->getJackpotChest(), nullptr);
    EXPECT_TRUE(real->getJackpotChest()->isEnabled());

    for (int star = 0; star < 3; ++star)
        activeHud()->addStar(1.0f, 0.0f, {400.0f, 300.0f});
    for (int frames = 0; frames < 400 && activeHud()->getFilledStars() < 3; ++frames)
        frame(0.05f);
    ASSERT_EQ(activeHud()->getFilledStars(), 3);
    frame(0.05f);
    ClickFrenzyMeter* meter = real->getClickFrenzyMeter();
    EXPECT_STREQ(meter->getCurrentState()->name(), "Ready");
    meter->forwardAction("go");
    for (int frames = 0; frames < 200 && level->getCurrentState() != level->clickFrenzyState.get(); ++frames)
        frame(0.05f);
    EXPECT_EQ(level->getCurrentState(), level->clickFrenzyState.get());
}

// A timed level on the real HUD: its sun timer runs with settled play (no
// endpoints wanted here) and the level leaves play when the time is up.
TEST_F(BoardScenarios, ATimedLevelRunsTheRealTimerUntilItsTimeIsUp)
{
    levelClass->levelTime = 2.0f;
    levelClass->desiredEndpoints = 0;
    threeColumns();
    VornhelmHUD* real = realHud();
    ASSERT_NE(real, nullptr);
    ASSERT_TRUE(level->isTimed());
    ASSERT_NE(real->getGameTimer(), nullptr);
    frame(0.5f);
    EXPECT_NEAR(real->getTimerTimeLeft(), 1.5f, 0.05f);
    EXPECT_TRUE(level->isPlaying());
    for (int frames = 0; frames < 40 && level->isPlaying(); ++frames)
        frame(0.1f);
    EXPECT_TRUE(real->isTimeUp());
    EXPECT_FALSE(level->isPlaying());
}

// Scenario 1: the geometry of a board of three vertical spans, spacing 48x56.
TEST_F(BoardScenarios, Scenario1Geometry)
{
    threeColumns();

    // The neighbours of (1, 1) by side, clockwise from the top.
    const char* const around[] = {"1,2", "2,1", "2,0", "1,0", "0,0", "0,1"};
    for (int side = 0; side < 6; ++side)
        EXPECT_EQ(neighbour(1, 1, side), around[side]) << "side " << side;

    // The corner (0, 0) has exactly three.
    const char* const corner[] = {"0,1", "1,1", "1,0", "none", "none", "none"};
    for (int side = 0; side < 6; ++side)
        EXPECT_EQ(neighbour(0, 0, side), corner[side]) << "side " << side;

    // Points of the level screen find the pots around them.
    const struct {
        float x, y;
        const char* pot;
    } points[] = {
        {48, 28, "1,0"}, {48, 0, "1,1"}, {48, -28, "1,1"}, {96, -56, "2,1"}, {200, 0, "none"},
    };
    for (const auto& p : points) {
        EXPECT_EQ(nameOf(click({p.x, p.y})), p.pot) << p.x << "," << p.y;
        if (StubPot* clicked = dynamic_cast<StubPot*>(board->getPotAt({p.x, p.y}))) {
            EXPECT_EQ(clicked->clicks.back(), false);
        }
    }
    EXPECT_EQ(pot(1, 1)->clicks.size(), 2u);

    // Every pot is the level's, under "__any" and its tags, and set up once.
    EXPECT_EQ(level->spawnTagMap["__any"].size(), 9u);
    for (int column = 0; column <= 2; ++column)
        for (int row = 0; row <= 2; ++row)
            EXPECT_EQ(pot(column, row)->finishSetups, 1) << column << "," << row;
}

TEST_F(BoardScenarios, Scenario1GeometryWithAColumnAtMinusOne)
{
    threeColumns(true);
    EXPECT_EQ(neighbour(-1, 0, 1), "0,0");
    EXPECT_EQ(nameOf(board->getPotAt({-48, 28})), "-1,0");
    // The board's position moves the level screen's points with it.
    board->setPosition({100.0f, 10.0f});
    EXPECT_EQ(nameOf(click({52.7f, 38.9f})), "-1,0");
}

TEST_F(BoardScenarios, TheMouseHoversOnePotAtATime)
{
    threeColumns();
    std::vector<std::string> journal;
    for (int column = 0; column <= 2; ++column)
        for (int row = 0; row <= 2; ++row)
            pot(column, row)->journal = &journal;
    hover({0, 0});
    hover({3, -4});
    hover({48, 28});
    hover({500, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"over 0,0", "out 0,0", "over 1,0", "out 1,0"}));
}

TEST_F(BoardScenarios, FramesUpdateEveryPotAndSettleTheLevel)
{
    threeColumns();
    // An energy cell of the level tells the passes: "rewalk" for each
    // recomputation, "search" for each refresh of the path images.
    StubCell::Kind kind;
    kind.energy = true;
    RefPtr<StubCell> energy = new StubCell(nullptr, kind);
    level->registerCell(energy.get());
    auto passes = [&](const char* call) { return std::count(energy->calls.begin(), energy->calls.end(), call); };
    const int before = pot(2, 2)->updates;
    level->markBoardChanged("scenario");
    frame(0.02f);
    // The recomputation, the frame's own update, then one settling try,
    // which clears the mark; the images once.
    EXPECT_EQ(pot(2, 2)->updates, before + 2);
    EXPECT_FLOAT_EQ(pot(2, 2)->lastStep, GameLevel::kSettleStep);
    EXPECT_FALSE(level->boardChanged);
    EXPECT_EQ(passes("rewalk"), 2);
    EXPECT_EQ(passes("search"), 1);
    frame(0.02f);
    // A quiet frame: one update with the frame's step, nothing recomputed.
    EXPECT_EQ(pot(0, 0)->updates, before + 3);
    EXPECT_FLOAT_EQ(pot(0, 0)->lastStep, 0.02f);
    EXPECT_EQ(passes("rewalk"), 2);
    EXPECT_EQ(passes("search"), 1);
    EXPECT_FALSE(engine().logContains("COULDN'T REACH BOARD STEADYSTATE"));
    level->onCellGoingAway(energy.get());
}

TEST_F(BoardScenarios, AReplacedPotLeavesTheLevelBeforeItsSuccessorJoins)
{
    threeColumns();
    RefPtr<StubPot> old = pot(1, 1);
    RefPtr<StubPot> replacement = new StubPot;
    board->placePot(replacement, 1, 1);
    for (const char* tag : {"__any", "__default"}) {
        const std::vector<IPot*>& pots = level->spawnTagMap[tag];
        EXPECT_EQ(pots.size(), 9u) << tag;
        EXPECT_EQ(std::count(pots.begin(), pots.end(), old.get()), 0) << tag;
        EXPECT_EQ(std::count(pots.begin(), pots.end(), replacement.get()), 1) << tag;
    }
}

// The board of the pool scenarios: no pots, the path-ID pool "default" of
// class "mixed" (the one item "03" at a random rotation) and the spawning
// pool "__default" of class "plain" (cells "a" with path ID "default").
class PoolScenarios : public BoardScenarios {
protected:
    PoolScenarios()
    {
        RefPtr<PathIDPoolClass> mixed = new PathIDPoolClass;
        testsupport::addItem(*mixed, {{"pathid", "03"}, {"rotation", "__rand"}});
        testData->addItem(dataItemKey<PathIDPoolClass>("mixed"), mixed);
        RefPtr<CellSpawningPoolClass> plain = new CellSpawningPoolClass;
        testsupport::addItem(*plain, {{"cellclass", "a"}});
        testData->addItem(dataItemKey<CellSpawningPoolClass>("plain"), plain);
        scenarioBoard->pathIdPools["default"] = "mixed";
        scenarioBoard->cellSpawningPools["__default"] = "plain";
        startLevel();
        cellClasses.add("a");
    }
    testsupport::StubCellClasses cellClasses{testData};
    std::vector<RefPtr<StubCell>>& made = cellClasses.made;
};

// Scenario 9, the pool part: a cell given the path spec "default" takes the
// next ID of the board's pool of that name, "03" turned by a random side.
TEST_F(PoolScenarios, Scenario9RandomlyTurnedPathIDsFromThePool)
{
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        ASSERT_NE(level->spawnCell("a", "normal", "default"), nullptr);
        ASSERT_EQ(made.back()->paths.size(), 1u);
        seen.insert(made.back()->paths[0].first);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"03", "14", "25"}));
}

TEST_F(PoolScenarios, TheLevelHandsOutTheBoardsSpawningPools)
{
    CellSpawningPool* pool = level->getSpawningPool("__default");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->getLevel(), static_cast<INormalGameLevel*>(level.get()));
    std::vector<std::string> tags;
    ASSERT_NE(pool->spawnCell(tags), nullptr);
    EXPECT_EQ(made.back()->kind.name, "a");
    EXPECT_EQ(made.back()->paths.size(), 1u);  // "default" through the path-ID pool
    EXPECT_EQ(level->getOrCreateSpawningPool("extra", "plain")->getDataClass(), pool->getDataClass());
    std::vector<CellSpawningPool*> all;
    level->collectSpawningPools(all);
    EXPECT_EQ(all.size(), 3u);  // with the level's empty "special" pool
    EXPECT_EQ(testsupport::errorOf([&] { level->getSpawningPool("unlisted"); }),
              "Could not find Spawning Pool Instance \"unlisted\"!!");
}

} // namespace
