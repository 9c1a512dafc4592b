// The unlock processor's collecting of completed paths: paths found from
// either end are one, a new path restarts the grace time, a negative grace
// time holds the preview until a cancel, and what each state refuses.
#include "engine/RefPtr.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/game/board/UnlockProcessor.h"
#include "tests/support/game/StubSegment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::StubSegment;

namespace {

class UnlockProcessors : public ::testing::Test, public sigslot::HasSlots {
protected:
    UnlockProcessors()
    {
        for (int i = 0; i < 4; ++i)
            segments.push_back(new StubSegment("s" + std::to_string(i)));
        processorClass->loopCompleteGraceTime = 0.5f;
        processor = new UnlockProcessor(processorClass.get());
        processor->getFinishedSignal().connect(this, &UnlockProcessors::onFinished);
    }
    PathSegmentList path(std::initializer_list<int> indices) const
    {
        PathSegmentList list;
        for (int i : indices)
            list.push_back(segments[i].get());
        return list;
    }
    void onFinished() { ++finishes; }

    std::vector<RefPtr<StubSegment>> segments;  // made in identity order
    RefPtr<UnlockProcessorClass> processorClass = new UnlockProcessorClass;
    RefPtr<UnlockProcessor> processor;
    int finishes = 0;
};

// A path found from its far end is stored from its near end, and the same
// path handed again neither restarts the grace time nor previews again.
TEST_F(UnlockProcessors, APathFromEitherEndIsOneAndDoesNotRestartTheGrace)
{
    EXPECT_EQ(processor->getStateName(), "Init");
    EXPECT_TRUE(processor->isCollecting());
    processor->addNetwork(path({2, 1, 0}));
    EXPECT_EQ(processor->getStateName(), "CollectingPaths");
    ASSERT_EQ(processor->getNetworks().size(), 1u);
    EXPECT_EQ(*processor->getNetworks().begin(), path({0, 1, 2}));
    EXPECT_FALSE(processor->update(0.3f));
    processor->addNetwork(path({0, 1, 2}));
    EXPECT_EQ(processor->getNetworks().size(), 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(segments[i]->previews, 1);
    EXPECT_FALSE(processor->update(0.25f));
    EXPECT_EQ(processor->getStateName(), "UnlockingNetwork");
    EXPECT_FALSE(processor->isCollecting());
}

TEST_F(UnlockProcessors, ANewPathRestartsTheGrace)
{
    processor->addNetwork(path({0, 1}));
    processor->update(0.3f);
    processor->addNetwork(path({1, 2, 3}));
    processor->update(0.3f);
    EXPECT_EQ(processor->getStateName(), "CollectingPaths");
    processor->update(0.25f);
    EXPECT_EQ(processor->getStateName(), "UnlockingNetwork");
}

// A negative grace time never runs out; a cancel ends every preview and the
// processor, without the finished signal.
TEST_F(UnlockProcessors, ANegativeGraceHoldsThePreviewUntilACancel)
{
    processorClass->loopCompleteGraceTime = -1.0f;
    processor->addNetwork(path({0, 1, 2}));
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(processor->update(10.0f));
    EXPECT_EQ(processor->getStateName(), "CollectingPaths");
    processor->cancel();
    EXPECT_EQ(processor->getStateName(), "Dead");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(segments[i]->previewEnds, 1);
    EXPECT_TRUE(processor->update(0.1f));
    EXPECT_EQ(finishes, 0);
}

TEST_F(UnlockProcessors, CancelAndAdoptOutsideTheirStatesDoNothing)
{
    processor->cancel();
    EXPECT_EQ(processor->getStateName(), "Init");
    EXPECT_FALSE(processor->adoptCell(nullptr, nullptr));
    processor->addNetwork(path({0, 1}));
    EXPECT_FALSE(processor->adoptCell(nullptr, nullptr));
    EXPECT_EQ(processor->getStateName(), "CollectingPaths");
}

// The pop sound of the path length: the greatest length not above it, else
// the smallest; "pop" without a table.
TEST_F(UnlockProcessors, PopSoundWithoutTableOrBelowEveryLength)
{
    EXPECT_EQ(processor->getPopSound(), "pop");
    processorClass->lengthPopSounds = {{3, "pop3"}, {5, "pop5"}, {8, "pop8"}};
    EXPECT_EQ(processor->getPopSound(), "pop3");
}

} // namespace
