// The reward actions on real cells: coins with their value check and the
// processor's tally, stars, lightning along a column or the cell's
// orientation (through blockers or up to them), the frenzy lightning's
// click, and time for an untimed and a timed game.
#include "source/game/board/IPot.h"
#include "source/game/board/cell/CPathedCell.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/cells/rewards/FindReward.h"
#include "tests/source/game/cells/rewards/RewardFixture.h"
#include "tests/support/game/StubUnlockProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for the reward-action tests. Each payment builds a fresh reward class holding one action
// and gives it on a cell at once. column() lays out the five-row column that the lightning tests
// strike.
class Actions : public RewardFixture {
protected:
    // Gives the reward's actions on the cell at once.
    void pay(const std::string& word, const Entry& parameters, CPathedCell* cell)
    {
        // The counter names each reward "r1", "r2" and so on, so a second payment in the same test
        // never finds the earlier reward class under a reused name.
        CellRewardClass* reward = addReward("r" + std::to_string(++made_));
        addAction(reward, false, 0.0f, word, parameters);
        RefPtr<ICellReward> r = findReward("r" + std::to_string(made_));
        // The call runs build, setCell, start and give, then one 0.02 s update, so the action's
        // effect can be checked as soon as pay returns.
        r->build();
        r->setCell(cell);
        r->start();
        r->give();
        r->update(0.02f);
    }
    // Rows 0-4 of column 0 hold normal cells, a solid pot at row 2.
    void column()
    {
        for (int row = 0; row < 5; ++row) {
            PotClass pot;
            pot.initialCellClass = "normal";
            pot.initialPathId = "03";
            // Row 2 is the solid pot. zapped() reads from row 0 up, so the expected "-z-zz" means
            // rows 1, 3 and 4 were struck, while row 0, the striking cell, was not.
            pot.solid = row == 2;
            placePot(0, row, pot);
        }
        start();
        run(0.1f);
    }
    std::string zapped()
    {
        std::string rows;
        for (int row = 0; row < 5; ++row) {
            CPathedCell* cell = cellAt(0, row);
            // Each row adds one character: "." for an empty row, "z" for a struck cell, "-" for an
            // unstruck one.
            rows += !cell ? "." : (cell->isLightningZapped() ? "z" : "-");
        }
        return rows;
    }
    int made_ = 0;
};

TEST_F(Actions, ACoinOutOfRangeIsLoggedAndStillSentAndItsPointsTallied)
{
    place(0, 0, "normal", "03");
    start();
    RefPtr<testsupport::StubUnlockProcessor> processor = new testsupport::StubUnlockProcessor;
    level->setCellUnlockProcessor(cellAt(0, 0), processor.get());
    // The value 4 is outside the range the warning checks for. Even so, the coin is expected to
    // reach the HUD with value 4, and its 7 points to reach the stub processor set for the cell.
    pay("popcoin", {{"flipanim", "goldCoinFlip"}, {"value", "4"}, {"points", "7"}}, cellAt(0, 0));
    ASSERT_EQ(hud.coins.size(), 1u);
    EXPECT_EQ(hud.coins[0].type, "goldCoinFlip");
    EXPECT_EQ(hud.coins[0].value, 4);
    EXPECT_TRUE(engine().logContains("WARNING VALUE PROCESSED OUT OF EXPECTED RANGE! goldCoinFlip: 4"));
    EXPECT_EQ(processor->points, 7);
}

TEST_F(Actions, AStarFliesFromTheCell)
{
    place(0, 0, "normal", "03");
    start();
    pay("star", {}, cellAt(0, 0));
    ASSERT_EQ(hud.starsAdded.size(), 1u);
    EXPECT_FLOAT_EQ(hud.starsAdded[0].startScale, 1.0f);
}

TEST_F(Actions, LightningStrikesTheColumnThroughBlockersButNeverItsOwnCell)
{
    column();
    pay("lightning", {}, cellAt(0, 0));
    EXPECT_EQ(zapped(), "-z-zz");  // the solid pot's cell is passed over
}

TEST_F(Actions, LightningWithoutTheWholeColumnStopsAtTheFirstBlocker)
{
    column();
    // The expected "----z" has only row 4 struck. Rows 0 and 1 lie beyond the solid pot at row 2,
    // and the cell's own row 3 is not struck.
    pay("lightning", {{"dowholecolumn", "false"}}, cellAt(0, 3));
    EXPECT_EQ(zapped(), "----z");
}

TEST_F(Actions, ADirectionalBoltFollowsTheCellsOrientation)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            place(column, row, "normal", "03");
    start();
    run(0.1f);
    CPathedCell* middle = cellAt(1, 1);
    middle->click(true);  // orientation 1
    run(0.3f);
    ASSERT_EQ(middle->getOrientation(), Direction::fromSide(1));
    pay("lightning", {{"directionalbolt", "true"}}, middle);
    std::vector<std::string> struck;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            if (cellAt(column, row)->isLightningZapped())
                struck.push_back(std::to_string(column) + "," + std::to_string(row));
    // After one right turn to side 1, the expected struck cells are "0,0" and "2,1", one on each
    // side of the middle cell along its orientation.
    EXPECT_EQ(struck, (std::vector<std::string>{"0,0", "2,1"}));
}

TEST_F(Actions, AStruckCellThatIsNotAdoptedGetsNoReward)
{
    column();
    RefPtr<testsupport::StubUnlockProcessor> processor = new testsupport::StubUnlockProcessor;
    level->setCellUnlockProcessor(cellAt(0, 0), processor.get());
    pay("lightning", {}, cellAt(0, 0));
    // The three struck cells (rows 1, 3 and 4) are offered to the processor set for the striking
    // cell. With adopts at its default, none of them gets a reward colour.
    EXPECT_EQ(processor->adopted.size(), 3u);
    EXPECT_EQ(cellAt(0, 1)->getRewardColour(), "");
}

TEST_F(Actions, AStruckCellTheProcessorAdoptsGetsItsReward)
{
    column();
    RefPtr<testsupport::StubUnlockProcessor> processor = new testsupport::StubUnlockProcessor;
    level->setCellUnlockProcessor(cellAt(0, 0), processor.get());
    // With these two settings the stub adopts each offered cell and gives it "silver". The
    // striking cell itself stays without a colour.
    processor->adopts = true;
    processor->rewardColour = "silver";
    pay("lightning", {}, cellAt(0, 0));
    EXPECT_EQ(processor->adopted.size(), 3u);
    for (int row : {1, 3, 4})
        EXPECT_EQ(cellAt(0, row)->getRewardColour(), "silver") << row;
    EXPECT_EQ(cellAt(0, 0)->getRewardColour(), "");
}

TEST_F(Actions, FrenzyLightningClicksEveryStruckCell)
{
    column();
    pay("frenzylightning", {}, cellAt(0, 0));
    // Rows 1, 3 and 4 are already in "Rotating" right after the payment, while the striking cell
    // stays "Idle".
    for (int row : {1, 3, 4})
        EXPECT_EQ(cellAt(0, row)->getCurrentState()->getDebugName(), "Rotating") << row;
    EXPECT_EQ(cellAt(0, 0)->getCurrentState()->getDebugName(), "Idle");
}

TEST_F(Actions, TimeFreezesTheChestInAnUntimedGameAndTheTimerInATimedOne)
{
    place(0, 0, "normal", "03");
    start();
    pay("time", {{"fx", "hourglass"}, {"sounds", "tick,tock"}}, cellAt(0, 0));
    // In the untimed game the count is 2 after the first payment and 3 after the second. tick and
    // tock each play once, and the hourglass effect is shown once.
    EXPECT_EQ(hud.chestFreezeCount, 2);
    pay("time", {}, cellAt(0, 0));
    EXPECT_EQ(hud.chestFreezeCount, 3);
    EXPECT_EQ(played("tick"), 1);
    EXPECT_EQ(played("tock"), 1);
    ASSERT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(app.effectsAt[0].name, "hourglass");
    // Once the game is timed, time goes to the timer instead: 10 s by default, or the freezetime
    // parameter (4 here), while the chest count stays at 3.
    gameMgr.timed = true;
    pay("time", {}, cellAt(0, 0));
    pay("time", {{"freezetime", "4"}}, cellAt(0, 0));
    EXPECT_EQ(hud.freezeTimes, (std::vector<float>{10.0f, 4.0f}));
    EXPECT_EQ(hud.chestFreezeCount, 3);
}

} // namespace
