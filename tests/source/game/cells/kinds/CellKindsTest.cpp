// The cell factory and the normal and energy kinds on real pots: the type
// words, the path a spawner gives, the network a hover holds, the settled and
// alone tests over the network, and the energy cell's search over every
// simple path to a partner of its colour.
#include "engine/Container.h"
#include "source/data/DataAccess.h"
#include "source/data/PathIDPoolClass.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IDynamicPathHost.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/cell/RewardState.h"
#include "source/game/cells/kinds/CEnergyCell.h"
#include "source/game/cells/kinds/CKrakenCell.h"
#include "source/game/cells/kinds/CMedusaCell.h"
#include "source/game/cells/kinds/CMinotaurCell.h"
#include "source/game/cells/kinds/CNormalCell.h"
#include "source/game/cells/kinds/CAcidGlobCell.h"
#include "source/game/cells/kinds/CSirenCell.h"
#include "source/game/cells/kinds/CSpinnerCell.h"
#include "source/game/cells/kinds/CStarGlobCell.h"
#include "source/game/cells/kinds/CPandoraCell.h"
#include "tests/support/game/KindsBoard.h"
#include "tests/support/game/SequenceItems.h"
#include "tests/support/game/StubCellReward.h"
#include "tests/support/game/StubProcessorMaker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using testsupport::KindsBoard;

namespace {

// Adds nothing to KindsBoard, so each Factory test starts from the stock board data, including its
// "normal" and "eup" classes.
class Factory : public KindsBoard {};

TEST_F(Factory, TheTypeWordPicksTheKindExactlyAndAStrangeWordIsLogged)
{
    // Each row pairs a type word with the kind the factory must build and with whether a warning
    // is logged. "Normal" and "normal " differ from "normal" only by case or a trailing space, and
    // they must build nothing and warn, so the match is exact.
    const struct {
        const char* type;
        const char* kind;  // "" for no cell
        bool warned;
    } rows[] = {{"normal", "normal", false},       {"energycell", "energy", false}, {"Normal", "", true},
                {"normal ", "", true},             {"kraken", "kraken", false},     {"medusa", "medusa", false},
                {"minotaur", "minotaur", false},   {"pandora", "pandora", false},   {"starglob", "starglob", false},
                {"acidglob", "acidglob", false},   {"siren", "siren", false},       {"spinner", "spinner", false}};
    for (const auto& row : rows) {
        // The "k_" prefix gives every row a class of its own, and the name also appears inside the
        // expected warning text.
        const std::string name = std::string("k_") + row.type;
        addCellClass(name, row.type);
        RefPtr<AbstractClassInstance> made = findDataItemAs<CellClass>(name)->createInstance();
        std::string got;
        // Kraken, medusa, minotaur and pandora are tried before normal, so if any of them derives
        // from CNormalCell it is still reported as its own kind. When no cast matches, got stays
        // "", which equals the kind of the warned rows.
        if (dynamic_cast<CKrakenCell*>(made.get()))
            got = "kraken";
        else if (dynamic_cast<CMedusaCell*>(made.get()))
            got = "medusa";
        else if (dynamic_cast<CMinotaurCell*>(made.get()))
            got = "minotaur";
        else if (dynamic_cast<CPandoraCell*>(made.get()))
            got = "pandora";
        else if (dynamic_cast<CNormalCell*>(made.get()))
            got = "normal";
        else if (dynamic_cast<CEnergyCell*>(made.get()))
            got = "energy";
        // This chain starts with a fresh if, so a star glob, acid glob, siren or spinner match
        // overwrites whatever the first chain set.
        if (dynamic_cast<CStarGlobCell*>(made.get()))
            got = "starglob";
        else if (dynamic_cast<CAcidGlobCell*>(made.get()))
            got = "acidglob";
        else if (dynamic_cast<CSirenCell*>(made.get()))
            got = "siren";
        else if (dynamic_cast<CSpinnerCell*>(made.get()))
            got = "spinner";
        EXPECT_EQ(got, row.kind) << row.type;
        const std::string warning = "cell class \"" + name + "\" has an unknown type \"" + row.type + "\"";
        // The exact text is checked in both directions, so a known word that warns fails just as a
        // strange word that stays silent does.
        EXPECT_EQ(engine().logContains(warning), row.warned) << row.type;
    }
}

// The class's own path class, whose type is "normal", beats the "other" passed to setPath. Only
// after the class field is emptied does the given class take effect.
TEST_F(Factory, AClassPathClassWinsUnlessEmpty)
{
    RefPtr<PathClass> other = new PathClass;
    other->type = "energizer";
    other->pathImageClass = "plain";
    // The "energizer" type makes it plain which class a segment ended up with.
    testData->addItem(dataItemKey<PathClass>("other"), other);
    CellClass* cellClass = findDataItemAs<CellClass>("normal");
    RefPtr<CNormalCell> cell = new CNormalCell(cellClass);
    cell->setPath(PathID("03"), "other");
    EXPECT_EQ(cell->getSegment()->getPathClass()->type, "normal");
    cellClass->explicitPathClass = "";
    // A new cell is built after the class changes, so the second check sees the emptied field.
    cell = new CNormalCell(cellClass);
    cell->setPath(PathID("03"), "other");
    EXPECT_EQ(cell->getSegment()->getPathClass(), other.get());
}

TEST_F(Factory, TheClassPathIDWinsWhenValidAndAnInvalidOneGivesSideZero)
{
    CellClass* cellClass = findDataItemAs<CellClass>("normal");
    const struct {
        const char* explicitID;
        const char* given;
        const char* result;
    } rows[] = {{"invalid", "14", "14"}, {"25", "14", "25"}, {"invalid", "invalid", "0"}};
    for (const auto& row : rows) {
        cellClass->explicitPathId = row.explicitID;
        RefPtr<CNormalCell> cell = new CNormalCell(cellClass);
        cell->setNormalPath(PathID(row.given));
        EXPECT_EQ(cell->getSegment()->getPathID().text(), row.result) << row.explicitID << "/" << row.given;
    }
}

TEST_F(Factory, AClassThatCannotHostPathsIgnoresANewPath)
{
    CellClass* cellClass = findDataItemAs<CellClass>("normal");
    // With hosting off, setNormalPath is ignored and no segment is created at all, rather than an
    // empty one.
    cellClass->canHostPaths = false;
    RefPtr<CNormalCell> cell = new CNormalCell(cellClass);
    cell->setNormalPath(PathID("03"));
    EXPECT_EQ(cell->getSegment(), nullptr);
}

TEST_F(Factory, ACellWithoutAPathLayerGetsNoSegment)
{
    CellClass* cellClass = findDataItemAs<CellClass>("normal");
    // Both the layer map and the order list are cleared, so the cell has no path layer even though
    // canHostPaths is unchanged, and setNormalPath creates no segment.
    cellClass->layers.clear();
    cellClass->layerOrder.clear();
    RefPtr<CNormalCell> cell = new CNormalCell(cellClass);
    cell->setNormalPath(PathID("03"));
    EXPECT_EQ(cell->getSegment(), nullptr);
}

TEST_F(Factory, AnEnergyCellNeverSwitchesAndHasNoDynamicPath)
{
    // The "eup" class gives a red energy cell. It cannot switch, offers no dynamic path host, sits
    // on path "0", and is an energy source of red only.
    RefPtr<CEnergyCell> cell = new CEnergyCell(findDataItemAs<CellClass>("eup"));
    EXPECT_FALSE(cell->canSwitch());
    EXPECT_EQ(cell->asDynamicPathHost(), nullptr);
    EXPECT_EQ(cell->getSegment()->getPathID().text(), "0");
    EXPECT_TRUE(cell->isEnergySourceOf("red"));
    EXPECT_FALSE(cell->isEnergySourceOf("blue"));
    // With every attribute removed, the unlock colour falls back to red.
    findDataItemAs<CellClass>("eup")->attributes = engine::Params();
    cell = new CEnergyCell(findDataItemAs<CellClass>("eup"));
    EXPECT_EQ(cell->getUnlockColour(), "red");  // the default
}

// A creature built on the normal cell: it counts the turns it acts on.
class Creature : public CNormalCell {
public:
    using CNormalCell::CNormalCell;
    void takeTurn() override
    {
        // The turn counts only when passSpawnSickness reports that the sickness is over, which
        // lets the test see which turns a creature sat out.
        if (passSpawnSickness())
            ++acted;
    }
    void endSpawnSickness() override { clearSpawnSickness(); }
    int acted = 0;
};

TEST_F(Factory, ACreatureSitsOutItsSpawnSicknessTurns)
{
    CellClass* cellClass = findDataItemAs<CellClass>("normal");
    const struct {
        const char* turns;
        std::vector<int> acted;  // after each of four turns
    } rows[] = {{"0", {1, 2, 3, 4}}, {"2", {0, 0, 1, 2}}};
    for (const auto& row : rows) {
        cellClass->attributes.set("spawnsicknessturns", row.turns);
        RefPtr<Creature> creature = new Creature(cellClass);
        std::vector<int> acted;
        for (int turn = 0; turn < 4; ++turn) {
            creature->takeTurn();
            acted.push_back(creature->acted);
        }
        EXPECT_EQ(acted, row.acted) << row.turns;
    }
    cellClass->attributes.set("spawnsicknessturns", "5");
    RefPtr<Creature> creature = new Creature(cellClass);
    // Ending the sickness by hand lets even a class with five sickness turns act on its very first
    // turn.
    creature->endSpawnSickness();
    creature->takeTurn();
    EXPECT_EQ(creature->acted, 1);
}

TEST_F(Factory, ACellSoundPlaysAtItsVolumeAndAPitchFromItsRange)
{
    CellClass* cellClass = findDataItemAs<CellClass>("normal");
    // Rotate plays get volume 0.5 and no pitch range, so every rotate play must have pitch exactly
    // 1.0. Land plays get the range 0.9 to 1.1, and twenty of them test that each picked pitch
    // stays inside it.
    cellClass->sounds["rotate"][0]->volume = 0.5f;
    cellClass->sounds["land"][0]->pitch = {0.9f, 1.1f};
    RefPtr<CNormalCell> cell = new CNormalCell(cellClass);
    for (int i = 0; i < 20; ++i) {
        cell->playSounds("rotate");
        cell->playSounds("land");
    }
    for (const auto& play : app.soundPlays) {
        if (play.name == "rotate") {
            EXPECT_EQ(play.pitch, 1.0f);
            EXPECT_EQ(play.volume, 0.5f);
        } else {
            EXPECT_GE(play.pitch, 0.9f);
            EXPECT_LE(play.pitch, 1.1f);
        }
    }
}

// Scenario 9 with real cells: path IDs from the board's pool, turned at random.
TEST_F(KindsBoard, Scenario9SpawnedNormalCellsTakeRandomlyTurnedPoolIDs)
{
    RefPtr<PathIDPoolClass> mixed = new PathIDPoolClass;
    // The pool holds one entry, "03", whose rotation is "__rand", so each spawned cell gets "03"
    // turned at random.
    testsupport::addItem(*mixed, {{"pathid", "03"}, {"rotation", "__rand"}});
    testData->addItem(dataItemKey<PathIDPoolClass>("mixed"), mixed);
    boardClass->pathIdPools["default"] = "mixed";
    start();
    std::set<std::string> seen;
    // Sixty spawns should be enough for every turn of "03" to show up: 03, 14 and 25.
    for (int i = 0; i < 60; ++i) {
        RefPtr<IGameCell> cell = level->spawnCell("normal", "normal", "default");
        ASSERT_NE(cell, nullptr);
        ICellPathSegment* segment = cell->asPathHost()->getSegment();
        ASSERT_NE(segment, nullptr);
        seen.insert(segment->getPathID().text());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"03", "14", "25"}));

    // Hosting is turned off on the class itself, so even a cell spawned from a pool ends up with
    // no segment.
    findDataItemAs<CellClass>("normal")->canHostPaths = false;
    RefPtr<IGameCell> bare = level->spawnCell("normal", "normal", "default");
    EXPECT_EQ(bare->asPathHost()->getSegment(), nullptr);
}

// A column of five normal "03" cells from row 0 up.
class Network : public KindsBoard {
protected:
    void SetUp() override
    {
        // All five "03" cells line up into one connected column, one network.
        for (int row = 0; row < 5; ++row)
            place(0, row, "normal", "03");
        start();
        // Running briefly after start gives the level time to link the column before the tests
        // inspect it.
        run(0.1f);
    }
};

TEST_F(Network, HoveringACellHoldsItsWholeNetworkAndLeavingReleasesIt)
{
    // Hovering over the middle cell must mark every cell of the network, including both ends, as
    // holding the hover.
    cellAt(0, 2)->onMouseOver();
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(cellAt(0, row)->isHoldingHover()) << row;
    cellAt(0, 2)->onMouseOut();
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(cellAt(0, row)->isHoldingHover()) << row;
}

// A kind that keeps its path in its Reward state (as a kind replacing the
// reward-start hook may): rewarded as an extra, here by a frenzy click, it
// loses its path: the path ID becomes the empty text, not the "invalid" of
// no path.
TEST_F(Network, AnExtraRewardEmptiesThePathIDOfAnActiveSegment)
{
    class KeepsPath : public CNormalCell {
    public:
        using CNormalCell::CNormalCell;
        void onRewardStart() override {}
    };
    // The keeper's path is set before it goes into a pot, so it already has a segment when it
    // joins the column.
    RefPtr<KeepsPath> keeper = new KeepsPath(findDataItemAs<CellClass>("normal"));
    keeper->setPath(PathID("03"), "normal");
    IHostPot* pot = at(0, 2)->asHostPot();
    // The original cell is released before the keeper is set in the same pot at (0,2).
    pot->releaseContents();
    pot->setContents(keeper.get());
    // The run lets the keeper's segment join the network, which the assert requires to be active.
    run(0.1f);
    ASSERT_NE(keeper->getActiveSegment(), nullptr);
    RefPtr<testsupport::StubCellReward> reward = new testsupport::StubCellReward;
    // The finder now hands back the stub for every reward name.
    const auto previous = CBaseCell::RewardState::setRewardFinder(
        [&](const std::string&) -> RefPtr<ICellReward> { return reward; });
    startFrenzy();
    keeper->click(true);
    // The previous finder is restored before the asserts, so a failing ASSERT cannot leave the
    // stub installed for later tests.
    CBaseCell::RewardState::setRewardFinder(previous);
    ASSERT_TRUE(reward->extra);
    EXPECT_EQ(keeper->getSegment()->getPathID().text(), "");
    // The neighbour below keeps its "03", so only the rewarded cell loses its path.
    EXPECT_EQ(pathOf(0, 1), "03");
}

TEST_F(Network, OneUnsettledCellUnsettlesTheNetworkButNotAShallowTest)
{
    run(0.1f);
    EXPECT_TRUE(cellAt(0, 0)->isSettled(0));
    // The blocker is keyed by the test fixture, and the same key must be passed to lift it again.
    cellAt(0, 4)->setSettleBlocker(this, true);
    EXPECT_FALSE(cellAt(0, 0)->isSettled(0));
    // Asked with -10 instead of 0, the question ignores the blocker on the cell four steps up the
    // column.
    EXPECT_TRUE(cellAt(0, 0)->isSettled(-10));
    cellAt(0, 4)->setSettleBlocker(this, false);
    EXPECT_TRUE(cellAt(0, 0)->isSettled(0));
}

// A new path for a cell in play takes the old one's place in the picture
// and in the network at once.
TEST_F(Network, ANewPathReplacesTheOldOneInThePictureAndTheNetwork)
{
    CNormalCell* cell = dynamic_cast<CNormalCell*>(cellAt(0, 2));
    ASSERT_NE(cell, nullptr);
    // The old segment is held by a RefPtr, so it stays alive to be inspected after the cell
    // replaces it.
    RefPtr<ICellPathSegment> old = cell->getSegment();
    cell->setNormalPath(PathID("14"));
    EXPECT_FALSE(old->isActive());
    EXPECT_EQ(old->getHost(), nullptr);
    ICellPathSegment* replaced = cell->getSegment();
    ASSERT_NE(replaced, old.get());
    EXPECT_TRUE(replaced->isActive());
    auto* layer = dynamic_cast<engine::Container*>(cell->getPathImageLayer());
    ASSERT_NE(layer, nullptr);
    // Exactly one child in the path picture layer means the old path's image went out as the new
    // one came in.
    EXPECT_EQ(layer->getChildCount(), 1u);
    run(0.1f);
    // After the run, the "14" path no longer joins the column, so the cell is idle and alone.
    EXPECT_TRUE(cell->isIdleAndAlone());
}

TEST_F(Network, AloneOnlyWithoutConnectedNeighbours)
{
    EXPECT_FALSE(cellAt(0, 2)->isIdleAndAlone());
    GameCellSet network;
    cellAt(0, 2)->collectNetworkCells(network);
    // All five cells of the column come back from the middle cell's network.
    EXPECT_EQ(network.size(), 5u);
    cellAt(0, 4)->click(true);  // turns away from the column
    // The 0.3 s run gives the click's turn time to finish. Until then the cell would not be idle.
    run(0.3f);
    EXPECT_TRUE(cellAt(0, 4)->isIdleAndAlone());
}

// Two red energy cells next to each other each find the other; a red cell
// behind a blue one that passes energy is found through it, the blue one
// completing nothing.
TEST_F(KindsBoard, EnergyCellsFindPartnersOfTheirColourThroughOthers)
{
    CellClass* blue = addCellClass("eblue", "energycell");
    // The blue cell gets its own path class and the straight "03" path, so it can pass energy up
    // the column while unlocking only blue.
    blue->explicitPathClass = "energizer";
    blue->explicitPathId = "03";
    blue->attributes.set("unlockcolour", "blue");
    const struct {
        std::vector<const char*> column;
        size_t length;  // of every path
        size_t paths;   // of one search by each red cell
    } rows[] = {{{"eup", "edown"}, 2, 2}, {{"eup", "eblue", "edown"}, 3, 2}};
    // The networks the level is handed go to stub processors, which keep them.
    testsupport::StubProcessorMaker caught(testData.get(), slots);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.column.size());
        // A fresh board class for each row keeps the previous row's column off the new board.
        boardClass = new GameboardClass;
        for (size_t i = 0; i < row.column.size(); ++i)
            place(0, static_cast<int>(i), row.column[i]);
        start();
        run(0.1f);
        // Processors made while the board started are dropped, so only the networks found by the
        // searches below are counted.
        caught.made.clear();
        for (size_t i = 0; i < row.column.size(); ++i)
            cellAt(0, static_cast<int>(i))->asEnergyCell()->searchNetworks();
        EXPECT_EQ(caught.networks().size(), row.paths);
        for (const PathSegmentList& path : caught.networks())
            EXPECT_EQ(path.size(), row.length);
    }
}

// A loop between two red energy cells: "eup" at (1,0) under a hub at (1,1)
// that forks left through (0,1) and right through (2,1) to an energy cell at
// (1,2) that takes both arms.
TEST_F(KindsBoard, ALoopEmitsOncePerSimplePath)
{
    CellClass* goal = addCellClass("eloop", "energycell");
    goal->explicitPathClass = "energizer";
    goal->explicitPathId = "24";
    place(1, 0, "eup");
    // The hub's path "135" opens three sides: down to "eup" and out to both arms. The arms "12"
    // and "45" then turn up to the goal, whose path "24" accepts both.
    place(1, 1, "normal", "135");
    place(0, 1, "normal", "12");
    place(2, 1, "normal", "45");
    place(1, 2, "eloop");
    testsupport::StubProcessorMaker caught(testData.get(), slots);
    start();
    run(0.1f);
    caught.made.clear();
    cellAt(1, 0)->asEnergyCell()->searchNetworks();
    const std::vector<PathSegmentList> networks = caught.networks();
    // Two simple paths run through the loop, one per arm. Neither is repeated, and neither circles
    // the loop.
    ASSERT_EQ(networks.size(), 2u);
    std::set<ICellPathSegment*> thirds;
    for (const PathSegmentList& path : networks) {
        // Each path holds four segments: source, hub, one arm and goal. Index 2 is therefore the
        // arm.
        ASSERT_EQ(path.size(), 4u);
        EXPECT_EQ(path.front(), cellAt(1, 0)->getSegment());
        EXPECT_EQ(path.back(), cellAt(1, 2)->getSegment());
        thirds.insert(path[2]);
    }
    // Both arms appear among the third segments, so each simple path was emitted exactly once.
    EXPECT_EQ(thirds, (std::set<ICellPathSegment*>{cellAt(0, 1)->getSegment(), cellAt(2, 1)->getSegment()}));
}

} // namespace
