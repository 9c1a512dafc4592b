// "cellreward", "cellrewardsequence" and "cellrewardrandom" elements through
// the real loader.

#include "source/data/CellRewardClass.h"
#include "source/data/CellRewardRandomClass.h"
#include "source/data/CellRewardSequenceClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using datatest::inFile;
using NameSet = std::set<std::string>;
using Names = std::vector<std::string>;

class CellRewards : public datatest::DataElementsTest {};

TEST_F(CellRewards, ADerivedRewardSharesTheBasesLayersAndActionsButNotItsScoreEvent)
{
    // a has a score event, sounds, stats, one layer and actions at 0 and 0.5. b merges sounds,
    // uses clearstats="false" and adds give actions. c and d vary gamestats and clearstats.
    load(R"xml(
        <cellreward name="a" scoreevent="e" preparesounds="c" givesounds="g" gamestats="s">
            <layers><layer name="coin" anim="flip"/></layers>
            <prepareactions><action delay="0" action="star"/></prepareactions>
            <giveactions><action delay="0.5" action="popcoin" value="2"/></giveactions>
        </cellreward>
        <cellreward name="b" baseclass="a" preparesounds="a,B" gamestats="t" clearstats="false">
            <giveactions><action delay="1"/><action delay="0.5" action="time"/></giveactions>
        </cellreward>
        <cellreward name="c" baseclass="a" gamestats="T"/>
        <cellreward name="d" baseclass="a" clearstats="false"/>)xml");
    const CellRewardClass* a = item<CellRewardClass>("a");
    const CellRewardClass* b = item<CellRewardClass>("b");
    ASSERT_NE(b, nullptr);
    // scoreevent is not inherited, so b's is empty although a sets "e".
    EXPECT_EQ(b->scoreEvent, "");
    // preparesounds merges a's "c" with b's "a,B", lowercased.
    EXPECT_EQ(b->prepareSounds, (NameSet{"a", "b", "c"}));
    EXPECT_EQ(b->giveSounds, NameSet{"g"});
    EXPECT_EQ(b->gameStats, (NameSet{"s", "t"}));
    // The two pointers are compared, so both classes hold the same description object.
    EXPECT_EQ(b->layers.at("coin"), a->layers.at("coin"));  // shared, not copied
    EXPECT_EQ(b->prepareTimes, std::set<float>{0.0f});
    EXPECT_EQ(b->prepareActions, a->prepareActions);
    // A delay without an action enters the times only.
    EXPECT_EQ(b->giveTimes, (std::set<float>{0.5f, 1.0f}));
    ASSERT_EQ(b->giveActions.size(), 1u);
    // The 0.5 slot holds a's "popcoin" and b's "time" together, so inherited actions are merged
    // per time.
    const auto& atHalf = b->giveActions.at(0.5f);
    ASSERT_EQ(atHalf.size(), 2u);
    std::set<std::string> words;
    for (const auto& action : atHalf)
        words.insert(action->action);
    EXPECT_EQ(words, (NameSet{"popcoin", "time"}));
    // The base keeps its own timeline.
    EXPECT_EQ(a->giveActions.at(0.5f).size(), 1u);
    EXPECT_EQ((*a->giveActions.at(0.5f).begin())->params.getString("value", ""), "2");
    EXPECT_EQ(a->scoreEvent, "e");

    // Without clearstats="false", a written gamestats replaces the base's: c has only "t". d
    // writes no gamestats but keeps a's "s".
    EXPECT_EQ(item<CellRewardClass>("c")->gameStats, NameSet{"t"});
    EXPECT_EQ(item<CellRewardClass>("d")->gameStats, NameSet{"s"});
}

TEST_F(CellRewards, RewardErrors)
{
    {
        DataErrorSuppression quiet;
        EXPECT_EQ(error(R"xml(<cellreward name="b" baseclass="z"/>)xml"),
                  inFile("CELLREWARD CLASS b CANNOT FIND BASE CLASS z", "data.xml"));
    }
    // action is allowed only inside prepareactions or giveactions, and the message names the
    // element as "cellrewardclass / b".
    EXPECT_EQ(error(R"xml(<cellreward name="b"><action action="star"/></cellreward>)xml"),
              inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG action AND CURRENTTAG __root while loading "
                     "cellrewardclass / b",
                     "data.xml"));
}

TEST_F(CellRewards, SequenceSizesAndSteps)
{
    // "two" sets no size and names a base class "x" that is not defined, yet the load succeeds.
    load(R"xml(
        <cellrewardsequence name="two" sequence="A,b" stepoffsetx="(-5,5)" stepoffsety="3" baseclass="x"/>
        <cellrewardsequence name="five" sequence="a,b" size="5" preparetimestep="0.5" actiontimestep="0.1"/>
        <cellrewardsequence name="none"/>)xml");
    const CellRewardSequenceClass* two = item<CellRewardSequenceClass>("two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->sequence, (Names{"a", "b"}));
    // With no size given, the size is the number of sequence entries, here 2. Both time steps
    // default to 0.2.
    EXPECT_EQ(two->size, 2);
    EXPECT_EQ(two->prepareTimeStep, 0.2f);
    EXPECT_EQ(two->actionTimeStep, 0.2f);
    EXPECT_EQ(two->stepOffsetX, std::make_pair(-5.0f, 5.0f));
    // A single stepoffsety value gives the range (3, 3).
    EXPECT_EQ(two->stepOffsetY, std::make_pair(3.0f, 3.0f));
    const CellRewardSequenceClass* five = item<CellRewardSequenceClass>("five");
    EXPECT_EQ(five->size, 5);
    EXPECT_EQ(five->prepareTimeStep, 0.5f);
    EXPECT_EQ(five->actionTimeStep, 0.1f);
    // No sequence and no size gives size 0 without an error.
    EXPECT_EQ(item<CellRewardSequenceClass>("none")->size, 0);
}

TEST_F(CellRewards, SequenceWithASizeButNoRewardsStopsTheLoad)
{
    // ",," counts as no rewards, because its empty pieces are not kept.
    for (const char* element : {R"xml(<cellrewardsequence name="s" size="3"/>)xml",
                                R"xml(<cellrewardsequence name="s" sequence=",," size="1"/>)xml"})
        EXPECT_EQ(error(element), inFile("CELLREWARDSEQUENCE s HAS A SIZE BUT NO REWARDS", "data.xml")) << element;
    // An empty string from error() means the load succeeded: a size of 0 with no rewards is
    // accepted.
    EXPECT_EQ(error(R"xml(<cellrewardsequence name="s" size="0"/>)xml"), "");
}

TEST_F(CellRewards, RandomRewardsKeepNamedEntriesWithTheirWeightsAsWritten)
{
    load(R"xml(
        <cellrewardrandom name="lucky">
            <reward name="Coin" weight="2"/><reward weight="5"/><reward name="star"/><reward name="odd" weight="-1"/>
        </cellrewardrandom>
        <cellrewardrandom name="empty"/>)xml");
    const CellRewardRandomClass* lucky = item<CellRewardRandomClass>("lucky");
    ASSERT_NE(lucky, nullptr);
    const auto& entries = lucky->rewards.getItems();
    // The entry without a name is dropped, which leaves three.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], std::make_pair(std::string("Coin"), 2.0f));
    // The second member is a running total and names keep their case: Coin 2, then star with an
    // unset weight taken as 1 gives 3, then odd's -1 brings it to 2.
    EXPECT_EQ(entries[1], std::make_pair(std::string("star"), 3.0f));
    EXPECT_EQ(entries[2], std::make_pair(std::string("odd"), 2.0f));
    const CellRewardRandomClass* empty = item<CellRewardRandomClass>("empty");
    // A random reward with no entries has total weight 0, and pick() returns an empty name.
    EXPECT_EQ(empty->rewards.getTotalWeight(), 0.0f);
    EXPECT_EQ(empty->rewards.pick(), "");
}

} // namespace
