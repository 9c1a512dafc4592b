// The level's unlock processors: which processor a completed network goes
// to, the class a new one is made of, the ticks that drop finished ones with
// their cell records, and the idle answer the commenting character waits on.
#include "source/game/gamelevel/LevelUnlockProcessors.h"

#include "engine/RefPtr.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/UnlockProcessorClass.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/game/StubCell.h"
#include "tests/support/game/StubUnlockProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::StubCell;

namespace {

using testsupport::StubUnlockProcessor;

// Fixture on a headless engine. The vectors hold a RefPtr to every class, cell and processor a
// test makes, so the raw pointers handed to records stay alive until the test ends.
class LevelUnlockProcessorsTest : public testsupport::HeadlessEngineTest {
protected:
    // A cell whose class names the processor class (may be empty).
    StubCell* cellNaming(const std::string& processorClass)
    {
        // Each cell gets a class of its own, so cells in one path can name different processor
        // classes.
        RefPtr<CellClass> cellClass = new CellClass;
        cellClass->unlockProcessor = processorClass;
        classes.push_back(cellClass);
        // Kept in cells, so the returned raw pointer outlives the local RefPtr.
        RefPtr<StubCell> cell = new StubCell(cellClass.get(), {});
        cells.push_back(cell);
        return cell.get();
    }
    // The segments keep the order of the given cells. That order matters, because
    // processorClassFor looks at the path's first and last cells.
    static PathSegmentList pathOf(const std::vector<StubCell*>& path)
    {
        PathSegmentList segments;
        for (StubCell* cell : path)
            segments.push_back(cell->segment.get());
        return segments;
    }
    // The stub is only kept alive here, not added to records. Each test decides whether to call
    // add, or only setOwner.
    StubUnlockProcessor* newProcessor()
    {
        RefPtr<StubUnlockProcessor> processor = new StubUnlockProcessor;
        processors.push_back(processor);
        return processor.get();
    }

    // The object under test, fresh for each test.
    LevelUnlockProcessors records;
    std::vector<RefPtr<CellClass>> classes;
    std::vector<RefPtr<StubCell>> cells;
    std::vector<RefPtr<StubUnlockProcessor>> processors;
};

// Each row builds a fresh three-cell path. A named first cell wins, as in "fast" over "slow". With
// the first empty, the last cell's name is taken. With both ends empty the answer is "default",
// even though the middle cell names "middle": the middle cell is never consulted.
TEST_F(LevelUnlockProcessorsTest, TheProcessorClassIsTheFirstCellsThenTheLastsThenDefault)
{
    struct Case {
        std::string first, middle, last, expected;
    };
    for (const Case& c : std::vector<Case>{{"fast", "middle", "slow", "fast"},
                                           {"", "middle", "slow", "slow"},
                                           {"", "middle", "", "default"}}) {
        const PathSegmentList path = pathOf({cellNaming(c.first), cellNaming(c.middle), cellNaming(c.last)});
        EXPECT_EQ(LevelUnlockProcessors::processorClassFor(path), c.expected) << c.first << "/" << c.last;
    }
}

// A network holding a cell that a running processor owns joins that
// processor: no second processor, no second payout.
TEST_F(LevelUnlockProcessorsTest, ANetworkWithAnOwnedCellGoesToItsOwner)
{
    // owned is recorded as belonging to an added processor. made counts calls of the creation
    // callback, which must stay at zero.
    StubCell* a = cellNaming("");
    StubCell* owned = cellNaming("");
    StubUnlockProcessor* owner = newProcessor();
    records.add(owner);
    records.setOwner(owned, owner);
    int made = 0;

    const PathSegmentList path = pathOf({a, owned});
    // handOver returns the owning processor itself. It passes it the whole path, with the unowned
    // cell a as well.
    EXPECT_EQ(records.handOver(path, nullptr, [&](IUnlockProcessor*) { ++made; }), owner);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(records.getActive().size(), 1u);
    ASSERT_EQ(owner->networks.size(), 1u);
    EXPECT_EQ(owner->networks[0], path);
}

// Otherwise one processor of the path's class is made from the data, given
// the level, shown to the level before it takes the network, and kept.
TEST_F(LevelUnlockProcessorsTest, ANewNetworkMakesOneProcessorOfItsClass)
{
    // The data stack gets a "processors" set holding one class, "fast". The factory slot records
    // which class each made processor comes from and returns a stub.
    testsupport::ScopedDataSetStack data;
    RefPtr<DataSet> set = new DataSet("processors", false);
    data->push(set, "processors");
    RefPtr<UnlockProcessorClass> fast = new UnlockProcessorClass;
    set->addItem(dataItemKey<UnlockProcessorClass>("fast"), fast);
    testsupport::ScopedFactorySlots slots;
    std::vector<UnlockProcessorClass*> madeOf;
    slots.fill<UnlockProcessorClass>([&](UnlockProcessorClass* made, void*) -> AbstractClassInstance* {
        madeOf.push_back(made);
        return new StubUnlockProcessor;
    });

    // The first cell names "fast", so the class comes from the first cell. The second cell's empty
    // name is never reached.
    const PathSegmentList path = pathOf({cellNaming("fast"), cellNaming("")});
    auto* level = reinterpret_cast<INormalGameLevel*>(&records);  // only compared
    std::vector<size_t> networksWhenMade;
    // The callback notes how many networks the processor holds when it is called. The expected 0
    // shows the callback runs before the processor takes the network.
    IUnlockProcessor* processor = records.handOver(path, level, [&](IUnlockProcessor* p) {
        networksWhenMade.push_back(static_cast<StubUnlockProcessor*>(p)->networks.size());
    });
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(madeOf, std::vector<UnlockProcessorClass*>{fast.get()});
    EXPECT_EQ(networksWhenMade, std::vector<size_t>{0});
    auto* scripted = static_cast<StubUnlockProcessor*>(processor);
    EXPECT_EQ(scripted->level, level);
    EXPECT_EQ(scripted->networks, std::vector<PathSegmentList>{path});
    ASSERT_EQ(records.getActive().size(), 1u);
    EXPECT_EQ(records.getActive()[0].get(), processor);
}

// Only an empty set is on the stack, so "nosuch" cannot be found. The unsuppressed call raises an
// error naming the class; the suppressed one just returns nullptr.
TEST_F(LevelUnlockProcessorsTest, AMissingProcessorClassIsReportedAndNothingIsKept)
{
    testsupport::ScopedDataSetStack data;
    data->push(new DataSet("empty", false), "empty");
    const PathSegmentList path = pathOf({cellNaming("nosuch")});
    EXPECT_NE(testsupport::errorOf([&] { records.handOver(path, nullptr, {}); }).find("nosuch"), std::string::npos);
    {
        // Suppression lasts only for this block, around the second call.
        DataErrorSuppression quiet;
        EXPECT_EQ(records.handOver(path, nullptr, {}), nullptr);
    }
    // Neither failed call left a processor in the records.
    EXPECT_FALSE(records.hasActive());
}

// A finished processor leaves with the records of the cells it still owns;
// a cell another processor took over keeps its new owner. The tick that
// ends the last processor says so, once.
TEST_F(LevelUnlockProcessorsTest, AFinishedProcessorDropsOnlyTheCellsItStillOwns)
{
    // takenOver is first given to first, then to second. The later setOwner replaces the earlier
    // one, so first keeps only kept.
    StubCell* kept = cellNaming("");
    StubCell* takenOver = cellNaming("");
    StubUnlockProcessor* first = newProcessor();
    StubUnlockProcessor* second = newProcessor();
    records.add(first);
    records.add(second);
    records.setOwner(kept, first);
    records.setOwner(takenOver, first);
    records.setOwner(takenOver, second);
    EXPECT_EQ(records.getOwnedCells(first), GameCellSet{kept});

    first->done = true;
    // false: a processor ended, but second is still active.
    EXPECT_FALSE(records.tick(0.1f));
    EXPECT_EQ(records.getOwner(kept), nullptr);
    EXPECT_EQ(records.getOwner(takenOver), second);
    EXPECT_EQ(records.getOwnedCells(second), GameCellSet{takenOver});
    ASSERT_EQ(records.getActive().size(), 1u);

    second->done = true;
    // true only on the tick that ends the last active processor. The following tick, with nothing
    // active, returns false again.
    EXPECT_TRUE(records.tick(0.1f));
    EXPECT_FALSE(records.hasActive());
    EXPECT_EQ(records.getOwner(takenOver), nullptr);
    EXPECT_FALSE(records.tick(0.1f));
}

// With no processors the answer is idle. The stubs start idle, and one busy processor is enough to
// make the whole answer not idle.
TEST_F(LevelUnlockProcessorsTest, ProcessorsAreIdleUntilOneHoldsTheCommentsBack)
{
    EXPECT_TRUE(records.areIdle());
    StubUnlockProcessor* quiet = newProcessor();
    StubUnlockProcessor* busy = newProcessor();
    records.add(quiet);
    records.add(busy);
    EXPECT_TRUE(records.areIdle());
    busy->idle = false;
    EXPECT_FALSE(records.areIdle());
}

// owner is never added to records; setOwner alone is enough for dropCellPaths to reach it.
// Dropping an unowned cell, or a cell whose owner was cleared, cancels nothing.
TEST_F(LevelUnlockProcessorsTest, DroppedPathsCancelOnlyTheCellsOwner)
{
    StubCell* owned = cellNaming("");
    StubCell* free = cellNaming("");
    StubUnlockProcessor* owner = newProcessor();
    records.setOwner(owned, owner);
    records.dropCellPaths(free);
    EXPECT_EQ(owner->cancels, 0);
    records.dropCellPaths(owned);
    EXPECT_EQ(owner->cancels, 1);

    records.clearOwner(owned);
    EXPECT_EQ(records.getOwner(owned), nullptr);
    EXPECT_TRUE(records.getOwnedCells(owner).empty());
    records.dropCellPaths(owned);
    EXPECT_EQ(owner->cancels, 1);
}

} // namespace
