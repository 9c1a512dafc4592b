// The unlock processor's collecting of completed paths: paths found from
// either end are one, a new path restarts the grace time, a negative grace
// time holds the preview until a cancel, and what each state refuses.
#include "engine/RefPtr.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/game/board/UnlockProcessor.h"
#include "tests/source/game/board/UnlockTrack.h"
#include "tests/support/game/StandInLevel.h"
#include "tests/support/game/StubSegment.h"

#include <gtest/gtest.h>

#include <set>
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

// Unlocking and giving on cells at scene positions (UnlockTrack).
namespace {

class UnlockRun : public UnlockTrack {
protected:
    // Updates until the processor is done; false when it never is.
    bool runToEnd()
    {
        for (int i = 0; i < 200; ++i)
            if (processor->update(0.25f))
                return true;
        return false;
    }
    std::vector<int> firedPoints() const
    {
        std::vector<int> points;
        for (const auto& event : manager.events)
            if (event.names == "tagsplat")
                points.push_back(event.points);
        return points;
    }
};

// Events of 10 and 25 points: new tags fire 10, 25, then the last event
// again with the same step, 40 and 55; a tag already fired never again.
TEST_F(UnlockRun, TagEventsAdvanceThenRepeatTheLastWithItsStep)
{
    const std::set<std::string> tags{"ruby", "opal", "jade", "onyx"};
    processorClass->tagEvents = {{tags, "tagsplat", 10}, {tags, "tagsplat", 25}};
    std::vector<TrackCell*> track;
    for (const char* tag : {"ruby", "opal", "ruby", "jade", "onyx"}) {
        const int i = static_cast<int>(track.size());
        track.push_back(cell(std::string(1, static_cast<char>('a' + i)), 60.0f * static_cast<float>(i), 0.0f,
                             taggedClass({tag})));
    }
    unlock(path(track));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(firedPoints(), (std::vector<int>{10, 25, 40, 55}));
    EXPECT_FLOAT_EQ(manager.events[1].position.x, 60.0f);  // at the cell that fired it
}

// a and b lie on both paths: the path length counts them twice, their tags
// once; both paths start at a, so both get a sparkle, the path from e none.
TEST_F(UnlockRun, SharedCellsCountTwiceTagOnceAndSparklesLeaveOnlyTheFirstSegment)
{
    CellClass* gem = taggedClass({"gem"});
    TrackCell* a = cell("a", 0.0f, 0.0f, gem);
    TrackCell* b = cell("b", 60.0f, 0.0f, gem);
    TrackCell* c = cell("c", 120.0f, 0.0f, gem);
    TrackCell* d = cell("d", 60.0f, 60.0f, gem);
    TrackCell* e = cell("e", 0.0f, 120.0f, gem);
    TrackCell* f = cell("f", 60.0f, 120.0f, gem);
    makeProcessor();
    processor->addNetwork(path({a, b, c}));
    processor->addNetwork(path({a, b, d}));
    processor->addNetwork(path({f, e}));
    processor->update(1.0f);
    ASSERT_EQ(processor->getStateName(), "UnlockingNetwork");
    EXPECT_EQ(processor->getPathLength(), 8);
    EXPECT_EQ(processor->getTagCounts().at("gem"), 6);
    EXPECT_EQ(processor->getLiveSparkleCount(), 2u);
}

// The table is indexed by the number of distinct path ends, the last entry
// serving every larger number.
TEST_F(UnlockRun, EndpointBonusByDistinctPathEnds)
{
    struct Case {
        std::vector<int> table;
        bool secondPath;
        int points;
    };
    for (const Case& c : {Case{{0, 0, 50, 100}, false, 50}, Case{{0, 0, 50, 100}, true, 100},
                          Case{{0, 30}, true, 30}}) {
        processorClass->endpointBonuses = c.table;
        std::vector<TrackCell*> track = line(3, 60.0f);
        makeProcessor();
        processor->addNetwork(path(track));
        if (c.secondPath)
            processor->addNetwork(path({track[0], cell("x", 0.0f, 60.0f)}));
        processor->update(1.0f);
        EXPECT_EQ(processor->getTallyPoints(), c.points) << c.table.size() << " " << c.secondPath;
        cells.clear();
    }
}

// A whole run: finish delays grow along the path, the level hears the
// broadcast, every cell is armed once, the tally fires at the centroid, the
// cells pop in identity order and the processor reports finished once.
TEST_F(UnlockRun, AWholeRunArmsTalliesPopsAndFinishes)
{
    RefPtr<testsupport::StandInLevel> level = new testsupport::StandInLevel;
    processorClass->tallySplat = "tally";
    std::vector<TrackCell*> track = line(3, 60.0f);
    for (TrackCell* each : track)
        level->cells.push_back(each);
    makeProcessor()->setLevel(level.get());
    processor->addPoints(7);
    unlock(path({track[2], track[1], track[0]}));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(entries("pop"), (std::vector<std::string>{"pop a", "pop b", "pop c"}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(track[i]->finishDelays.size(), 1u);
        EXPECT_NEAR(track[i]->finishDelays[0], 0.5f + 0.4f * static_cast<float>(i + 1) / 3.0f + 0.01f, 1e-5f);
        EXPECT_EQ(track[i]->arms, 1);
        EXPECT_EQ(track[i]->broadcasts, 1);
    }
    ASSERT_FALSE(manager.events.empty());
    EXPECT_EQ(manager.events.back().names, "tally");
    EXPECT_FLOAT_EQ(manager.events.back().position.x, 60.0f);
    EXPECT_EQ(manager.events.back().points, 7);
    EXPECT_EQ(processor->getStateName(), "Dead");
}

// Cells adopted during the unlock hear the sparkle with their source cell
// and pop with it; outside UnlockingNetwork no cell is adopted.
TEST_F(UnlockRun, AdoptedCellsFollowTheirSourceCell)
{
    std::vector<TrackCell*> track = line(2, 60.0f);
    TrackCell* zapped = cell("z", 60.0f, 60.0f);
    TrackCell* refusing = cell("r", 0.0f, 60.0f);
    refusing->joins = false;
    unlock(path(track));
    EXPECT_TRUE(processor->adoptCell(track[1], zapped));
    EXPECT_FALSE(processor->adoptCell(track[1], refusing));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(journal, (std::vector<std::string>{"entered a", "reached a", "exited a", "entered b", "entered z",
                                                 "reached b", "reached z", "passed a", "exited b", "exited z",
                                                 "passed b", "passed z", "pop a", "pop b", "pop z"}));
    EXPECT_FALSE(processor->adoptCell(track[1], refusing));
}

// A lifetime, a time bomb or a minotaur pops a cell of the network while the
// sparkle runs: the processor keeps it alive, tells it nothing more, does
// not wait for its reward and does not pop it again (ASan pins the lifetime).
TEST_F(UnlockRun, ANetworkCellPoppedMidRunIsSkipped)
{
    std::vector<TrackCell*> track = line(3, 60.0f);
    unlock(path(track));
    processor->update(0.7f);  // b reached and given its finish delay
    ASSERT_EQ(track[1]->finishDelays.size(), 1u);
    track[1]->leaveBoard();
    const size_t seen = journal.size();
    cells.erase(cells.begin() + 1);  // the board's last reference
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(finishes, 1);
    for (size_t i = seen; i < journal.size(); ++i)
        EXPECT_EQ(journal[i].find(" b"), std::string::npos) << journal[i];
    EXPECT_EQ(entries("pop"), (std::vector<std::string>{"pop a", "pop c"}));
}

// A class without a sparkle rewards each path at once, in the order a
// sparkle would, warns, and the run still ends.
TEST_F(UnlockRun, AClassWithoutSparklesRewardsThePathAtOnce)
{
    processorClass->sparkles.clear();
    unlock(path(line(3, 60.0f)));
    EXPECT_EQ(processor->getLiveSparkleCount(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"entered a", "reached a", "exited a", "entered b", "reached b",
                                                 "passed a", "exited b", "entered c", "reached c", "passed b",
                                                 "exited c", "passed c"}));
    EXPECT_TRUE(engine().logContains("WARNING: an unlock processor class has no sparkle"));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(entries("pop").size(), 3u);
}

// The first combo emote in data order with a met trigger plays: its
// statistics rise, its event goes to the commenting character, and no
// other Midas event is let through while the network unlocks.
TEST_F(UnlockRun, TheFirstMetComboEmotePlays)
{
    processorClass->comboEmotes = {{{"bigcombo"}, "gasp", {{{"gem", 4}}}},
                                   {{"combo"}, "cheer", {{{"ruby", 1}}, {{"gem", 2}}}},
                                   {{"small"}, "nod", {{{"gem", 1}}}}};
    CellClass* gem = taggedClass({"gem"});
    unlock(path({cell("a", 0.0f, 0.0f, gem), cell("b", 60.0f, 0.0f, gem), cell("c", 120.0f, 0.0f, gem)}));
    EXPECT_EQ(hud.queuedEvents, (std::vector<std::string>{"cheer"}));
    ASSERT_EQ(manager.stats.size(), 1u);
    EXPECT_EQ(manager.stats[0].name, "combo");
    EXPECT_FLOAT_EQ(manager.stats[0].value, 1.0f);
    EXPECT_FALSE(processor->allowsMidasEvents());
}

} // namespace
