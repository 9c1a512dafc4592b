// The level's paths: the energy passes in their order over every energy
// cell, the settling of a board that will not come to rest, the completed
// networks and their processors, and what an announced cell brings.
#include "tests/source/game/gamelevel/BareLevelFixture.h"

#include "source/data/CellClass.h"
#include "source/game/board/Gameboard.h"
#include "tests/support/game/StubPot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using gameleveltest::BareLevelFixture;
using testsupport::StubCell;

namespace {

const char* const kSteadyStateFailure = "COULDN'T REACH BOARD STEADYSTATE IN 4 TRIES";

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

int occurrences(const std::vector<std::string>& entries, const std::string& entry)
{
    return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
}

// A pot whose every update changes the board again, as a cell that keeps
// falling does.
class RestlessPot : public testsupport::StubPot {
public:
    explicit RestlessPot(GameLevel* level) : level_(level) {}
    void update(float seconds) override
    {
        StubPot::update(seconds);
        level_->markBoardChanged("restless");
    }

private:
    GameLevel* level_;
};

using GameLevelPathsTest = BareLevelFixture;

TEST_F(GameLevelPathsTest, PassesRunUndoRewalkCollectFinishOverEveryEnergyCellInOrder)
{
    addCell("a", true);
    addCell("plain", false);
    addCell("b", true);
    level->recomputePaths();
    EXPECT_EQ(journal, (std::vector<std::string>{"undo a", "undo b", "rewalk a", "rewalk b", "collect a",
                                                 "collect b", "finish a", "finish b"}));
}

// A changed board is recomputed, then settled; the path images follow once.
TEST_F(GameLevelPathsTest, AChangedBoardIsRecomputedSettledAndItsImagesRefreshed)
{
    addCell("a", true);
    EXPECT_TRUE(level->settleBoard(0.016f, true, true));
    EXPECT_TRUE(journal.empty());

    level->markBoardChanged("a begin idle");
    EXPECT_TRUE(level->settleBoard(0.016f, true, true));
    EXPECT_EQ(journal, (std::vector<std::string>{"undo a", "rewalk a", "collect a", "finish a", "undo a",
                                                 "rewalk a", "collect a", "finish a", "search a"}));
    EXPECT_FALSE(level->boardChanged);
}

TEST_F(GameLevelPathsTest, ABoardThatNeverSettlesLogsEveryFrameAndPlaysOn)
{
    RefPtr<Gameboard> board = new Gameboard(nullptr);
    board->sizeGrid(0, 0, 0, 0);
    RefPtr<RestlessPot> pot = new RestlessPot(level.get());
    board->placePot(pot, 0, 0);
    level->board = board;
    addCell("a", true);
    level->markBoardChanged("start");

    EXPECT_FALSE(level->settleBoard(0.016f, true, true));
    // The frame's own update, then one at the small step per try.
    EXPECT_EQ(pot->updates, 1 + GameLevel::kSettleTries);
    EXPECT_FLOAT_EQ(pot->lastStep, GameLevel::kSettleStep);
    EXPECT_EQ(occurrences(journal, "undo a"), 1 + GameLevel::kSettleTries);
    EXPECT_EQ(occurrences(engine().getLog(), kSteadyStateFailure), 1);
    EXPECT_TRUE(level->boardChanged);

    // The mark stays: the next frame starts with a recomputation again.
    journal.clear();
    EXPECT_FALSE(level->settleBoard(0.016f, true, true));
    EXPECT_EQ(occurrences(journal, "undo a"), 1 + GameLevel::kSettleTries);
    EXPECT_EQ(occurrences(engine().getLog(), kSteadyStateFailure), 2);
}

// An energy cell is connected when it is registered; announcing it must not
// connect it again, or every network would be handed over twice and a
// second processor would pay it a second time.
TEST_F(GameLevelPathsTest, AnAnnouncedEnergyCellHandsEachNetworkOverOnce)
{
    StubCell* registered = addCell("a", true);
    level->announceCell(registered);
    PathSegmentList path = pathOf(registered);
    registered->networkCompleted.emit(path);
    ASSERT_EQ(processors.made.size(), 1u);
    EXPECT_EQ(processors.made[0]->networks.size(), 1u);
    EXPECT_EQ(processors.made[0]->level, level.get());

    // A cell only announced (never registered) is heard once too.
    StubCell::Kind kind;
    kind.name = "announced";
    kind.energy = true;
    RefPtr<StubCell> announced = new StubCell(nullptr, kind);
    cells.push_back(announced);
    level->announceCell(announced.get());
    PathSegmentList other = pathOf(announced.get());
    announced->networkCompleted.emit(other);
    EXPECT_EQ(processors.made.size(), 2u);
}

// The processor's finished signal is the network's unlock: the chest tap
// (and the board's turn) waits for the board, the special pool's countdown
// takes one network; the tick that ends the last processor clears the star
// grows.
TEST_F(GameLevelPathsTest, AnUnlockedNetworkArmsTheTurnAndTheLastProcessorClearsTheStarGrows)
{
    StubCell* cell = addCell("a", true);
    level->specialCountdown = 5.0f;
    PathSegmentList path = pathOf(cell);
    cell->networkCompleted.emit(path);
    ASSERT_EQ(processors.made.size(), 1u);
    testsupport::StubUnlockProcessor* processor = processors.made[0].get();

    processor->finished.emit();
    EXPECT_TRUE(level->chestTapPending);
    EXPECT_EQ(level->specialCountdown, 4.0f);

    level->tickUnlockProcessors(0.1f);
    EXPECT_EQ(manager.starGrowsCleared, 0);
    processor->done = true;
    level->tickUnlockProcessors(0.1f);
    EXPECT_EQ(manager.starGrowsCleared, 1);
    EXPECT_FALSE(level->unlockProcessors.hasActive());
    level->tickUnlockProcessors(0.1f);
    EXPECT_EQ(manager.starGrowsCleared, 1);
}

TEST_F(GameLevelPathsTest, ATimedSpecialPoolIsNotCountedByNetworks)
{
    levelClass->specialSpawnPoolIsTimed = true;
    level->specialCountdown = 5.0f;
    EXPECT_EQ(level->onNetworkUnlocked(), levelClass.get());
    EXPECT_EQ(level->specialCountdown, 5.0f);
}

// A cell class's first-appearance event plays once per cell.
TEST_F(GameLevelPathsTest, AnnouncedCellsPlayTheirSpawnEventOnce)
{
    RefPtr<CellClass> cellClass = new CellClass;
    cellClass->midasSpawnEvent = "newkraken";
    RefPtr<StubCell> first = new StubCell(cellClass.get(), {});
    RefPtr<StubCell> second = new StubCell(cellClass.get(), {});
    cells.push_back(first);
    cells.push_back(second);
    level->announceCell(first.get());
    level->announceCell(first.get());
    level->announceCell(second.get());
    EXPECT_EQ(hud->midasEvents, (std::vector<std::string>{"newkraken", "newkraken"}));
}

} // namespace
