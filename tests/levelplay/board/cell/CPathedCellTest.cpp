// The pathed cell on real pots, with the scenarios' real cell kinds: the
// energised and clashing image states, the time bomb of an indestructible
// cell, joining an unlock processor, and the unlock sparkle crossing and
// leaving the cell.
#include "source/data/DataAccess.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/PathEndpointImage.h"
#include "source/game/board/cell/CPathedCell.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "tests/support/game/KindsBoard.h"
#include "tests/support/game/StubProcessorMaker.h"
#include "tests/support/game/StubUnlockProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "eup", a normal "03" and "edown" in column 0: the middle cell is lit. The
// network goes to a stub processor, which leaves the cells as they are.
class PathedCells : public testsupport::KindsBoard {
protected:
    // The short run gives the started level time to update before the middle cell is read, and
    // every test below begins from its energised "gold" image.
    void SetUp() override
    {
        place(0, 0, "eup");
        place(0, 1, "normal", "03");
        place(0, 2, "edown");
        start();
        run(0.1f);
        middle = cellAt(0, 1);
        ASSERT_NE(middle, nullptr);
    }
    // Every expectation about the look goes through this string, such as "gold_energized" or
    // "normal".
    std::string image() const { return middle->getImageStack()->getImageState(); }
    CPathedCell* middle = nullptr;
    // As a member it is built before SetUp runs, so it is in place when start() builds the
    // network.
    testsupport::StubProcessorMaker processors{testData.get(), slots};
};

TEST_F(PathedCells, AnEnergisedCellShowsItsColourAndItsClashHighOrLow)
{
    EXPECT_EQ(image(), "gold_energized");
    // Each row pairs the low flag passed to setClashing with the image it must give: true ends in
    // "_low", false in "_high".
    const struct {
        bool low;
        const char* state;
    } rows[] = {{true, "gold_clashing_low"}, {false, "gold_clashing_high"}};
    for (const auto& row : rows) {
        middle->setClashing(true, row.low);
        middle->markImageDirty();
        middle->updateImageState();
        EXPECT_EQ(image(), row.state);
    }
    // Clearing the clash with the same mark-and-update steps brings back the plain energised
    // image.
    middle->setClashing(false, false);
    middle->markImageDirty();
    middle->updateImageState();
    EXPECT_EQ(image(), "gold_energized");
}

TEST_F(PathedCells, TheEnergiseColourReachesTheImageAtTheNextImageUpdate)
{
    // Setting the colour is deferred: the getter still reports "gold" until updateImageState
    // applies the empty colour, and the image then falls back to "normal".
    middle->setEnergizeColour("");
    EXPECT_EQ(middle->getEnergizeColour(), "gold");
    middle->updateImageState();
    EXPECT_EQ(middle->getEnergizeColour(), "");
    EXPECT_EQ(image(), "normal");
}

TEST_F(PathedCells, AnIndestructibleTimeBombGoesBackToNormalWithEverySideOpen)
{
    // The class data is shared by every "normal" cell, so this makes the middle cell
    // indestructible.
    findDataItemAs<CellClass>("normal")->indestructable = true;
    ICellPathSegment* segment = middle->getSegment();
    // The up side is blocked first so that the check below shows the time bomb reopening it, while
    // the cell stays in "Timebomb" with the "normal" image.
    segment->setSideUnblocked(Direction::up, false);
    middle->startTimeBomb(5.0f, 5.0f);
    EXPECT_EQ(image(), "normal");
    EXPECT_NE(segment->getConnectedNeighbour(Direction::up, false), nullptr);
    EXPECT_EQ(middle->getCurrentState()->getDebugName(), "Timebomb");
}

TEST_F(PathedCells, JoiningAProcessorRecordsItAndPopsTheEndpoints)
{
    RefPtr<testsupport::StubUnlockProcessor> processor = new testsupport::StubUnlockProcessor;
    EXPECT_TRUE(middle->joinUnlockProcessor(processor.get()));
    EXPECT_EQ(level->getCellUnlockProcessor(middle), processor.get());
    // Joining leaves the segment with an empty path ID.
    EXPECT_EQ(middle->getSegment()->getPathID().text(), "");
}

TEST_F(PathedCells, TheSparkleCrossesThenLeavesTheCellWithItsEndpointsRebuilt)
{
    // The pushed "sparkle" look is what the exit must take away again.
    middle->getSegment()->pushImageClass("sparkle", nullptr, nullptr);
    middle->onSparkleCrossed(nullptr);
    EXPECT_EQ(image(), "primary_sparklecrossed_prereward");
    EXPECT_TRUE(middle->isUnsettled());
    // After exiting, the segment has its "03" path back, and each endpoint facing a neighbour
    // holds a single record.
    middle->onSparkleExited(nullptr);
    EXPECT_EQ(middle->getSegment()->getPathID().text(), "03");
    for (const Direction& side : {Direction::up, Direction::down}) {
        PathEndpointImage* endpoint = middle->getSegment()->getEndpointImage(side);
        ASSERT_NE(endpoint, nullptr);
        EXPECT_EQ(endpoint->getRecords().size(), 1u) << "only the path's own look";
    }
}

} // namespace
