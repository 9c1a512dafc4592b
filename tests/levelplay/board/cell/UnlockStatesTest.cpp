// The states a cell of an unlocking network goes through on a board of real
// pots: the preview, which a sparkle moves on and a click breaks off, the
// wait for the sparkle, which counts the sparkles on their way, and the
// reward, which the cell pays and then hands to its processor or ends alone;
// and the fade of a cell switched into a pot over the one it replaces.
#include "engine/RefPtr.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/cell/FadeSwitchingState.h"
#include "source/game/board/cell/RewardState.h"
#include "source/game/board/cell/SparkleWaitingState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "tests/levelplay/board/cell/CellFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/game/StubCellReward.h"
#include "tests/support/game/StubUnlockProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testsupport::errorOf;
using testsupport::StubCellReward;
using testsupport::StubUnlockProcessor;
using testsupport::TestCell;

namespace {

class UnlockStates : public CellFixture {
protected:
    void SetUp() override
    {
        column(0, 1);
        start();
        cell = cellAt(0, 0);
        ASSERT_NE(cell, nullptr);
        cell->hooks.clear();
    }
    int sparkleCount()
    {
        auto* waiting = static_cast<CBaseCell::SparkleWaitingState*>(cell->getStateByName("sparklewaiting"));
        return waiting->getSparkleCount();
    }

    RefPtr<StubUnlockProcessor> processor = new StubUnlockProcessor;
    TestCell* cell = nullptr;
};

TEST_F(UnlockStates, PreviewHoldsTheCellForItsProcessor)
{
    cell->startPreview(processor.get());
    EXPECT_EQ(stateOf(cell), "Previewing");
    EXPECT_TRUE(cell->isPreviewing());
    EXPECT_TRUE(cell->canPreview());
    EXPECT_TRUE(cell->isFixed());
    EXPECT_FALSE(cell->isRewardSequenceDone());
    EXPECT_FALSE(cell->isAwaitingReward());
    EXPECT_EQ(cell->getUnlockProcessor(), processor.get());
    EXPECT_TRUE(level->pendingCells.count(cell));
    EXPECT_EQ(count(cell->hooks, "previewStart"), 1);

    cell->endPreview();
    EXPECT_EQ(stateOf(cell), "Idle");
    EXPECT_EQ(cell->getUnlockProcessor(), nullptr);
    EXPECT_FALSE(level->pendingCells.count(cell));
    EXPECT_EQ(count(cell->hooks, "previewEnd"), 1);
}

// The first sparkle moves the preview on; later ones are counted, and the
// wait's two update hooks run once each, in order.
TEST_F(UnlockStates, SparklesMoveThePreviewOnAndAreCounted)
{
    processor->rewardColour = "gold";
    cell->startPreview(processor.get());
    cell->sparkle();
    EXPECT_EQ(stateOf(cell), "SparkleWaiting");
    EXPECT_EQ(sparkleCount(), 1);
    EXPECT_TRUE(cell->isAwaitingReward());
    EXPECT_FALSE(cell->canPreview());
    EXPECT_FALSE(cell->isRewardSequenceDone());
    EXPECT_EQ(cell->getImageStack()->getImageState(), "gold_sparklewaiting");
    EXPECT_TRUE(level->pendingCells.count(cell));
    cell->sparkle();
    cell->sparkle();
    EXPECT_EQ(sparkleCount(), 3);
    for (int i = 0; i < 4; ++i)
        cell->update(0.02f);
    const std::vector<std::string> expected = {"previewStart", "previewEnd", "sparkleWaitStart",
                                               "sparkleWaitFirstUpdate", "sparkleWaitSecondUpdate"};
    EXPECT_EQ(cell->hooks, expected);
    EXPECT_EQ(stateOf(cell), "SparkleWaiting");

    cell->becomeIdle();
    EXPECT_EQ(count(cell->hooks, "sparkleWaitEnd"), 1);
}

TEST_F(UnlockStates, WaitWithoutRewardColourShowsThePlainState)
{
    processor->rewardColour.clear();
    cell->startPreview(processor.get());
    cell->sparkle();
    EXPECT_EQ(cell->getImageStack()->getImageState(), "sparklewaiting");
}

// A click takes a previewed cell out of the preview into a turn and tells
// the level its path changed; a cell that may not turn stays in the preview.
TEST_F(UnlockStates, ClickBreaksThePreviewOff)
{
    int changes = 0;
    struct Recorder : sigslot::HasSlots {
        void onChanged(IGameCell*, ICellPathSegment*) { ++*changes; }
        int* changes;
    } recorder;
    recorder.changes = &changes;
    cell->pathChanged.connect(&recorder, &Recorder::onChanged);

    normal->noRotate = true;
    cell->startPreview(processor.get());
    cell->click(false);
    EXPECT_EQ(stateOf(cell), "Previewing");
    EXPECT_EQ(changes, 0);

    normal->noRotate = false;
    cell->click(false);
    EXPECT_EQ(stateOf(cell), "Rotating");
    EXPECT_EQ(count(cell->hooks, "previewEnd"), 1);
    EXPECT_EQ(changes, 1);
}

// Rewards come from a finder the test controls: the name "coin" makes the
// fixture's stub reward, any other name none.
class RewardStates : public UnlockStates {
protected:
    void SetUp() override
    {
        UnlockStates::SetUp();
        normal->colourRewards["gold"].reward = "coin";
        normal->colourRewards["gold"].extraReward = "extracoin";
        previous = CBaseCell::RewardState::setRewardFinder([this](const std::string& name) -> RefPtr<ICellReward> {
            names.push_back(name);
            if (name == "coin")
                return reward;
            return nullptr;
        });
    }
    void TearDown() override { CBaseCell::RewardState::setRewardFinder(previous); }
    void run(float seconds, float dt = 0.1f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            cell->update(dt);
    }

    RefPtr<StubCellReward> reward = new StubCellReward;
    std::vector<std::string> names;
    CBaseCell::RewardState::RewardFinder previous;
};

TEST_F(RewardStates, TheColourRewardIsMadeAndStartedInPreview)
{
    cell->startReward("gold");
    EXPECT_EQ(stateOf(cell), "Reward");
    EXPECT_EQ(names, std::vector<std::string>{"coin"});
    EXPECT_EQ(reward->builds, 1);
    EXPECT_EQ(reward->starts, 1);
    EXPECT_EQ(reward->cell, cell);
    EXPECT_FALSE(reward->extra);
    EXPECT_EQ(cell->getImageStack()->getImageState(), "primary_gold_sparklecrossed_prereward");
    EXPECT_TRUE(level->pendingCells.count(cell));
    // A second start while in the state only changes the colour names.
    cell->startReward("red");
    EXPECT_EQ(reward->starts, 1);
    EXPECT_EQ(cell->getRewardColour(), "red");
}

// The sparkle's path look hides the network's colour from the segment: a
// cell previewed in gold whose energise colour names no reward when the
// sparkle reaches it is still paid gold's reward.
TEST_F(RewardStates, ThePreviewsRewardColourNamesTheRewardWhenTheEnergiseColourNamesNone)
{
    cell->startPreview(processor.get());
    cell->sparkle();
    ASSERT_EQ(stateOf(cell), "SparkleWaiting");
    cell->startReward("");
    EXPECT_EQ(stateOf(cell), "Reward");
    EXPECT_EQ(names, std::vector<std::string>{"coin"});
    EXPECT_EQ(reward->starts, 1);
}

// Armed with a finish delay of 0.5 s, the reward is given once, 0.5 s later.
TEST_F(RewardStates, ArmedRewardIsGivenOnceAfterTheFinishDelay)
{
    reward->finishOnGive = false;
    cell->startReward("gold");
    cell->setRewardFinishDelay(0.5f);
    run(1.0f);
    EXPECT_EQ(reward->gives, 0);  // not armed yet
    cell->armRewardFinish();
    run(0.4f);
    EXPECT_EQ(reward->gives, 0);
    run(0.2f);
    EXPECT_EQ(reward->gives, 1);
    EXPECT_EQ(cell->getImageStack()->getImageState(), "primary_gold_sparklecrossed_postreward");
    run(1.0f);
    EXPECT_EQ(reward->gives, 1);
}

// A finished reward hands the cell to its processor in every update; the
// processor decides its end.
TEST_F(RewardStates, FinishedRewardHandsTheCellToItsProcessor)
{
    level->setCellUnlockProcessor(cell, processor.get());
    cell->startReward("gold");
    cell->update(0.1f);
    EXPECT_TRUE(processor->taken.empty());
    reward->finished = true;
    run(0.3f);
    EXPECT_EQ(processor->taken.size(), 3u);
    EXPECT_EQ(stateOf(cell), "Reward");
}

// Without a reward (none named for the colour, or "__noreward") and without a
// processor the cell ends after 30 s: it pops, or an indestructible one is
// reset to Idle.
struct EndCase {
    const char* colour;
    bool indestructible;
    const char* after;
};

class RewardEnds : public RewardStates, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RewardEnds, WithoutRewardOrProcessorTheCellEndsAfterThirtySeconds)
{
    const EndCase& c = GetParam();
    normal->indestructable = c.indestructible;
    normal->colourRewards["gold"].reward = "__noreward";
    RefPtr<TestCell> held = cell;
    cell->startReward(c.colour);
    EXPECT_TRUE(cell->isRewardSequenceDone());
    run(29.9f);
    EXPECT_EQ(stateOf(cell), "Reward");
    run(0.2f);
    EXPECT_EQ(stateOf(cell), c.after);
    EXPECT_TRUE(names.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardEnds,
                         ::testing::Values(EndCase{"red", false, "Condemned"}, EndCase{"red", true, "Idle"},
                                           EndCase{"gold", false, "Condemned"}));

// The class's game statistics rise once per cell, however often it is
// rewarded.
TEST_F(RewardStates, StatisticsCountOncePerCell)
{
    normal->gameStats = {"cellsrewarded"};
    cell->startReward("gold");
    cell->becomeIdle();
    cell->startReward("gold");
    ASSERT_EQ(gameMgr.stats.size(), 1u);
    EXPECT_EQ(gameMgr.stats[0].name, "cellsrewarded");
    EXPECT_EQ(gameMgr.stats[0].value, 1.0f);
}

TEST_F(RewardStates, ANameWithoutRewardIsFatal)
{
    normal->colourRewards["gold"].reward = "nothing";
    EXPECT_EQ(errorOf([&] { cell->startReward("gold"); }), "Could not spawn reward \"nothing\"");
}

TEST_F(RewardStates, LeavingTheStateGivesAnUnfinishedReward)
{
    reward->finishOnGive = false;
    cell->startReward("gold");
    cell->becomeIdle();
    EXPECT_EQ(reward->gives, 1);
}

class FadeSwitch : public UnlockStates {
protected:
    // A new cell switched into the pot of the fixture's cell at that speed.
    TestCell* switchIn(float speed)
    {
        fresh = new TestCell(normal);
        at(0, 0)->asHostPot()->switchContents(fresh.get(), speed);
        return fresh.get();
    }
    float progress(int layer)
    {
        return static_cast<CBaseCell::FadeSwitchingState*>(fresh->getStateByName("fadeswitch"))->getProgress(layer);
    }
    RefPtr<TestCell> fresh;
};

// At speed 1 the layers start 0.2 s apart and each takes 0.3 s: layer 1 at
// 0.2 s, layer 2 at 0.4 s, the end at 0.7 s.
TEST_F(FadeSwitch, AtSpeedOneTheLayersFollowEachOtherAndEndAtSevenTenths)
{
    addSound(normal, "switchto");
    addSound(normal, "fastswitchto");
    TestCell* cell2 = switchIn(1.0f);
    EXPECT_EQ(stateOf(cell2), "FadeSwitching");
    EXPECT_TRUE(cell2->isFadeSwitching());
    EXPECT_TRUE(level->pendingCells.count(cell2));
    cell2->update(0.19f);
    EXPECT_GT(progress(0), 0.0f);
    EXPECT_EQ(progress(1), 0.0f);
    EXPECT_EQ(played("switchto"), 1);
    EXPECT_EQ(played("fastswitchto"), 0);
    cell2->update(0.02f);
    EXPECT_GT(progress(1), 0.0f);
    EXPECT_EQ(progress(2), 0.0f);
    cell2->update(0.2f);  // 0.41 s
    EXPECT_GT(progress(2), 0.0f);
    cell2->update(0.28f);  // 0.69 s
    EXPECT_EQ(stateOf(cell2), "FadeSwitching");
    cell2->update(0.02f);  // 0.71 s
    EXPECT_EQ(stateOf(cell2), "Idle");
    EXPECT_EQ(played("switchto"), 1);
}

TEST_F(FadeSwitch, AVeryFastFadeEndsInItsFirstUpdate)
{
    addSound(normal, "switchto");
    addSound(normal, "fastswitchto");
    TestCell* cell2 = switchIn(100000.0f);
    cell2->update(0.02f);
    EXPECT_EQ(stateOf(cell2), "Idle");
    EXPECT_EQ(played("fastswitchto"), 1);
    EXPECT_EQ(played("switchto"), 0);
}

// The old cell's layers are shown under the new ones while they fade in and
// are taken out again at the end.
TEST_F(FadeSwitch, ThePartnerLayersFadeOutUnderTheNewOnes)
{
    RefPtr<TestCell> old = cell;
    TestCell* cell2 = switchIn(1.0f);
    auto* layer1 = dynamic_cast<engine::Container*>(cell2->getLayerItem(1));
    ASSERT_NE(layer1, nullptr);
    engine::Component* oldLayer1 = old->getLayerItem(1);
    ASSERT_GT(layer1->getChildCount(), 1);
    EXPECT_EQ(layer1->getChild(0), oldLayer1);
    cell2->update(0.35f);  // layer 1 half faded in
    EXPECT_NEAR(oldLayer1->getAlpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(old->getLayerItem(0)->getAlpha(), 0.5f, 1e-3f);
    cell2->update(0.4f);
    EXPECT_EQ(stateOf(cell2), "Idle");
    for (int i = 0; i < layer1->getChildCount(); ++i)
        EXPECT_NE(layer1->getChild(i), oldLayer1);
}

// The level-done switch: a cell switched in for it spreads the switch to its
// neighbours once, after the delay, and holds its fade until then.
class LevelDone : public CellFixture {
protected:
    void SetUp() override
    {
        cells.add("cellonleveldone");
        column(0, 3);
        start();
    }
    int doneCellsMade() const
    {
        return static_cast<int>(std::count_if(cells.made.begin(), cells.made.end(), [](const auto& made) {
            return made->getCellClass()->name == "cellonleveldone";
        }));
    }
};

TEST_F(LevelDone, TheSwitchSpreadsToTheNeighboursOnceAfterItsDelay)
{
    cellAt(0, 1)->switchOnLevelDone(0.5f, 2.0f);
    TestCell* done = cellAt(0, 1);
    ASSERT_EQ(done->getCellClass()->name, "cellonleveldone");
    EXPECT_EQ(stateOf(done), "FadeSwitching");
    EXPECT_EQ(doneCellsMade(), 1);
    for (int i = 0; i < 9; ++i)
        done->update(0.05f);  // 0.45 s: the fade itself is over, the spread is not
    EXPECT_EQ(doneCellsMade(), 1);
    EXPECT_EQ(stateOf(done), "FadeSwitching");
    done->update(0.1f);
    EXPECT_EQ(doneCellsMade(), 3);
    EXPECT_EQ(cellAt(0, 0)->getCellClass()->name, "cellonleveldone");
    EXPECT_EQ(cellAt(0, 2)->getCellClass()->name, "cellonleveldone");
    EXPECT_EQ(stateOf(done), "Idle");
    EXPECT_TRUE(done->isLevelDoneSwitchComplete());
    done->update(1.0f);
    EXPECT_EQ(doneCellsMade(), 3);
    // A completed level-done cell does not fade again.
    done->switchOnLevelDone(0.5f, 2.0f);
    EXPECT_EQ(cellAt(0, 1), done);
}

} // namespace
