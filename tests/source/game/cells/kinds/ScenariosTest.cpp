// The board scenarios with real cells: a normal cell turning its path, energy
// cells lighting the path between them and emitting it to the level, the
// colour test, diagonal links, and a column refilled from its feeder.
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/UnlockProcessor.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/gamelevel/GameLevelStates.h"
#include "tests/support/game/KindsBoard.h"
#include "tests/support/game/MeterRanks.h"
#include "tests/support/game/SequenceItems.h"
#include "tests/support/game/StubProcessorMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testsupport::KindsBoard;

namespace {

std::string stateOf(CBaseCell* cell)
{
    CBaseCell::GameCellState* state = cell ? cell->getCurrentState() : nullptr;
    return state ? state->getDebugName() : "none";
}

std::string imageOf(CBaseCell* cell)
{
    return cell ? cell->getImageStack()->getImageState() : "none";
}

class TurningPaths : public KindsBoard {
protected:
    void begin(const std::string& pathID)
    {
        place(0, 0, "normal", pathID);
        start();
        run(0.1f);
        cell = cellAt(0, 0);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(stateOf(cell), "Idle");
        level->tally = 0;
    }
    CPathedCell* cell = nullptr;
};

// Scenario 2: the path turns with the cell.
TEST_F(TurningPaths, Scenario2ARightClickTurnsThePathOneSideClockwise)
{
    begin("03");
    cell->click(true);
    run(0.2f);
    EXPECT_EQ(pathOf(0, 0), "14");
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(1));
    EXPECT_EQ(stateOf(cell), "Idle");
}

TEST_F(TurningPaths, Scenario2ALeftClickTurnsItCounterclockwise)
{
    begin("03");
    cell->click(false);
    run(0.2f);
    EXPECT_EQ(pathOf(0, 0), "25");
}

TEST_F(TurningPaths, Scenario2FiveRightClicksInOneFrameTurnFourSides)
{
    begin("03");
    for (int i = 0; i < 5; ++i)
        cell->click(true);
    run(1.0f);
    EXPECT_EQ(pathOf(0, 0), "14");
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(4));
    EXPECT_EQ(level->tally, 4);
}

TEST_F(TurningPaths, Scenario2LeftThenRightBeforeTheSideEndsKeepThePath)
{
    begin("03");
    cell->click(false);
    frame(0.05f);
    cell->click(true);
    run(0.3f);
    EXPECT_EQ(pathOf(0, 0), "03");
    EXPECT_EQ(cell->getOrientation(), Direction::up);
}

TEST_F(TurningPaths, Scenario2ATurnOfAPathWithOneSideGap)
{
    begin("05");
    cell->click(true);
    run(0.2f);
    EXPECT_EQ(pathOf(0, 0), "01");
}

TEST_F(TurningPaths, ThePathIsOffWhileTheCellTurns)
{
    begin("03");
    ASSERT_TRUE(cell->getSegment()->isActive());
    cell->click(true);
    EXPECT_FALSE(cell->getSegment()->isActive());
    run(0.2f);
    EXPECT_TRUE(cell->getSegment()->isActive());
}

// Scenario 5's two layouts: "eup" at (0, 0), "normal" and "edown" in the
// column to its right or left, the energiser turned toward them.
struct DiagonalSide {
    bool right;
    int column;
    const char* middle;
    const char* turned;
};
constexpr DiagonalSide kDiagonalSides[] = {{true, 1, "04", "1"}, {false, -1, "02", "5"}};

// Scenario 3: "eup", a normal cell and "edown" in column 0 under a feeder;
// and scenario 5's diagonal layouts.
class Column : public KindsBoard {
protected:
    // The networks the level hands over go to stub processors, which keep
    // them (the unlocking tests have the real processor class instead).
    void catchNetworks() { caught = std::make_unique<testsupport::StubProcessorMaker>(testData.get(), slots); }
    std::vector<PathSegmentList> completed() const
    {
        return caught ? caught->networks() : std::vector<PathSegmentList>();
    }
    // A new board of the layout, its energiser turned toward the others.
    void diagonal(const DiagonalSide& side)
    {
        boardClass = new GameboardClass;
        if (caught)
            caught->made.clear();
        place(0, 0, "eup");
        place(side.column, 1, "normal", side.middle);
        place(side.column, 2, "edown");
        start();
        run(0.1f);
        cellAt(0, 0)->click(side.right);
        run(0.3f);
    }
    void begin(const std::string& middle = "14")
    {
        place(0, 0, "eup");
        place(0, 1, "normal", middle);
        place(0, 2, "edown");
        PotClass feeder;
        feeder.spawningPoolId = "feed";
        feeder.stayEmpty = true;
        placePot(0, 3, feeder);
        RefPtr<CellSpawningPoolClass> feed = new CellSpawningPoolClass;
        testsupport::addItem(*feed, {{"cellclass", "normal"}, {"pathid", "03"}});
        testData->addItem(dataItemKey<CellSpawningPoolClass>("feed"), feed);
        boardClass->cellSpawningPools["feed"] = "feed";
        start();
        run(0.1f);
    }
    // Three-segment paths from one energy cell to the other.
    int completedPaths() const
    {
        int count = 0;
        for (const PathSegmentList& path : completed())
            count += path.size() == 3 ? 1 : 0;
        return count;
    }

    std::unique_ptr<testsupport::StubProcessorMaker> caught;
};

TEST_F(Column, Scenario3ALeftClickJoinsTheEnergyCellsAndThePathReachesTheLevel)
{
    catchNetworks();
    begin();
    EXPECT_TRUE(completed().empty());
    cellAt(0, 1)->click(false);
    run(0.3f);
    EXPECT_EQ(pathOf(0, 1), "03");
    EXPECT_EQ(imageOf(cellAt(0, 1)), "gold_energized");
    EXPECT_GE(completedPaths(), 2);
    for (const PathSegmentList& path : completed()) {
        ASSERT_EQ(path.size(), 3u);
        EXPECT_EQ(path[1], cellAt(0, 1)->getSegment());
    }
    EXPECT_EQ(played("energize"), 3);  // each cell once
}

TEST_F(Column, Scenario4EnergyCellsOfTwoColoursLightThePathButCompleteNothing)
{
    findDataItemAs<CellClass>("edown")->attributes.set("unlockcolour", "blue");
    catchNetworks();
    begin();
    EXPECT_EQ(imageOf(cellAt(0, 0)), "gold_energized");
    EXPECT_EQ(imageOf(cellAt(0, 1)), "normal");
    EXPECT_EQ(imageOf(cellAt(0, 2)), "gold_energized");
    cellAt(0, 1)->click(false);
    run(0.3f);
    EXPECT_EQ(imageOf(cellAt(0, 1)), "gold_energized");
    EXPECT_TRUE(completed().empty());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(stateOf(cellAt(0, row)), "Idle") << row;
}

TEST_F(Column, ACellThatTurnsAwayLosesTheEnergyAndSaysSoOnce)
{
    catchNetworks();
    begin("03");
    ASSERT_EQ(imageOf(cellAt(0, 1)), "gold_energized");
    ASSERT_EQ(played("energize"), 3);
    cellAt(0, 1)->click(true);
    run(0.3f);
    EXPECT_EQ(imageOf(cellAt(0, 1)), "normal");
    EXPECT_EQ(played("deenergize"), 1);
    EXPECT_EQ(played("energize"), 3);
}

// Scenario 5: the energiser turned toward a diagonal neighbour, both ways.
TEST_F(Column, Scenario5DiagonalLinksCompleteThePath)
{
    catchNetworks();
    for (const DiagonalSide& side : kDiagonalSides) {
        SCOPED_TRACE(side.turned);
        diagonal(side);
        EXPECT_EQ(pathOf(0, 0), side.turned);
        ASSERT_FALSE(completed().empty());
        EXPECT_EQ(completed().front().size(), 3u);
    }
}

// Scenario 6: a column popped at once refills from its feeder, bottom up.
TEST_F(KindsBoard, Scenario6APoppedColumnRefillsFromItsFeederBottomUp)
{
    for (int row = 0; row < 3; ++row)
        place(0, row, "normal", "03");
    PotClass feeder;
    feeder.spawningPoolId = "feed";
    feeder.stayEmpty = true;
    placePot(0, 3, feeder);
    RefPtr<CellSpawningPoolClass> feed = new CellSpawningPoolClass;
    for (const char* id : {"03", "14", "25"})
        testsupport::addItem(*feed, {{"cellclass", "normal"}, {"pathid", id}});
    testData->addItem(dataItemKey<CellSpawningPoolClass>("feed"), feed);
    boardClass->cellSpawningPools["feed"] = "feed";
    start();
    run(0.1f);
    const int landed = played("land");
    const size_t registered = level->allCells.size();
    std::vector<RefPtr<CPathedCell>> popped;
    for (int row = 0; row < 3; ++row)
        popped.push_back(cellAt(0, row));
    for (const RefPtr<CPathedCell>& cell : popped)
        cell->pop();
    run(3.0f);
    EXPECT_EQ(pathOf(0, 0), "03");
    EXPECT_EQ(pathOf(0, 1), "14");
    EXPECT_EQ(pathOf(0, 2), "25");
    EXPECT_EQ(level->allCells.size(), registered);  // three new cells, then the feeder stops
    EXPECT_EQ(played("land") - landed, 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(stateOf(cellAt(0, row)), "Idle") << row;
}

// A host pot with a pool of its own feeds the pots below it but is never
// filled from above: emptied, it stays empty and the cell above stays put.
TEST_F(KindsBoard, Scenario6AFeedingHostPotIsNeverRefilledFromAbove)
{
    place(0, 0, "normal", "03");
    PotClass feeding;
    feeding.spawningPoolId = "feed";
    feeding.initialPathId = "03";
    placePot(0, 1, feeding);
    place(0, 2, "normal", "14");
    RefPtr<CellSpawningPoolClass> feed = new CellSpawningPoolClass;
    testsupport::addItem(*feed, {{"cellclass", "normal"}, {"pathid", "25"}});
    testData->addItem(dataItemKey<CellSpawningPoolClass>("feed"), feed);
    boardClass->cellSpawningPools["feed"] = "feed";
    start();
    run(0.1f);
    const RefPtr<CPathedCell> above = cellAt(0, 2);
    cellAt(0, 1)->pop();
    run(2.0f);
    EXPECT_EQ(cellAt(0, 1), nullptr);
    EXPECT_EQ(cellAt(0, 2), above.get());
    EXPECT_EQ(pathOf(0, 0), "03");
}

} // namespace

// Scenarios 3, 7 and 8 to the end: the completed paths unlock through the
// unlock processor "default", and every cell pays one coin in gold.
namespace {

class Unlocking : public Column {
protected:
    Unlocking()
    {
        // The coins thrown are read off the recording HUD.
        recordHud();
        addUnlockProcessor();
        testsupport::MeterRanks::give(findDataItemAs<PathLengthMeterClass>(levelClass->pathLengthMeterClass));
        CellRewardClass* coin = addReward("onecoin");
        addAction(coin, false, 0.0f, "popcoin", {{"flipanim", "goldCoinFlip"}, {"value", "1"}});
        for (const char* name : {"normal", "eup", "edown"})
            findDataItemAs<CellClass>(name)->colourRewards["gold"].reward = "onecoin";
    }
    UnlockProcessor* processor() const
    {
        const auto& active = level->unlockProcessors.getActive();
        return active.empty() ? nullptr : dynamic_cast<UnlockProcessor*>(active.front().get());
    }
    // Frames until the processor is in the state; false when it never gets there.
    bool runUntil(UnlockProcessor* p, const std::string& state, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            if (p->getStateName() == state)
                return true;
            run(0.02f);
        }
        return p->getStateName() == state;
    }
    std::size_t activeProcessors() const { return level->unlockProcessors.getActive().size(); }
    int tallies() const
    {
        return static_cast<int>(std::count_if(gameMgr.events.begin(), gameMgr.events.end(),
                                              [](const auto& event) { return event.names == "tally"; }));
    }
    std::vector<RefPtr<CPathedCell>> columnCells()
    {
        return {cellAt(0, 0), cellAt(0, 1), cellAt(0, 2)};
    }
};

TEST_F(Unlocking, Scenario3TheColumnPreviewsSparklesPaysPopsAndRefills)
{
    begin();
    const std::vector<RefPtr<CPathedCell>> unlocked = columnCells();
    cellAt(0, 1)->click(false);
    run(0.3f);
    ASSERT_EQ(activeProcessors(), 1u);
    RefPtr<UnlockProcessor> p = processor();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getNetworks().size(), 1u);
    for (const RefPtr<CPathedCell>& cell : unlocked)
        EXPECT_EQ(stateOf(cell.get()), "Previewing");

    ASSERT_TRUE(runUntil(p.get(), "UnlockingNetwork", 0.5f));
    EXPECT_EQ(p->getLiveSparkleCount(), 1u);
    EXPECT_TRUE(hud.coins.empty());

    ASSERT_TRUE(runUntil(p.get(), "Dead", 8.0f));
    EXPECT_EQ(activeProcessors(), 0u);
    EXPECT_EQ(hud.coins.size(), 3u);
    EXPECT_EQ(testsupport::MeterRanks::lit(level->pathMeter.get()), 3);
    EXPECT_EQ(tallies(), 1);
    EXPECT_EQ(played("pop"), 1);
    for (const RefPtr<CPathedCell>& cell : unlocked)
        EXPECT_EQ(stateOf(cell.get()), "Condemned");

    run(3.0f);
    // The unlocked network gave the level its turn once the board settled.
    EXPECT_EQ(level->turnCount, 1);
    for (int row = 0; row < 3; ++row) {
        ASSERT_NE(cellAt(0, row), nullptr) << row;
        EXPECT_NE(cellAt(0, row), unlocked[row].get()) << row;
        EXPECT_EQ(stateOf(cellAt(0, row)), "Idle") << row;
    }
}

// A click during the grace cancels the unlock; it comes when the network
// forms again.
TEST_F(Unlocking, Scenario7AClickInThePreviewCancelsTheUnlock)
{
    begin();
    const std::vector<RefPtr<CPathedCell>> column = columnCells();
    cellAt(0, 1)->click(false);
    run(0.3f);
    ASSERT_EQ(activeProcessors(), 1u);
    RefPtr<UnlockProcessor> first = processor();
    cellAt(0, 1)->click(false);
    EXPECT_EQ(first->getStateName(), "Dead");
    run(6.0f);
    EXPECT_EQ(level->turnCount, 0);
    EXPECT_TRUE(hud.coins.empty());
    for (const RefPtr<CPathedCell>& cell : column)
        EXPECT_EQ(stateOf(cell.get()), "Idle");
    EXPECT_EQ(activeProcessors(), 0u);

    for (int turns = 0; turns < 6 && pathOf(0, 1) != "03"; ++turns) {
        cellAt(0, 1)->click(false);
        run(0.3f);
    }
    ASSERT_EQ(pathOf(0, 1), "03");
    ASSERT_EQ(activeProcessors(), 1u);
    const RefPtr<UnlockProcessor> second = processor();
    ASSERT_TRUE(runUntil(second.get(), "Dead", 9.0f));
    EXPECT_EQ(hud.coins.size(), 3u);
    run(1.0f);
    EXPECT_EQ(level->turnCount, 1);
}

// Scenario 5's diagonal networks unlock like the column's.
TEST_F(Unlocking, Scenario5DiagonalNetworksUnlock)
{
    for (const DiagonalSide& side : kDiagonalSides) {
        SCOPED_TRACE(side.turned);
        hud.coins.clear();
        diagonal(side);
        ASSERT_EQ(activeProcessors(), 1u);
        const RefPtr<UnlockProcessor> p = processor();
        ASSERT_TRUE(runUntil(p.get(), "Dead", 9.0f));
        EXPECT_EQ(hud.coins.size(), 3u);
    }
}

// A frenzy-rewarded cell waits for the frenzy cool-down's arming, then pays
// within 0.1 s.
TEST_F(Unlocking, TheFrenzyCoolDownArmsTheFrenzyRewardedCells)
{
    CellRewardClass* frenzy = addReward("frenzyreward");
    addAction(frenzy, false, 0.0f, "popcoin", {{"flipanim", "goldCoinFlip"}, {"value", "1"}});
    begin();
    ASSERT_EQ(activeProcessors(), 0u);
    startFrenzy();
    cellAt(0, 1)->click(true);
    ASSERT_EQ(stateOf(cellAt(0, 1)), "Reward");
    ASSERT_EQ(level->frenzyRewardedCells.size(), 1u);
    run(1.0f);
    EXPECT_TRUE(hud.coins.empty());
    level->changeState(level->clickFrenzyCooldownState.get());
    run(0.12f);
    EXPECT_EQ(hud.coins.size(), 1u);
    run(2.0f);  // the cool-down's end
    EXPECT_EQ(level->getCurrentState(), level->playState.get());
    EXPECT_TRUE(level->frenzyRewardedCells.empty());
}

// Scenario 8: the path eup (0,1) - "14" at (1,2) - edown (2,2); the middle
// cell's reward strikes lightning down its column, where two idle cells
// stand. Adopted cells are paid as extras; every cell pays one coin.
class Lightning : public Unlocking {
protected:
    void begin(bool prepare)
    {
        addCellClass("zapper", "normal")->canHostPaths = true;
        CellClass* zapper = findDataItemAs<CellClass>("zapper");
        CellRewardClass* zapping = addReward("zapcoin");
        addAction(zapping, false, 0.0f, "popcoin", {{"flipanim", "goldCoinFlip"}, {"value", "1"}});
        addAction(zapping, prepare, 0.0f, "lightning", {{"energizecolour", "gold"}});
        zapper->colourRewards["gold"].reward = "zapcoin";
        findDataItemAs<CellClass>("normal")->colourRewards["gold"].extraReward = "onecoin";
        place(0, 1, "eup");
        place(1, 0, "normal", "03");
        place(1, 1, "normal", "03");
        place(1, 2, "zapper", "14");
        place(2, 2, "edown");
        start();
        run(0.1f);
        struck = {cellAt(1, 0), cellAt(1, 1)};
        unlocked = {cellAt(0, 1), cellAt(1, 2), cellAt(2, 2)};
        cellAt(0, 1)->click(true);
        cellAt(2, 2)->click(true);
        run(0.3f);
        ASSERT_EQ(pathOf(0, 1), "1");
        ASSERT_EQ(pathOf(2, 2), "4");
        ASSERT_EQ(activeProcessors(), 1u);
        const RefPtr<UnlockProcessor> p = processor();
        ASSERT_TRUE(runUntil(p.get(), "Dead", 12.0f));
    }
    std::vector<RefPtr<CPathedCell>> struck;
    std::vector<RefPtr<CPathedCell>> unlocked;
};

TEST_F(Lightning, Scenario8CellsStruckWhileTheRewardPreparesAreAdoptedPaidAndPopped)
{
    begin(true);
    for (const RefPtr<CPathedCell>& cell : struck) {
        EXPECT_TRUE(cell->isLightningZapped());
        EXPECT_EQ(stateOf(cell.get()), "Condemned");
    }
    for (const RefPtr<CPathedCell>& cell : unlocked)
        EXPECT_EQ(stateOf(cell.get()), "Condemned");
    EXPECT_EQ(hud.coins.size(), 5u);
    EXPECT_EQ(played("pop"), 1);
}

TEST_F(Lightning, Scenario8CellsStruckWhileTheRewardIsGivenAreNeitherPaidNorPopped)
{
    begin(false);
    for (const RefPtr<CPathedCell>& cell : struck) {
        EXPECT_TRUE(cell->isLightningZapped());
        EXPECT_NE(stateOf(cell.get()), "Condemned");
    }
    for (const RefPtr<CPathedCell>& cell : unlocked)
        EXPECT_EQ(stateOf(cell.get()), "Condemned");
    EXPECT_EQ(hud.coins.size(), 3u);
}

} // namespace
