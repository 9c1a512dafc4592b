// The unlock processor's data class through the real loader: its defaults,
// the path-end bonus table, tag events, sparkles, combo emotes and their
// triggers, and the length sound map.

#include "source/data/DataErrorSuppression.h"
#include "source/data/UnlockProcessorClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using datatest::inFile;
using Range = UnlockProcessorClass::Range;

// Each test loads XML through the shared fixture and fetches items by name with item<T>; error()
// returns the message that stopped loading, compared here with inFile(message, "data.xml").
class UnlockProcessors : public datatest::DataElementsTest {};

TEST_F(UnlockProcessors, AProcessorWithOnlyANameHasItsTimingsAndTwoEmptyBonuses)
{
    // A bare element yields the default timings, and the bonus table already holds two zero
    // entries, for heads 0 and 1, before any endpointbonus is read.
    load(R"xml(<unlockprocessor name="u"/>)xml");
    const UnlockProcessorClass* u = item<UnlockProcessorClass>("u");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->loopCompleteGraceTime, 0.5f);
    EXPECT_EQ(u->rewardDelayRange, Range(0.5f, 0.9f));
    EXPECT_EQ(u->preRewardDelay, 5.0f);
    EXPECT_EQ(u->endpointBonus, 0.0f);
    EXPECT_EQ(u->endpointBonuses, (std::vector<int>{0, 0}));
    EXPECT_TRUE(u->rewardSounds.empty());
    EXPECT_TRUE(u->pathGameStats.empty());
    EXPECT_EQ(u->sparkles.size(), 0u);
    EXPECT_TRUE(u->comboEmotes.empty());
    EXPECT_TRUE(u->tagEvents.empty());
}

TEST_F(UnlockProcessors, BonusEntriesFillTheGapUpToTheirHeadsAndReplaceLaterOnes)
{
    // Each entry writes its points from the table's current end up to its heads. For u, {0,0}
    // becomes {0,0,100,100} at heads 3, then {0,0,100,100,250,250} at heads 5. v starts again from
    // {0,0} and fills indices 2 to 4 with 200.
    load(R"xml(
        <unlockprocessor name="u" endpointbonus="7">
            <endpointbonuses>
                <endpointbonus heads="3" points="100"/><endpointbonus heads="5" points="250"/>
            </endpointbonuses>
        </unlockprocessor>
        <unlockprocessor name="v" baseclass="u"><endpointbonuses><endpointbonus heads="4" points="200"/></endpointbonuses></unlockprocessor>
        <unlockprocessor name="w" baseclass="u"/>
        <unlockprocessor name="x" baseclass="u"><endpointbonuses><endpointbonus heads="1" points="9"/></endpointbonuses></unlockprocessor>)xml");
    const UnlockProcessorClass* u = item<UnlockProcessorClass>("u");
    ASSERT_NE(u, nullptr);
    // The endpointbonus attribute is a scalar apart from the table, so w inherits 7 while its
    // table is back to two entries.
    EXPECT_EQ(u->endpointBonus, 7.0f);
    EXPECT_EQ(u->endpointBonuses, (std::vector<int>{0, 0, 100, 100, 250, 250}));
    // A derived class keeps only the first two entries of its base's six.
    EXPECT_EQ(item<UnlockProcessorClass>("w")->endpointBonuses, (std::vector<int>{0, 0}));
    EXPECT_EQ(item<UnlockProcessorClass>("w")->endpointBonus, 7.0f);
    // The gap up to a new entry gets its points too.
    EXPECT_EQ(item<UnlockProcessorClass>("v")->endpointBonuses, (std::vector<int>{0, 0, 200, 200, 200}));
    // heads 1 lies inside the starting {0,0}, so its entry only overwrites index 1 and the table
    // stays two long.
    EXPECT_EQ(item<UnlockProcessorClass>("x")->endpointBonuses, (std::vector<int>{0, 9}));
    // The base is untouched by what its derived classes did.
    EXPECT_EQ(u->endpointBonuses.size(), 6u);
}

TEST_F(UnlockProcessors, SetsGainNamesAndStatsAreReplacedOnlyWhenWritten)
{
    // Names are lowercased ("A" becomes "a", "S1" becomes "s1"). rewardsounds adds to the
    // inherited set. pathgamestats replaces it unless clearstats="false" is written, as in x.
    load(R"xml(
        <unlockprocessor name="u" rewardsounds="A,b" pathgamestats="S1,s2" tallysplat="t" rewarddelayrange="(1,2)"/>
        <unlockprocessor name="v" baseclass="u" rewardsounds="c"/>
        <unlockprocessor name="w" baseclass="u" pathgamestats="s3"/>
        <unlockprocessor name="x" baseclass="u" pathgamestats="s3" clearstats="false"/>)xml");
    const UnlockProcessorClass* v = item<UnlockProcessorClass>("v");
    ASSERT_NE(v, nullptr);
    // v's "c" joins the a and b it inherited from u.
    EXPECT_EQ(v->rewardSounds, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(v->pathGameStats, (std::set<std::string>{"s1", "s2"}));
    // The timings go back to their defaults before the base is copied.
    EXPECT_EQ(v->rewardDelayRange, Range(1.0f, 2.0f));
    EXPECT_EQ(v->tallySplat, "t");
    // w writes pathgamestats without clearstats, so s3 replaces s1 and s2; x keeps them because
    // clearstats="false".
    EXPECT_EQ(item<UnlockProcessorClass>("w")->pathGameStats, (std::set<std::string>{"s3"}));
    EXPECT_EQ(item<UnlockProcessorClass>("x")->pathGameStats, (std::set<std::string>{"s1", "s2", "s3"}));
}

TEST_F(UnlockProcessors, SparklesReplaceOrJoinTheInheritedOnes)
{
    // A sparkles element replaces the inherited list unless clearinherited="false", which appends
    // instead. A sparkle with weight 0 is not stored.
    load(R"xml(
        <unlockprocessor name="u"><sparkles><sparkle img="a" weight="2"/><sparkle img="z" weight="0"/></sparkles></unlockprocessor>
        <unlockprocessor name="v" baseclass="u"><sparkles><sparkle speed="(1,2)"/></sparkles></unlockprocessor>
        <unlockprocessor name="w" baseclass="u"><sparkles clearinherited="false"><sparkle speed="4" maxspeed="(5,6)"/></sparkles></unlockprocessor>)xml");
    const UnlockProcessorClass* u = item<UnlockProcessorClass>("u");
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->sparkles.size(), 1u);  // the weightless one is dropped
    // Only "a" with weight 2 remains, so the total is 2 and not 2 plus 0.
    EXPECT_EQ(u->sparkles.getTotalWeight(), 2.0f);
    const UnlockProcessorClass* v = item<UnlockProcessorClass>("v");
    ASSERT_EQ(v->sparkles.size(), 1u);
    // v's one sparkle sets only speed. Its img stays empty, maxSpeed takes speed's range (1,2),
    // and delay keeps (0, 0.3).
    const UnlockProcessorClass::SparkleDesc& s = *v->sparkles.pickAt(0.0f);
    EXPECT_EQ(s.img, "");
    EXPECT_EQ(s.speed, Range(1.0f, 2.0f));
    EXPECT_EQ(s.maxSpeed, Range(1.0f, 2.0f));
    EXPECT_EQ(s.delay, Range(0.0f, 0.3f));
    const UnlockProcessorClass* w = item<UnlockProcessorClass>("w");
    ASSERT_EQ(w->sparkles.size(), 2u);
    // u's weight 2 plus the added sparkle's weight, which is unwritten and counts as 1, gives 3.
    // pickAt(3.0f) therefore lands on the added one, past u's share.
    EXPECT_EQ(w->sparkles.getTotalWeight(), 3.0f);
    const UnlockProcessorClass::SparkleDesc& added = *w->sparkles.pickAt(3.0f);
    // A single number "4" becomes the range (4,4); a written maxspeed "(5,6)" overrides the copy
    // of speed.
    EXPECT_EQ(added.speed, Range(4.0f, 4.0f));
    EXPECT_EQ(added.maxSpeed, Range(5.0f, 6.0f));
}

TEST_F(UnlockProcessors, ComboEmotesCollectOneRequirementMapPerValidTrigger)
{
    // In the first trigger, the second "red" req replaces num 2 with 3, and "blue" with num 0 adds
    // nothing. The second trigger has no pathtag in any req, so it yields no map and is not kept.
    // That leaves two triggers.
    load(R"xml(
        <unlockprocessor name="u">
            <midascomboemotes>
                <comboemote midasevent="wow" gamestats="A,b">
                    <trigger><req pathtag="red" num="2"/><req pathtag="red" num="3"/><req pathtag="blue" num="0"/></trigger>
                    <trigger><req num="4"/></trigger>
                    <trigger><req pathtag="gold" num="1"/></trigger>
                </comboemote>
            </midascomboemotes>
            <tageventmap><tagevent tags="Gem,coin" splat="s" points="5"/></tageventmap>
            <lengthpopsoundmap><item length="3" cellsoundevent="ding"/><item length="4"/></lengthpopsoundmap>
        </unlockprocessor>
        <unlockprocessor name="v" baseclass="u"><tageventmap/></unlockprocessor>)xml");
    const UnlockProcessorClass* u = item<UnlockProcessorClass>("u");
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->comboEmotes.size(), 1u);
    const UnlockProcessorClass::ComboEmote& emote = u->comboEmotes[0];
    EXPECT_EQ(emote.midasEvent, "wow");
    EXPECT_EQ(emote.gameStats, (std::set<std::string>{"a", "b"}));
    ASSERT_EQ(emote.triggers.size(), 2u);
    EXPECT_EQ(emote.triggers[0], (UnlockProcessorClass::Requirements{{"red", 3}}));
    EXPECT_EQ(emote.triggers[1], (UnlockProcessorClass::Requirements{{"gold", 1}}));
    ASSERT_EQ(u->tagEvents.size(), 1u);
    EXPECT_EQ(u->tagEvents[0].tags, (std::set<std::string>{"coin", "gem"}));
    EXPECT_EQ(u->tagEvents[0].points, 5);
    // The length-4 item has no cellsoundevent and gets "pop".
    EXPECT_EQ(u->lengthPopSounds, (std::map<int, std::string>{{3, "ding"}, {4, "pop"}}));
    // "tageventmap" empties the inherited list.
    EXPECT_TRUE(item<UnlockProcessorClass>("v")->tagEvents.empty());
    EXPECT_EQ(item<UnlockProcessorClass>("v")->comboEmotes.size(), 1u);
}

TEST_F(UnlockProcessors, Errors)
{
    // heads 0 and a missing points hit the same message, as do a tag event without a splat and one
    // without tags. Each message is compared exactly, trailing newline included.
    const std::pair<const char*, const char*> cases[] = {
        {R"xml(<unlockprocessor name="u"><endpointbonuses><endpointbonus heads="0" points="5"/></endpointbonuses></unlockprocessor>)xml",
         "ENPODINT BONUS NEEDS POSITIVE \"heads\" AND \"points\" properties\n"},
        {R"xml(<unlockprocessor name="u"><endpointbonuses><endpointbonus heads="2"/></endpointbonuses></unlockprocessor>)xml",
         "ENPODINT BONUS NEEDS POSITIVE \"heads\" AND \"points\" properties\n"},
        {R"xml(<unlockprocessor name="u"><tageventmap><tagevent tags="a"/></tageventmap></unlockprocessor>)xml",
         "TAG EVENT WITHOUT TRIGGER TAGS OR A SPLAT!"},
        {R"xml(<unlockprocessor name="u"><tageventmap><tagevent splat="s"/></tageventmap></unlockprocessor>)xml",
         "TAG EVENT WITHOUT TRIGGER TAGS OR A SPLAT!"},
        {R"xml(<unlockprocessor name="u"><midascomboemotes><comboemote/></midascomboemotes></unlockprocessor>)xml",
         "COMBO EMOTE NEEDS A \"midasevent\" PROPERTY!"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_EQ(error(xml), inFile(message, "data.xml")) << xml;
    DataErrorSuppression quiet;
    // The missing base class case runs with a DataErrorSuppression in scope.
    EXPECT_EQ(error(R"xml(<unlockprocessor name="u" baseclass="z"/>)xml"),
              inFile("UNLOCK PROCESSOR CLASS u CANNOT FIND BASE CLASS z", "data.xml"));
}

// "heads" sizes the bonus table: a count no board reaches once took
// gigabytes on the loader thread and ended as an unspecified loading error.
TEST_F(UnlockProcessors, RegressionEndpointBonusHeadsBeyondAnyBoardAreRefusedAtLoad)
{
    // Builds a processor whose one endpointbonus has the given heads and 5 points.
    auto processor = [](long long heads) {
        return R"xml(<unlockprocessor name="u"><endpointbonuses><endpointbonus heads=")xml" + std::to_string(heads) +
               R"xml(" points="5"/></endpointbonuses></unlockprocessor>)xml";
    };
    const int most = UnlockProcessorClass::kMaxEndpointHeads;
    // kMaxEndpointHeads must cover at least a 20 by 20 board, which is 400 heads.
    EXPECT_GE(most, 20 * 20) << "a big board's network still gets its bonus";
    load(processor(most));
    const UnlockProcessorClass* u = item<UnlockProcessorClass>("u");
    ASSERT_NE(u, nullptr);
    // The table spans indices 0 to most, so its size is most + 1, and the gap up to most is filled
    // with 5.
    ASSERT_EQ(u->endpointBonuses.size(), static_cast<std::size_t>(most) + 1);
    EXPECT_EQ(u->endpointBonuses.back(), 5);
    // The first case fails at once where the table would still be made.
    for (long long heads : {static_cast<long long>(most) + 1, 2000000000LL})
        ASSERT_EQ(error(processor(heads)),
                  inFile("UNLOCK PROCESSOR u: \"endpointbonus\" \"heads\" " + std::to_string(heads) +
                             " IS MORE THAN A BOARD HOLDS (AT MOST " + std::to_string(most) + ")",
                         "data.xml"))
            << heads;
}

} // namespace
