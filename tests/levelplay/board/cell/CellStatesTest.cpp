// The cell's states on a board of real pots: turning side by side from clicks,
// falling pot to pot in fixed steps and landing, the time bomb, and the
// lightning zap that breaks a turn or a fall off.
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/cell/FallingState.h"
#include "source/game/board/cell/RotatingState.h"
#include "source/game/board/cell/TimeBombState.h"
#include "tests/levelplay/board/cell/CellFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TestCell;

namespace {

class Turns : public CellFixture {
protected:
    void SetUp() override
    {
        column(0, 1);
        start();
        cell = cellAt(0, 0);
        ASSERT_NE(cell, nullptr);
        level->tally = 0;
    }
    void run(float seconds, float dt = 0.02f)
    {
        for (float t = 0.0f; t < seconds; t += dt)
            cell->update(dt);
    }
    TestCell* cell = nullptr;
};

// Scenario 2, the rotation half: one right click and 0.2 s of updates turn the
// cell one side clockwise and bring it back to rest.
TEST_F(Turns, Scenario2OneRightClickTurnsOneSide)
{
    EXPECT_EQ(stateOf(cell), "Idle");
    cell->click(true);
    EXPECT_EQ(stateOf(cell), "Rotating");
    EXPECT_EQ(played("rotate"), 1);
    run(0.2f);
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(1));
    EXPECT_EQ(stateOf(cell), "Idle");
    EXPECT_EQ(cell->pathTurns, std::vector<int>{1});
    EXPECT_EQ(level->tally, 1);
    EXPECT_EQ(count(cell->hooks, "rotationStart"), 1);
    EXPECT_EQ(count(cell->hooks, "rotationEnd"), 1);
}

TEST_F(Turns, FiveRightClicksQueueFourSides)
{
    for (int i = 0; i < 5; ++i)
        cell->click(true);
    EXPECT_EQ(level->tally, 4);
    run(1.0f);
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(4));
    EXPECT_EQ(cell->pathTurns, std::vector<int>{4});
    EXPECT_EQ(stateOf(cell), "Idle");
}

TEST_F(Turns, FourLeftClicksTurnCounterclockwise)
{
    for (int i = 0; i < 4; ++i)
        cell->click(false);
    run(1.0f);
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(2));
    EXPECT_EQ(cell->pathTurns, std::vector<int>{2});
}

TEST_F(Turns, LeftThenRightBeforeTheSideEndsTurnsBackToTheStart)
{
    cell->click(false);
    cell->update(0.05f);
    cell->click(true);
    run(0.3f);
    EXPECT_EQ(stateOf(cell), "Idle");
    EXPECT_EQ(cell->getOrientation(), Direction::up);
    EXPECT_EQ(cell->pathTurns, std::vector<int>{0});
}

TEST_F(Turns, AStepOfASixthOfASecondEndsASideInOneUpdate)
{
    for (float dt : {1.0f / 6.0f, 0.33f}) {
        cell->click(true);
        cell->update(dt);
        EXPECT_EQ(stateOf(cell), "Idle") << dt;
    }
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(2));
}

TEST_F(Turns, ANoRotateClassIgnoresClicks)
{
    normal->noRotate = true;
    cell->click(true);
    EXPECT_EQ(stateOf(cell), "Idle");
    EXPECT_EQ(level->tally, 0);
}

TEST_F(Turns, AZapMidTurnKeepsTheOldOrientationAndPath)
{
    cell->click(true);
    cell->update(0.05f);
    cell->zapWithLightning("gold");
    EXPECT_EQ(stateOf(cell), "Idle");
    EXPECT_TRUE(cell->isLightningZapped());
    cell->update(0.5f);
    EXPECT_EQ(cell->getOrientation(), Direction::up);
    EXPECT_TRUE(cell->pathTurns.empty());
}

TEST_F(Turns, AKeptRotationTurnsOnUntilReleasedAndThePathTakesEverySide)
{
    cell->setKeepRotating(true);
    cell->click(true);
    run(0.5f, 0.05f);  // about three sides
    EXPECT_EQ(stateOf(cell), "Rotating");
    cell->setKeepRotating(false);
    run(1.0f, 0.05f);
    EXPECT_EQ(stateOf(cell), "Idle");
    ASSERT_EQ(cell->pathTurns.size(), 1u);
    EXPECT_GE(cell->pathTurns[0], 3);
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(cell->pathTurns[0]));
}

// A step long enough to finish a side while the cell keeps rotating commits
// the side to the orientation; the path still takes it when the turn ends.
TEST_F(Turns, ASideCommittedWhileKeptRotatingStillReachesThePath)
{
    cell->setKeepRotating(true);
    cell->click(true);
    cell->update(0.2f);  // the first side ends at once
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(1));
    cell->setKeepRotating(false);
    cell->update(0.2f);
    EXPECT_EQ(stateOf(cell), "Idle");
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(2));
    EXPECT_EQ(cell->pathTurns, std::vector<int>{2});
}

// Column 0, rows 0..3: a test cell at each.
class Falls : public CellFixture {
protected:
    void SetUp() override
    {
        column(0, 4);
        start();
        normal->fallStartSpeed = {60.0f, 60.0f};
        normal->fallAccel = {900.0f, 900.0f};
    }
};

TEST_F(Falls, ThroughTwoEmptyPotsOneFallWaitsAtTheLastPotAndLandsThere)
{
    empty(0, 3);
    empty(0, 2);
    empty(0, 1);
    RefPtr<TestCell> cell = dynamic_cast<TestCell*>(level->spawnCell("normal", "normal", ""));
    ASSERT_NE(cell, nullptr);
    at(0, 3)->asHostPot()->setContents(cell.get());
    EXPECT_EQ(announcements(cell.get()), 0);  // about to fall on
    int restingSteps = 0;
    for (int step = 0; step < 60; ++step) {
        cell->update(CBaseCell::FallingState::kStep);
        if (cell->isFalling() && cell->getPot() == at(0, 1) && cell->getPosition().x == 0.0f &&
            cell->getPosition().y == 0.0f)
            ++restingSteps;
        if (step > 0 && !cell->isFalling())
            break;
    }
    EXPECT_EQ(cell->getPot(), at(0, 1));
    EXPECT_EQ(at(0, 1)->getContents(), cell.get());
    EXPECT_EQ(at(0, 2)->getContents(), nullptr);
    EXPECT_EQ(count(cell->hooks, "fallStart"), 1);
    EXPECT_EQ(count(cell->hooks, "fallEnd"), 1);
    // Two steps at the centre still falling, the third lands.
    EXPECT_EQ(restingSteps, 2);
    EXPECT_EQ(played("land"), 1);
    EXPECT_EQ(stateOf(cell.get()), "Idle");
    EXPECT_EQ(cell->getPosition().y, 0.0f);
    // Registered where it came to rest, not on the way.
    EXPECT_EQ(announcements(cell.get()), 1);
    EXPECT_FALSE(cell->isLevelRegistrationPending());
}

TEST_F(Falls, ASlowFrameLandsOnce)
{
    RefPtr<TestCell> cell = cellAt(0, 3);
    // Dropped in from the pot above, as a feeder drops a cell.
    cell->setPosition({0.0f, -56.0f});
    cell->fall(Direction::down);
    cell->update(0.33f);
    EXPECT_EQ(stateOf(cell.get()), "Idle");
    EXPECT_EQ(played("land"), 1);
    EXPECT_EQ(count(cell->hooks, "enterIdle"), 2);  // at the start and on landing
}

TEST_F(Falls, ACellThatCannotFallOrIsBusyStays)
{
    TestCell* turning = cellAt(0, 2);
    empty(0, 1);
    turning->click(true);
    turning->fall(Direction::down);
    EXPECT_EQ(stateOf(turning), "Rotating");

    normal->canFall = false;
    TestCell* fixed = cellAt(0, 3);
    empty(0, 2);
    fixed->update(0.02f);
    fixed->update(0.02f);
    EXPECT_EQ(stateOf(fixed), "Idle");
    EXPECT_EQ(fixed->getPot(), at(0, 3));
}

TEST_F(Falls, AZapMidFallStopsTheCellWhereItIs)
{
    RefPtr<TestCell> cell = cellAt(0, 3);
    empty(0, 2);
    for (int i = 0; i < 4; ++i)
        cell->update(CBaseCell::FallingState::kStep);
    ASSERT_TRUE(cell->isFalling());
    cell->zapWithLightning("silver");
    EXPECT_EQ(stateOf(cell.get()), "Idle");
    EXPECT_NE(cell->getPosition().y, 0.0f);
}

// A cell that falls on sits in the next pot when the fall's move has let
// go of it in the pot above; nothing else holds it meanwhile.
TEST_F(Falls, ACellHeldOnlyByItsPotSurvivesTheMoveBetweenPots)
{
    cells.made.clear();
    CBaseCell* cell = cellAt(0, 3);
    ASSERT_EQ(cell->getRefCount(), 1);
    empty(0, 2);
    for (int i = 0; i < 40 && cell->getPot() != at(0, 2); ++i)
        cell->update(CBaseCell::FallingState::kStep);
    EXPECT_EQ(at(0, 2)->getContents(), static_cast<IPotContents*>(cell));
    EXPECT_EQ(cell->getRefCount(), 1);
}

class TimeBombs : public CellFixture {
protected:
    void SetUp() override
    {
        column(0, 2);
        start();
    }
};

TEST_F(TimeBombs, AnIndestructibleCellReturnsToIdleAfterTheMaximumAndATenth)
{
    normal->indestructable = true;
    TestCell* cell = cellAt(0, 1);
    cell->startTimeBomb(2.0f, 4.0f);
    EXPECT_EQ(stateOf(cell), "Timebomb");
    EXPECT_TRUE(level->pendingCells.count(cell));
    for (int i = 0; i < 41; ++i)
        cell->update(0.1f);
    EXPECT_EQ(stateOf(cell), "Timebomb");  // 4.1 s
    cell->update(0.11f);
    EXPECT_EQ(stateOf(cell), "Idle");
    EXPECT_EQ(at(0, 1)->getContents(), static_cast<IPotContents*>(cell));
}

TEST_F(TimeBombs, AnyOtherCellPopsWithinTheRange)
{
    RefPtr<TestCell> cell = cellAt(0, 1);
    cell->startTimeBomb(2.0f, 4.0f);
    auto* bomb = static_cast<CBaseCell::TimeBombState*>(cell->getCurrentState());
    EXPECT_GE(bomb->getRemaining(), 2.0f);
    EXPECT_LE(bomb->getRemaining(), 4.0f);
    for (int i = 0; i < 19; ++i)
        cell->update(0.1f);
    EXPECT_EQ(stateOf(cell.get()), "Timebomb");
    for (int i = 0; i < 22 && at(0, 1)->getContents(); ++i)
        cell->update(0.1f);
    EXPECT_EQ(stateOf(cell.get()), "Condemned");
    EXPECT_EQ(at(0, 1)->getContents(), nullptr);
}

} // namespace
