// The stand-in level's settling and energy passes, which the board scenarios
// rely on: at most four tries after the frame's update, the log line when
// the board does not come to rest, the four passes in their order over the
// energy cells in creation order, and the kraken-first coins.
#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/game/board/UnlockProcessor.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/StandInLevel.h"
#include "source/game/board/Gameboard.h"
#include "tests/support/game/StubCell.h"
#include "tests/support/game/StubCellClasses.h"
#include "tests/support/game/StubPot.h"
#include "tests/support/game/StubUnlockProcessor.h"

#include <gtest/gtest.h>

using testsupport::StandInLevel;
using testsupport::StubCell;
using testsupport::StubPot;

namespace {

const char* const kSteadyStateFailure = "COULDN'T REACH BOARD STEADYSTATE IN 4 TRIES\n";

// A pot whose every update changes the board again, as a cell that keeps
// falling does.
class RestlessPot : public StubPot {
public:
    explicit RestlessPot(StandInLevel* level) : level_(level) {}
    void update(float seconds) override
    {
        StubPot::update(seconds);
        level_->markBoardChanged("restless");
    }

private:
    StandInLevel* level_;
};

StubCell::Kind energyKind(const std::string& name)
{
    StubCell::Kind kind;
    kind.name = name;
    kind.energy = true;
    return kind;
}

class StandInLevelTest : public testsupport::HeadlessEngineTest {
protected:
    RefPtr<StandInLevel> level = new StandInLevel;
    std::vector<std::string> journal;

    StubCell* addEnergyCell(const std::string& name)
    {
        RefPtr<StubCell> cell = new StubCell(nullptr, energyKind(name));
        cell->journal = &journal;
        level->addCell(cell);
        cells.push_back(cell);
        return cell;
    }

    std::vector<RefPtr<StubCell>> cells;
};

TEST_F(StandInLevelTest, AQuietBoardIsNotRecomputed)
{
    addEnergyCell("a");
    level->settle(0.016f);
    EXPECT_EQ(level->recomputes, 0);
    EXPECT_EQ(level->imageRefreshes, 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(StandInLevelTest, AChangeIsRecomputedThenSettledOnce)
{
    addEnergyCell("a");
    level->markBoardChanged("a begin idle");
    level->settle(0.016f);
    // Once for the mark, once in the first try, which clears it.
    EXPECT_EQ(level->recomputes, 2);
    EXPECT_EQ(level->imageRefreshes, 1);
    EXPECT_FALSE(level->isBoardChanged());
    EXPECT_EQ(level->settleFailures, 0);
    EXPECT_FALSE(engine().logContains(kSteadyStateFailure));
}

TEST_F(StandInLevelTest, PassesRunUndoRewalkCollectFinishOverEveryEnergyCellInCreationOrder)
{
    addEnergyCell("first");
    addEnergyCell("second");
    addEnergyCell("third");
    level->recomputePaths();
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "undo first", "undo second", "undo third",
                           "rewalk first", "rewalk second", "rewalk third",
                           "collect first", "collect second", "collect third",
                           "finish first", "finish second", "finish third",
                       }));
    // collect and finish share one set of segments.
    EXPECT_EQ(cells.front()->lastFinishSize, 3);

    journal.clear();
    level->refreshPathImages();
    EXPECT_EQ(journal, (std::vector<std::string>{"search first", "search second", "search third"}));
}

TEST_F(StandInLevelTest, ABoardThatKeepsChangingStopsAfterFourTriesAndLogs)
{
    RefPtr<Gameboard> board = new Gameboard(nullptr);
    board->sizeGrid(0, 0, 0, 0);
    RefPtr<RestlessPot> pot = new RestlessPot(level);
    board->placePot(pot, 0, 0);
    level->setBoard(board);
    addEnergyCell("a");
    level->markBoardChanged("start");
    level->settle(0.016f);
    EXPECT_EQ(level->recomputes, 1 + StandInLevel::kSettleTries);
    // The frame's own update, then one at the small step per try.
    EXPECT_EQ(pot->updates, 1 + StandInLevel::kSettleTries);
    EXPECT_FLOAT_EQ(pot->lastStep, StandInLevel::kSettleStep);
    EXPECT_TRUE(level->isBoardChanged());
    EXPECT_EQ(level->settleFailures, 1);
    EXPECT_TRUE(engine().logContains(kSteadyStateFailure));

    // The mark stays, so the next frame starts with a recomputation again.
    level->settle(0.016f);
    EXPECT_EQ(level->recomputes, 2 * (1 + StandInLevel::kSettleTries));
    EXPECT_EQ(level->settleFailures, 2);
}

TEST_F(StandInLevelTest, EachEnergyCellIsHeardOnceAndForgottenWhenItGoes)
{
    StubCell* cell = addEnergyCell("a");
    level->addCell(cell);  // registering twice connects nothing more
    PathSegmentList path{cell->segment.get()};
    cell->networkCompleted.emit(path);
    EXPECT_EQ(level->completedNetworks.size(), 1u);

    level->onCellGoingAway(cell);
    cell->networkCompleted.emit(path);
    EXPECT_EQ(level->completedNetworks.size(), 1u);
    EXPECT_TRUE(level->cells.empty());
    EXPECT_TRUE(cell->skipUnregister);
}

// A completed path goes to the processor already recorded for one of its
// cells; no new processor is made.
TEST_F(StandInLevelTest, APathGoesToTheProcessorRecordedForItsCell)
{
    StubCell* cell = addEnergyCell("a");
    RefPtr<testsupport::StubUnlockProcessor> recorded = new testsupport::StubUnlockProcessor;
    level->setCellUnlockProcessor(cell, recorded.get());
    PathSegmentList path{cell->segment.get()};
    cell->networkCompleted.emit(path);
    EXPECT_EQ(recorded->networks.size(), 1u);
    EXPECT_TRUE(level->activeProcessors.empty());
}

// Otherwise a processor of the class the energy cell names is made and
// updated each frame; once it has nothing left it is dropped with its cell
// records.
TEST_F(StandInLevelTest, ANewProcessorRunsUntilDoneAndIsDroppedWithItsRecords)
{
    testsupport::ScopedDataSetStack data;
    RefPtr<DataSet> processors = new DataSet("processors", false);
    data->push(processors, "processors");
    RefPtr<UnlockProcessorClass> processorClass = new UnlockProcessorClass;
    processorClass->loopCompleteGraceTime = -1.0f;  // held until cancelled
    processors->addItem(dataItemKey<UnlockProcessorClass>("default"), processorClass);
    testsupport::ScopedFactorySlots slots;
    slots.fill<UnlockProcessorClass>([](UnlockProcessorClass* made, void*) -> AbstractClassInstance* {
        return new UnlockProcessor(made);
    });

    StubCell* cell = addEnergyCell("a");
    PathSegmentList path{cell->segment.get()};
    cell->networkCompleted.emit(path);
    ASSERT_EQ(level->activeProcessors.size(), 1u);
    IUnlockProcessor* processor = level->activeProcessors[0].get();
    EXPECT_TRUE(processor->isCollecting());
    EXPECT_EQ(cell->segment->previews, 1);
    level->setCellUnlockProcessor(cell, processor);
    level->update(0.1f);
    EXPECT_EQ(level->activeProcessors.size(), 1u);
    processor->cancel();
    level->update(0.1f);
    EXPECT_TRUE(level->activeProcessors.empty());
    EXPECT_EQ(level->getCellUnlockProcessor(cell), nullptr);
    EXPECT_EQ(level->processorsFinished, 0);
}

TEST_F(StandInLevelTest, CoinsGoToTheFirstKrakenThatTakesThemElseToTheScale)
{
    testsupport::StandInGameMgr manager;
    testsupport::StandInHud hud;
    manager.hud = &hud;
    StubCell::Kind krakenKind;
    krakenKind.kraken = true;
    RefPtr<StubCell> first = new StubCell(nullptr, krakenKind);
    RefPtr<StubCell> second = new StubCell(nullptr, krakenKind);
    level->addCell(second);
    level->addCell(first);  // the set orders by creation, not by registration
    second->coinsWanted = 1;
    first->coinsWanted = 1;

    const engine::Vector2<float> at(10.0f, 20.0f);
    level->throwCoin("goldCoinFlip", 3, at);
    level->throwCoin("goldCoinFlip", 3, at);
    level->throwCoin("copperCoinFlip", 1, at);
    EXPECT_EQ(first->coins.size(), 1u);
    EXPECT_EQ(second->coins.size(), 1u);
    ASSERT_EQ(level->coinsToScale.size(), 1u);
    ASSERT_EQ(hud.coins.size(), 1u);
    EXPECT_EQ(hud.coins[0].type, "copperCoinFlip");
    EXPECT_EQ(hud.coins[0].value, 1);
    EXPECT_EQ(hud.coins[0].start, at);
    EXPECT_FLOAT_EQ(hud.coins[0].flightTime, 1.0f);
    EXPECT_EQ(hud.coins[0].animation, "");
}

TEST_F(StandInLevelTest, BoardFadeIsAnnounced)
{
    struct Listener : sigslot::HasSlots {
        void onFade(IGameLevel* from, float value) { heard.push_back({from, value}); }
        std::vector<std::pair<IGameLevel*, float>> heard;
    } listener;
    level->boardFadeChanged.connect(&listener, &Listener::onFade);
    level->setBoardFade(0.25f);
    EXPECT_FLOAT_EQ(level->getBoardFade(), 0.25f);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].first, static_cast<IGameLevel*>(level.get()));
    EXPECT_FLOAT_EQ(listener.heard[0].second, 0.25f);
}

TEST_F(StandInLevelTest, SpawningAppliesTheClassLimitsAndGivesSideDigitsToTheCell)
{
    testsupport::ScopedDataSetStack data;
    RefPtr<DataSet> cellData = new DataSet("cells", false);
    data->push(cellData, "cells");
    testsupport::StubCellClasses classes(cellData);
    for (const char* name : {"normal", "bomb", "metal"})
        classes.add(name);
    std::vector<RefPtr<StubCell>>& made = classes.made;
    level->classLimits = {{"bomb", "normal"}, {"kraken", ""}};

    const struct {
        bool limiting;
        const char* wanted;
        const char* pathSpec;
        const char* made;    // null: no cell
        const char* path;    // the path ID given to the cell, null: none
    } cases[] = {
        {true, "Bomb", "03", "normal", "03"},   // limited to another class, any case
        {true, "kraken", "03", nullptr, nullptr}, // refused
        {true, "metal", "", "metal", nullptr},   // no path spec, no path
        {true, "metal", "default", "metal", nullptr}, // a pool name needs a board
        {false, "bomb", "1", "bomb", "1"},      // limits off
    };
    for (const auto& c : cases) {
        level->setPathLimiting(c.limiting);
        const std::size_t before = made.size();
        IGameCell* cell = level->spawnLimitedCell(c.wanted, "normal", c.pathSpec, false);
        SCOPED_TRACE(std::string(c.wanted) + " " + c.pathSpec);
        if (!c.made) {
            EXPECT_EQ(cell, nullptr);
            EXPECT_EQ(made.size(), before);
            continue;
        }
        ASSERT_EQ(made.size(), before + 1);
        EXPECT_EQ(cell, static_cast<IGameCell*>(made.back().get()));
        EXPECT_EQ(made.back()->kind.name, c.made);
        EXPECT_TRUE(level->cells.count(cell));
        if (c.path) {
            EXPECT_EQ(made.back()->paths, (std::vector<std::pair<std::string, std::string>>{{c.path, "normal"}}));
        } else {
            EXPECT_TRUE(made.back()->paths.empty());
        }
    }
    EXPECT_EQ(level->spawnRequests.size(), 4u);
}

} // namespace

namespace {

// A turn reaches every registered cell in creation order, whatever the
// order of registration; a requested turn waits for a steady board.
TEST_F(StandInLevelTest, TurnsGoToTheCellsInCreationOrderOnceTheBoardIsSteady)
{
    std::vector<RefPtr<StubCell>> made;
    for (const char* name : {"a", "b", "c"}) {
        StubCell::Kind kind;
        kind.name = name;
        made.push_back(new StubCell(nullptr, kind));
        made.back()->journal = &journal;
    }
    for (int i = 2; i >= 0; --i)
        level->addCell(made[i].get());
    level->takeTurn();
    EXPECT_EQ(journal, (std::vector<std::string>{"turn a", "turn b", "turn c"}));
    EXPECT_EQ(level->getTurnCount(), 1);

    journal.clear();
    level->setCellPending(made[1].get(), true);
    level->requestTurn();
    level->update(0.02f);
    EXPECT_TRUE(journal.empty());
    level->setCellPending(made[1].get(), false);
    level->update(0.02f);
    level->update(0.02f);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(level->getTurnCount(), 2);
}

} // namespace
