// The cell base on a board of real pots: its layers and image stacks, its
// lifetime, the debug pop and the wheel, mouse-over with the cursor note,
// the frenzy click, condemning and popping with and without a replacement,
// the path meter, registration and the cell's going away.
#include "engine/Container.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/DataSet.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/game/IVornhelmTooltip.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/board/cell/RewardState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/levelplay/board/cell/CellFixture.h"
#include "tests/support/game/MeterRanks.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/game/StubCellReward.h"
#include "source/tools/MouseCursorMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TestCell;

namespace {

class Cells : public CellFixture {
protected:
    void SetUp() override
    {
        column(0, 2);
        start();
        cell = cellAt(0, 1);
        ASSERT_NE(cell, nullptr);
    }
    TestCell* cell = nullptr;
};

TEST_F(Cells, LayersBeforePathGoUnderItThePathAloneInTheMiddleTheRestOver)
{
    CellClass* layered = cells.add("layered");
    for (const char* name : {"base", "tile", "path", "ring", "glow"}) {
        RefPtr<CellImageLayerDesc> desc = new CellImageLayerDesc;
        desc->name = name;
        desc->resource = "";
        layered->layers[name] = desc;
        layered->layerOrder.push_back(name);
    }
    RefPtr<TestCell> made = new TestCell(layered);
    CellImageLayerStack* first = made->getImageStack();
    ASSERT_NE(first->getNext(), nullptr);
    ASSERT_NE(first->getNext()->getNext(), nullptr);
    const auto names = [](CellImageLayerStack* stack) {
        std::vector<std::string> out;
        for (const char* name : {"base", "tile", "path", "ring", "glow"})
            if (stack->getLayer(name))
                out.push_back(name);
        return out;
    };
    EXPECT_EQ(names(first), (std::vector<std::string>{"base", "tile"}));
    EXPECT_EQ(names(first->getNext()), std::vector<std::string>{"path"});
    EXPECT_EQ(names(first->getNext()->getNext()), (std::vector<std::string>{"ring", "glow"}));
    EXPECT_EQ(first->getImageState(), "normal");
    // Each stack is drawn in its own layer of the cell.
    for (int layer = 0; layer < CBaseCell::kLayerCount; ++layer) {
        auto* container = dynamic_cast<engine::Container*>(made->getLayerItem(layer));
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getChildCount(), 1u) << layer;
    }
}

TEST_F(Cells, AttachingEntersIdleAndRegistersOnce)
{
    EXPECT_EQ(stateOf(cell), "Idle");
    EXPECT_EQ(announcements(cell), 1);
    EXPECT_EQ(cell->getLevel(), static_cast<INormalGameLevel*>(level.get()));
    EXPECT_EQ(cell->getDebugName(), "normal/(0,1)");
}

TEST_F(Cells, AttachingWithoutALevelIsFatal)
{
    RefPtr<TestCell> loose = new TestCell(normal);
    EXPECT_EQ(testsupport::errorOf([&] { loose->attachToPot(); }), "ATTACHING WITH NO LEVEL");
}

// A cell that cannot fall rests where it is attached, so it registers there
// even over an empty pot.
TEST_F(Cells, ACellThatCannotFallRegistersOverAnEmptyPot)
{
    CellClass* fixed = cells.add("fixed");
    fixed->canFall = false;
    fixed->tooltip = "celltip";
    empty(0, 1);
    empty(0, 0);
    RefPtr<IGameCell> made = level->spawnCell("fixed", "normal", "");
    EXPECT_EQ(announcements(made.get()), 0);
    at(0, 1)->asHostPot()->setContents(made->asPotContents());
    EXPECT_EQ(announcements(made.get()), 1);
}

TEST_F(Cells, ReachingTheLifetimePopsBeforeTheStateUpdates)
{
    CellClass* brief = cells.add("brief");
    brief->lifetime = {0.5f, 0.5f};
    empty(0, 1);
    RefPtr<IGameCell> made = level->spawnCell("brief", "normal", "");
    auto* test = static_cast<TestCell*>(made.get());
    at(0, 1)->asHostPot()->setContents(test);
    test->click(true);
    test->update(0.1f);
    EXPECT_EQ(stateOf(test), "Rotating");
    test->update(0.45f);
    EXPECT_EQ(stateOf(test), "Condemned");
    EXPECT_TRUE(test->pathTurns.empty());
    EXPECT_EQ(at(0, 1)->getContents(), nullptr);
    EXPECT_EQ(app.spawnedEffects, std::vector<std::string>{"regCellPop"});
}

TEST_F(Cells, WithDebugActionsControlAndARightClickPopAndALeftClickDoesNothing)
{
    RefPtr<VornhelmDebugManager> debug = new VornhelmDebugManager(nullptr);
    debug->debugActionsAllowed = true;
    debug->ctrlDown = true;
    cell->click(false);
    EXPECT_EQ(stateOf(cell), "Idle");
    cell->click(true);
    EXPECT_EQ(stateOf(cell), "Condemned");
    debug = nullptr;
    releaseVornhelmDebugManager();
}

TEST_F(Cells, ControlWithoutDebugActionsTurnsAsUsual)
{
    RefPtr<VornhelmDebugManager> debug = new VornhelmDebugManager(nullptr);
    debug->ctrlDown = true;
    cell->click(true);
    EXPECT_EQ(stateOf(cell), "Rotating");
    debug = nullptr;
    releaseVornhelmDebugManager();
}

TEST_F(Cells, TheWheelClicksOncePerNotch)
{
    level->tally = 0;
    cell->onMouseWheel(-3);
    EXPECT_EQ(level->tally, 3);
    cell->update(1.0f);
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(3));
    cell->onMouseWheel(2);
    cell->update(1.0f);
    EXPECT_EQ(cell->getOrientation(), Direction::fromSide(1));

    startFrenzy();
    cell->onMouseWheel(-1);
    EXPECT_EQ(stateOf(cell), "Idle");
    resumePlay();
    RefPtr<TestCell> loose = new TestCell(normal);
    loose->onMouseWheel(-1);
    EXPECT_EQ(stateOf(loose.get()), "none");
    // Without a state a cell counts as idle, but not as idle and alone.
    EXPECT_TRUE(loose->isIdle());
    EXPECT_FALSE(loose->isIdleAndAlone());
}

TEST_F(Cells, MouseOverOnlyWhileIdleOrTurning)
{
    RefPtr<MouseCursorMgrClass> cursorClass = new MouseCursorMgrClass;
    RefPtr<MouseCursorMgr> cursors = new MouseCursorMgr(cursorClass);
    app.cursorMgr = cursors.get();
    const std::set<std::string> noted{"cellclass:normal", "overcell"};

    cell->onMouseOver();
    EXPECT_TRUE(cell->isMouseOver());
    EXPECT_EQ(cursors->getActiveStates(), noted);
    EXPECT_FLOAT_EQ(cell->getLayerItem(0)->getScale().x, CBaseCell::kHoverScale);
    EXPECT_FLOAT_EQ(cell->getLayerItem(1)->getScale().x, 1.0f);
    EXPECT_FALSE(cell->isSettled(0));
    cell->onMouseOut();
    EXPECT_FALSE(cell->isMouseOver());
    EXPECT_TRUE(cursors->getActiveStates().empty());
    EXPECT_FLOAT_EQ(cell->getLayerItem(0)->getScale().x, 1.0f);
    cell->onMouseOut();  // without a mouse-over: nothing

    cell->click(true);
    cell->onMouseOver();
    EXPECT_TRUE(cell->isMouseOver());
    cell->update(1.0f);
    cell->onMouseOut();

    gameMgr.boardCovered = true;
    cell->onMouseOver();
    EXPECT_FALSE(cell->isMouseOver());
    gameMgr.boardCovered = false;

    RefPtr<TestCell> falling = cellAt(0, 1);
    empty(0, 0);
    falling->update(0.01f);
    ASSERT_TRUE(falling->isFalling());
    falling->onMouseOver();
    EXPECT_FALSE(falling->isMouseOver());
    EXPECT_TRUE(cursors->getActiveStates().empty());
    app.cursorMgr = nullptr;
}

TEST_F(Cells, AFallStartsWithTheMouseOut)
{
    cell->onMouseOver();
    empty(0, 0);
    cell->update(0.01f);
    EXPECT_TRUE(cell->isFalling());
    EXPECT_FALSE(cell->isMouseOver());
}

TEST_F(Cells, CondemningSignalsThenLeavesTheLevelThenEntersCondemnedThenThePotLetsGo)
{
    RefPtr<TestCell> held = cell;
    level->setCellPending(cell, true);
    struct Recorder : sigslot::HasSlots {
        void onChanged(IGameCell* changed, ICellPathSegment* segment)
        {
            registered = level->allCells.count(changed) > 0;
            noSegment = segment == nullptr;
        }
        GameLevel* level;
        bool registered = false;
        bool noSegment = false;
    } recorder;
    recorder.level = level.get();
    cell->pathChanged.connect(&recorder, &Recorder::onChanged);
    cell->condemn();
    EXPECT_TRUE(recorder.registered);
    EXPECT_TRUE(recorder.noSegment);
    EXPECT_EQ(level->allCells.count(cell), 0u);
    EXPECT_EQ(level->pendingCells.count(cell), 0u);
    EXPECT_EQ(stateOf(cell), "Condemned");
    EXPECT_EQ(cell->hooks.back(), "condemned");
    EXPECT_EQ(at(0, 1)->getContents(), nullptr);
    EXPECT_EQ(cell->getPot(), nullptr);
}

// The pot lets go of a popping cell while its pop still runs; the cell keeps
// itself alive to the end of the call.
TEST_F(Cells, ACellHeldOnlyByItsPotPopsSafely)
{
    cells.made.clear();
    ASSERT_EQ(cell->getRefCount(), 1);
    const std::size_t before = level->allCells.size();
    cell->pop();
    EXPECT_EQ(at(0, 1)->getContents(), nullptr);
    EXPECT_EQ(level->allCells.size(), before - 1);
}

class Switches : public Cells {
protected:
    void SetUp() override
    {
        Cells::SetUp();
        // Refused while the limits are on: a cooldown turns it into no class.
        CellClass* gem = cells.add("gem");
        levelClass->cellCooldownConvertTo["gem"] = "";
        level->cooldownCounters[gem] = 1;
    }
};

TEST_F(Switches, APopWithATargetTheLevelCanMakePutsItInThePotWithTheLimitsOff)
{
    RefPtr<TestCell> old = cell;
    cell->setSwitchTarget("gem", "normal", "default");
    EXPECT_EQ(classCount("gem"), 1);
    EXPECT_TRUE(cell->getImageStack() != nullptr);
    cell->pop();
    auto* replacement = dynamic_cast<TestCell*>(at(0, 1)->getContents());
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->getCellClass()->name, "gem");
    EXPECT_EQ(classCount("gem"), 0);
    EXPECT_FALSE(level->limitingSuspended);
    EXPECT_EQ(stateOf(old.get()), "Condemned");
    EXPECT_TRUE(old->getSwitchTargetClass().empty());
}

TEST_F(Switches, APopWhoseTargetCannotBeMadeCondemnsTheCell)
{
    // A class the factory makes nothing of.
    RefPtr<CellClass> ghost = new CellClass;
    ghost->name = "ghost";
    testData->addItem(dataItemKey<CellClass>("ghost"), ghost);
    RefPtr<TestCell> old = cell;
    cell->setSwitchTarget("ghost", "normal", "default");
    {
        DataErrorSuppression quiet;  // the level answers null
        cell->pop();
    }
    EXPECT_EQ(stateOf(old.get()), "Condemned");
    EXPECT_EQ(at(0, 1)->getContents(), nullptr);
    EXPECT_FALSE(level->limitingSuspended);
}

TEST_F(Switches, TheTargetFallsBackToTheColourRewardThenTheClass)
{
    cells.add("plain");
    cells.add("other");
    normal->switchToOnPop = "plain";
    normal->colourRewards["gold"].switchToOnPop = "gem";
    cell->setSwitchTarget("", "", "");
    EXPECT_EQ(cell->getSwitchTargetClass(), "plain");
    cell->setEnergizeColourName("gold");
    cell->setSwitchTarget("", "", "");
    EXPECT_EQ(cell->getSwitchTargetClass(), "gem");
    cell->setSwitchTarget("other", "", "");
    EXPECT_EQ(cell->getSwitchTargetClass(), "other");
    EXPECT_EQ(classCount("gem"), 0);
    EXPECT_EQ(classCount("other"), 1);
}

TEST_F(Cells, TheColourRewardsExplodeEffectsReplaceTheClasssOwn)
{
    normal->colourRewards["gold"].explodeFx = {"goldburst", "goldsmoke"};
    cell->startReward("gold");  // the reward state is not built yet: only the colour
    RefPtr<TestCell> old = cell;
    cell->pop();
    // Neither colour effect came out, so the class's own was tried too.
    EXPECT_EQ(app.spawnedEffects, (std::vector<std::string>{"goldburst", "goldsmoke", "regCellPop"}));
}

TEST_F(Cells, TheFrenzyClickRewardsTheCellInsteadOfTurningIt)
{
    addSound(normal, "frenzyclick");
    RefPtr<testsupport::StubCellReward> reward = new testsupport::StubCellReward;
    std::vector<std::string> made;
    const auto previous = CBaseCell::RewardState::setRewardFinder([&](const std::string& name) -> RefPtr<ICellReward> {
        made.push_back(name);
        return reward;
    });
    startFrenzy();
    cell->click(true);
    CBaseCell::RewardState::setRewardFinder(previous);
    // The frenzy click reached the game's HUD: its meter fired the click's
    // event at the cell.
    ASSERT_NE(realHud(), nullptr);
    int clickEvents = 0;
    for (const auto& event : gameMgr.events)
        clickEvents += event.names == "frenzycellclick" ? 1 : 0;
    EXPECT_EQ(clickEvents, 1);
    EXPECT_EQ(stateOf(cell), "Reward");
    EXPECT_EQ(made, std::vector<std::string>{"frenzyreward"});
    EXPECT_TRUE(reward->extra);
    EXPECT_EQ(cell->getImageStack()->getImageState(), "extra_gold_sparklecrossed_prereward");
    EXPECT_EQ(cell->getRewardName(), "frenzyreward");
    EXPECT_EQ(played("frenzyclick"), 1);
    EXPECT_EQ(meterAdvances(), 1);
    EXPECT_EQ(cell->getRewardColour(), "gold");
    EXPECT_TRUE(cell->getPopSoundEvent().empty());
    EXPECT_EQ(level->frenzyRewardedCells.count(cell), 1u);
}

// The level's path meter has one tier of twenty ranks, the last tier. A
// frenzy click plays the capped sound once the tier's lit ranks reach one
// short of its ranks: the click that lights the top rank is the first.
class FrenzyClicks : public CellFixture {
protected:
    void SetUp() override
    {
        column(0, 4);
        start();
    }
};

TEST_F(FrenzyClicks, RegressionTheClickThatFillsTheMeterPlaysTheCappedSound)
{
    addSound(normal, "frenzyclick");
    addSound(normal, "frenzyclick_metercapped");
    RefPtr<testsupport::StubCellReward> reward = new testsupport::StubCellReward;
    const auto previous =
        CBaseCell::RewardState::setRewardFinder([&](const std::string&) -> RefPtr<ICellReward> { return reward; });
    startFrenzy();
    constexpr int kRanks = testsupport::MeterRanks::kRanks;
    while (meterAdvances() < kRanks - 3)
        level->advancePathMeter();
    struct Case {
        int litBefore;
        bool capped;
    };
    const Case cases[] = {{kRanks - 3, false}, {kRanks - 2, false}, {kRanks - 1, true}, {kRanks, true}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.litBefore);
        ASSERT_EQ(meterAdvances(), c.litBefore);
        TestCell* clicked = cellAt(0, row++);
        ASSERT_NE(clicked, nullptr);
        const int plain = played("frenzyclick");
        const int capped = played("frenzyclick_metercapped");
        clicked->click(false);
        EXPECT_EQ(played("frenzyclick") - plain, c.capped ? 0 : 1);
        EXPECT_EQ(played("frenzyclick_metercapped") - capped, c.capped ? 1 : 0);
    }
    EXPECT_EQ(meterAdvances(), kRanks);
    CBaseCell::RewardState::setRewardFinder(previous);
}

TEST_F(Cells, TheLevelDoneSwitchPutsAScheduledLevelDoneCellInThePot)
{
    cells.add("cellonleveldone");
    RefPtr<TestCell> old = cell;
    cell->switchOnLevelDone(0.5f, 2.0f);
    auto* done = dynamic_cast<TestCell*>(at(0, 1)->getContents());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getCellClass()->name, "cellonleveldone");
    EXPECT_EQ(stateOf(old.get()), "Condemned");
    EXPECT_EQ(cells.made.back().get(), done);
}

TEST_F(Cells, AClashPlaysItsSoundOnceWhenItBegins)
{
    addSound(normal, "clashlow");
    addSound(normal, "clashhigh");
    cell->setClashing(true, true);
    cell->update(0.01f);
    cell->update(0.01f);
    EXPECT_EQ(played("clashlow"), 1);
    cell->setClashing(false, false);
    cell->update(0.01f);
    cell->setClashing(true, false);
    cell->update(0.01f);
    EXPECT_EQ(played("clashlow"), 1);
    EXPECT_EQ(played("clashhigh"), 1);
}

TEST_F(Cells, ThePathMeterAdvancesOnceUntilTheCellIsReset)
{
    cell->advancePathMeter();
    cell->advancePathMeter();
    EXPECT_EQ(meterAdvances(), 1);
    cell->resetToNormal();
    cell->advancePathMeter();
    EXPECT_EQ(meterAdvances(), 2);
    normal->advancesPathMeter = false;
    cell->resetToNormal();
    cell->advancePathMeter();
    EXPECT_EQ(meterAdvances(), 2);
}

TEST_F(Cells, StateNamesThatNameNoStateChangeNothing)
{
    // The time bomb is entered by startTimeBomb only.
    for (const char* name : {"timebomb", "bogus"}) {
        EXPECT_EQ(cell->changeState(name), nullptr) << name;
        EXPECT_EQ(stateOf(cell), "Idle") << name;
    }
    EXPECT_EQ(stateOf(cell), "Idle");
    cell->changeState("inactive");
    EXPECT_EQ(stateOf(cell), "Inactive!");
    cell->click(true);
    EXPECT_EQ(stateOf(cell), "Inactive!");
}

TEST_F(Cells, QueriesFollowTheState)
{
    struct Row {
        const char* state;
        bool idle, fixed, preview, interrupt, medusa;
    };
    const Row rows[] = {
        {"idle", true, false, true, true, true},
        {"rotate", false, true, false, true, false},
        {"falling", false, false, false, true, true},
        {"inactive", false, false, false, false, true},
        {"condemned", false, true, false, false, false},
    };
    for (const Row& row : rows) {
        cell->changeState(row.state);
        EXPECT_EQ(cell->isIdle(), row.idle) << row.state;
        EXPECT_EQ(cell->isFixed(), row.fixed) << row.state;
        EXPECT_EQ(cell->canPreview(), row.preview) << row.state;
        EXPECT_EQ(cell->joinUnlockProcessor(nullptr), row.interrupt) << row.state;
        EXPECT_EQ(cell->canBeZappedByMedusa(), row.medusa) << row.state;
    }
}

TEST_F(Cells, SettledNeedsIdleNoHoldNoBlockersAndOneUpdateAfterTheImageState)
{
    // A cell new to its pot: the level's frames have not updated it yet.
    empty(0, 1);
    RefPtr<IGameCell> made = level->spawnCell("normal", "normal", "");
    TestCell* fresh = static_cast<TestCell*>(made.get());
    at(0, 1)->asHostPot()->setContents(fresh);
    EXPECT_FALSE(fresh->isSettled(0));  // the countdown starts at one
    fresh->update(0.01f);
    EXPECT_TRUE(fresh->isSettled(0));
    fresh->setHeld(true);
    EXPECT_FALSE(fresh->isSettled(0));
    fresh->setHeld(false);
    int blocker = 0;
    fresh->setSettleBlocker(&blocker, true);
    EXPECT_FALSE(fresh->isSettled(0));
    fresh->setSettleBlocker(&blocker, false);
    EXPECT_TRUE(fresh->isSettled(0));
}

TEST_F(Cells, GoingAwayUnregistersThroughTheGameManagersLevelWhenNoneIsCached)
{
    RefPtr<TestCell> loose = new TestCell(normal);
    level->registerCell(loose.get());
    level->setCellPending(loose.get(), true);
    loose = nullptr;
    EXPECT_EQ(level->allCells.size(), 2u);  // the two cells of the board
    EXPECT_TRUE(level->pendingCells.empty());
}

TEST_F(Cells, TheTooltipIsKeptCountedUntilCleared)
{
    struct Tip : engine::Object, IVornhelmTooltip {
        void dismiss() override {}
    };
    RefPtr<Tip> tip = new Tip;
    cell->setTooltip(tip.get());
    EXPECT_EQ(tip->getRefCount(), 2);
    cell->clearTooltip(tip.get());
    EXPECT_EQ(tip->getRefCount(), 1);
    engine::Vector2<float> at;
    EXPECT_EQ(cell->getTooltipPosition(at).x, cell->getCenter().x);
}

// A cell's first-meeting tooltip waits in the game manager's queue while the
// board is busy and may outlive the board. The tooltip does not count its
// focus, so the cell has to dismiss it when it goes: a later dismissal (the
// next chapter's first level dismisses every waiting tooltip) used to call
// into the released cell.
TEST_F(Cells, RegressionATooltipOutlivingItsCellCalledIntoTheReleasedCell)
{
    // Holds its focus uncounted and tells it to forget the tooltip when
    // dismissed, as the game's tooltip does.
    struct Tip : engine::Object, IVornhelmTooltip {
        void dismiss() override
        {
            ++dismissals;
            ITooltipFocus* told = focus;
            focus = nullptr;
            if (told)
                told->clearTooltip(this);
        }
        ITooltipFocus* focus = nullptr;
        int dismissals = 0;
    };
    RefPtr<Tip> tip = new Tip;
    tip->focus = cell->asTooltipFocus();
    cell->setTooltip(tip.get());
    cells.made.clear();
    ASSERT_EQ(cell->getRefCount(), 1);  // the pot's count alone

    empty(0, 1);  // the cell is released with the pot's count
    cell = nullptr;

    EXPECT_EQ(tip->dismissals, 1);
    EXPECT_EQ(tip->focus, nullptr);
    EXPECT_EQ(tip->getRefCount(), 1);  // the cell's count went with it
    tip->dismiss();                     // as the queue does later: touches no cell
    EXPECT_EQ(tip->dismissals, 2);
}

} // namespace
