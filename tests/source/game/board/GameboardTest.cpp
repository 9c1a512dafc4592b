// The board's own behaviour over stub pots: its layers, placing and replacing
// pots, the pot under a point, updates, hover, first cells, the backing and
// the middle pot.
#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "source/game/board/Gameboard.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/game/StubCell.h"
#include "tests/support/game/StubPot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::StubCell;
using testsupport::StubPot;

namespace {

class GameboardTest : public testsupport::HeadlessEngineTest {
protected:
    // Each test gets a new board built with a null argument.
    RefPtr<Gameboard> board = new Gameboard(nullptr);
    // Stub pots write their over, out and update events here, so tests can check both which events
    // happen and their order.
    std::vector<std::string> journal;

    // Pots get the name "column,row" unless the kind already has one, and lookups below identify
    // pots by that name. The returned raw pointer stays valid only while the board keeps the pot,
    // because the local RefPtr goes away on return.
    StubPot* place(int column, int row, StubPot::Kind kind = {})
    {
        if (kind.name.empty())
            kind.name = std::to_string(column) + "," + std::to_string(row);
        RefPtr<StubPot> pot = new StubPot(kind);
        pot->journal = &journal;
        board->placePot(pot, column, row);
        return pot;
    }
    // Rows 0..2 of columns 0..2, and column -1 when asked.
    void threeByThree(int lowestColumn = 0)
    {
        // sizeGrid takes the lowest and highest column and row, both inclusive. PotGrid::resize
        // takes counts instead.
        board->sizeGrid(lowestColumn, 0, 2, 2);
        for (int c = lowestColumn; c <= 2; ++c)
            for (int r = 0; r <= 2; ++r)
                place(c, r);
        // Neighbours are linked after every pot is placed, so that each pot can find all six of
        // its neighbours.
        board->linkNeighbours();
    }
    // Gives the container that holds one of the pot's layers, or null once the pot has left the
    // scene.
    static engine::Container* parentOf(IPot* pot, int layer)
    {
        return pot->asLayeredSceneObject()->getLayer(layer)->getSceneItem()->getParent();
    }
};

TEST_F(GameboardTest, SevenLayersWithTheCellLayerCurrent)
{
    // There are seven layers, and the cell layer (2) is the current one.
    EXPECT_EQ(board->getLayerCount(), 7);
    EXPECT_EQ(board->getCurrentLayer(), 2);
    // Each numbered layer item is a Container that holds the board's named container. Layer 5
    // holds three containers: the spare, the over-path and the over-cell one. Layers 1 and 6 stay
    // empty.
    const struct {
        int layer;
        const char* name;
        engine::Container* first;
    } layers[] = {
        {0, nullptr, board->getBackingContainer()},
        {2, "Gameboard: Cell Layer", board->getCellContainer()},
        {3, "Gameboard: SidePath Layer", board->getSidePathContainer()},
        {4, "Gameboard: Path Layer", board->getPathContainer()},
        {5, "Gameboard: OverPath Layer", board->getOverPathSpareContainer()},
    };
    for (const auto& l : layers) {
        auto* item = dynamic_cast<engine::Container*>(board->getLayerItem(l.layer));
        ASSERT_NE(item, nullptr) << l.layer;
        if (l.name) {
            EXPECT_EQ(item->getName(), l.name);
        }
        EXPECT_EQ(l.first->getParent(), item) << l.layer;
    }
    EXPECT_EQ(board->getOverPathContainer()->getParent(), board->getLayerItem(5));
    EXPECT_EQ(board->getOverCellContainer()->getParent(), board->getLayerItem(5));
    EXPECT_EQ(dynamic_cast<engine::Container*>(board->getLayerItem(1))->getChildCount(), 0);
    EXPECT_EQ(dynamic_cast<engine::Container*>(board->getLayerItem(6))->getChildCount(), 0);
}

// The spacing is 48 by 56, and rows go up as y falls. Odd column 1 sits half a row lower, so (1,0)
// is at (48, 28), and (0,1) is one row up at (0, -56).
TEST_F(GameboardTest, PlacedPotsSitAtTheirCentresWithTheirLayersInTheBoards)
{
    board->sizeGrid(0, 0, 1, 1);
    StubPot* pot = place(1, 0);
    StubPot::Kind side;
    side.sidePot = true;
    StubPot* sidePot = place(0, 1, side);

    EXPECT_EQ(pot->board, board.get());
    EXPECT_EQ(pot->getPosition(), engine::Vector2<float>(48.0f, 28.0f));
    EXPECT_EQ(sidePot->getPosition(), engine::Vector2<float>(0.0f, -56.0f));
    EXPECT_EQ(parentOf(pot, 0), board->getCellContainer());
    // A side pot's base layer goes to the side-path container instead of the cell container. Its
    // other four layers go to the same containers as an ordinary pot's.
    EXPECT_EQ(parentOf(sidePot, 0), board->getSidePathContainer());
    for (IPot* p : {static_cast<IPot*>(pot), static_cast<IPot*>(sidePot)}) {
        EXPECT_EQ(parentOf(p, 1), board->getPathContainer());
        EXPECT_EQ(parentOf(p, 2), board->getOverPathContainer());
        EXPECT_EQ(parentOf(p, 3), board->getOverCellContainer());
        EXPECT_EQ(parentOf(p, 4), board->getOverCellContainer());
    }
}

// Replacing a pot clears its board pointer and takes all five of its layers out of the scene.
TEST_F(GameboardTest, AReplacedPotLeavesTheBoardAndTheScene)
{
    board->sizeGrid(0, 0, 0, 0);
    RefPtr<StubPot> old = place(0, 0);
    RefPtr<StubPot> replacement = new StubPot;
    board->placePot(replacement, 0, 0);
    EXPECT_EQ(board->getPot(0, 0), replacement.get());
    EXPECT_EQ(old->board, nullptr);
    for (int layer = 0; layer < 5; ++layer)
        EXPECT_EQ(parentOf(old, layer), nullptr) << layer;
    EXPECT_EQ(parentOf(replacement, 0), board->getCellContainer());

    // Placing a pot where it already is changes nothing.
    board->placePot(replacement, 0, 0);
    EXPECT_EQ(replacement->board, board.get());
    EXPECT_EQ(parentOf(replacement, 0), board->getCellContainer());
}

// Column 2 is past the highest column (1), and row -1 is below row 0, so both calls are ignored
// and the pot is never attached.
TEST_F(GameboardTest, PotsOffTheGridAreNotPlaced)
{
    board->sizeGrid(0, 0, 1, 1);
    RefPtr<StubPot> pot = new StubPot;
    board->placePot(pot, 2, 0);
    board->placePot(pot, 0, -1);
    EXPECT_EQ(pot->board, nullptr);
    EXPECT_EQ(parentOf(pot, 0), nullptr);
}

// Columns -1..2 and rows 0..2. The point (48,0) in column 1 lies midway between the centres of
// (1,0) at 28 and (1,1) at -28, and it goes to row 1. The point (0,60) falls below row 0, and
// (200,0) lies past column 2.
TEST_F(GameboardTest, PointsFindThePotsAroundThem)
{
    threeByThree(-1);
    const struct {
        float x, y;
        const char* pot;  // null: none
    } cases[] = {
        {0, 0, "0,0"},     {48, 28, "1,0"},   {48, 0, "1,1"},  {48, -28, "1,1"},
        {96, -56, "2,1"},  {200, 0, nullptr}, {-48, 28, "-1,0"}, {0, 60, nullptr},
    };
    for (const auto& c : cases) {
        IPot* pot = board->getPotAt({c.x, c.y});
        const std::string found = pot ? static_cast<StubPot*>(pot)->kind.name : "none";
        EXPECT_EQ(found, c.pot ? c.pot : "none") << c.x << "," << c.y;
    }
}

// The point is divided by the scale after the cell container's offset is taken away: (106 - 10) /
// 2 = 48 and -56 / 2 = -28, which is the centre of (1,1).
TEST_F(GameboardTest, PointsFollowTheBoardsScaleAndTheCellContainer)
{
    threeByThree();
    board->setScale(2.0f);
    EXPECT_EQ(static_cast<StubPot*>(board->getPotAt({96, -56}))->kind.name, "1,1");
    board->getCellContainer()->setPosition(10.0f, 0.0f);
    EXPECT_EQ(static_cast<StubPot*>(board->getPotAt({106, -56}))->kind.name, "1,1");
}

// The pots are placed out of order, but updates run row by row: (0,0), then (1,0), then (1,1).
// Each pot gets the same step and exactly one refresh afterwards.
TEST_F(GameboardTest, UpdatesRunOverEveryPotInRowOrderThenRefresh)
{
    board->sizeGrid(0, 0, 1, 1);
    place(1, 1);
    place(0, 0);
    place(1, 0);
    board->update(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"update 0,0", "update 1,0", "update 1,1"}));
    for (IPot* pot : {board->getPot(0, 0), board->getPot(1, 0), board->getPot(1, 1)}) {
        EXPECT_FLOAT_EQ(static_cast<StubPot*>(pot)->lastStep, 0.25f);
        EXPECT_EQ(static_cast<StubPot*>(pot)->refreshes, 1);
    }
}

// A pot that puts another pot in its own place while it updates.
class SelfReplacingPot : public StubPot {
public:
    // The pot replaces itself in its own slot and then keeps using its own members, so the board
    // must hold a reference to it for the whole call.
    void update(float seconds) override
    {
        RefPtr<StubPot> replacement = new StubPot;
        board->placePot(replacement, column, row);
        StubPot::update(seconds);  // still alive: the board holds it for the call
    }
};

TEST_F(GameboardTest, APotReplacedWhileItUpdatesOutlivesItsUpdate)
{
    // The inner scope drops the test's reference, so the board is the pot's only owner when update
    // runs.
    board->sizeGrid(0, 0, 0, 0);
    {
        RefPtr<SelfReplacingPot> pot = new SelfReplacingPot;
        board->placePot(pot, 0, 0);
        board->linkNeighbours();
    }
    board->update(0.1f);
    ASSERT_NE(board->getPot(0, 0), nullptr);
    // The refresh reaches the replacement now in the slot, not the pot that ran the update.
    EXPECT_EQ(static_cast<StubPot*>(board->getPot(0, 0))->refreshes, 1);
}

// Each pot gets one over and one out event per stay. (5,5) and (-5,10) still fall in pot 0,0, so
// they add nothing. (48,28) moves to 1,0. Both far points are off the grid, and only the first of
// them sends the out.
TEST_F(GameboardTest, OneMouseOverPerPotAndOneMouseOutWhenLeaving)
{
    threeByThree();
    board->updateHover({0, 0});
    board->updateHover({5, 5});
    board->updateHover({-5, 10});
    board->updateHover({48, 28});
    board->updateHover({500, 500});
    board->updateHover({600, 600});
    EXPECT_EQ(journal, (std::vector<std::string>{"over 0,0", "out 0,0", "over 1,0", "out 1,0"}));
    EXPECT_EQ(board->getHoveredPot(), nullptr);
}

TEST_F(GameboardTest, HostPotsGetTheirFirstCellsWithoutSpawnSickness)
{
    board->sizeGrid(0, 0, 0, 2);
    std::vector<RefPtr<StubCell>> made;
    StubPot* host = place(0, 0);
    // The factory records each cell it makes, so the test can count how many times fillHostPots
    // asked for one.
    host->initialContents = [&] {
        made.push_back(new StubCell(nullptr, {}));
        return made.back().get();
    };
    StubPot::Kind dead;
    dead.host = false;
    StubPot* deadPot = place(0, 1, dead);
    deadPot->initialContents = host->initialContents;
    place(0, 2);  // no contents

    // Only host pots are filled. The non-host pot shares the same factory but gets nothing. The
    // one cell made ends its spawn sickness once and is given its pot.
    board->fillHostPots();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(host->getContents(), static_cast<IPotContents*>(made[0].get()));
    EXPECT_EQ(made[0]->spawnSicknessEnded, 1);
    EXPECT_EQ(made[0]->getPot(), static_cast<IPot*>(host));
    EXPECT_EQ(deadPot->getContents(), nullptr);

    // finishPotSetup reaches non-host pots as well as host pots.
    board->finishPotSetup();
    EXPECT_EQ(host->finishSetups, 1);
    EXPECT_EQ(deadPot->finishSetups, 1);
}

TEST_F(GameboardTest, TheMiddlePotCountsFromTheLowestColumn)
{
    // Columns -2..2: the middle one is column 0, not column 5 / 2 = 2.
    board->sizeGrid(-2, 0, 2, 3);
    for (int c = -2; c <= 2; ++c)
        for (int r = 0; r <= 3; ++r)
            place(c, r);
    IPot* middle = board->getPot(0, 2);
    EXPECT_EQ(board->getMiddlePotObject(), middle->asTooltipFocus());
    const engine::Vector2<float> centre = board->getMiddlePotPosition();
    EXPECT_EQ(centre, middle->asLayeredSceneObject()->getCenter());
    EXPECT_EQ(centre, engine::Vector2<float>(0.0f, -112.0f));
}

TEST_F(GameboardTest, WithoutAMiddlePotThereIsNoMiddle)
{
    // Even with pots at (1,0) and (1,1), no middle pot is found here. The position then falls back
    // to the zero vector.
    board->sizeGrid(0, 0, 2, 1);  // two rows only
    place(1, 0);
    place(1, 1);
    EXPECT_EQ(board->getMiddlePotObject(), nullptr);
    EXPECT_EQ(board->getMiddlePotPosition(), engine::Vector2<float>());
}

TEST_F(GameboardTest, TheBackingSitsAtTheOriginOfTheBackingLayer)
{
    RefPtr<engine::Container> backing = new engine::Container("backing");
    backing->setPosition(30.0f, 40.0f);
    // The backing goes under the backing container and its (30, 40) offset is reset to the origin.
    // A second setBacking detaches the first one.
    board->setBacking(backing);
    EXPECT_EQ(backing->getParent(), board->getBackingContainer());
    EXPECT_EQ(backing->getPosition(), engine::Vector2<float>());

    RefPtr<engine::Container> other = new engine::Container("other");
    board->setBacking(other);
    EXPECT_EQ(backing->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), board->getBackingContainer());
}

} // namespace
