// The campaign's data elements read through the real loaders: "gamemode",
// "gameoptions" (inheritance, lists, thresholds, coins), "gamestats" and
// "gamestatsscreen" (rows, formulas, circular formulas).

#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameModeClass.h"
#include "source/data/GameStatsClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "tests/source/data/DataFileTest.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using datatest::inFile;

// Fixture for the loader tests; errorOf lets each case give only the elements under the document
// root.
class CampaignClassLoaders : public datatest::DataFileTest {
protected:
    // Wraps the elements in a vornhelmdata root and returns the error text loadTextError reports.
    // An empty result means the set loaded, as the shared-term case further down expects.
    std::string errorOf(const std::string& elements)
    {
        return loadTextError("<vornhelmdata>" + elements + "</vornhelmdata>");
    }
};

// Covers the gamemode defaults and the exact spelling the loader accepts. A repeated diffmode name
// keeps the later game class, and a timedmode of "TRUE" does not turn timed mode on.
TEST_F(CampaignClassLoaders, GameModesMapDifficultiesToGameClasses)
{
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata>
        <gamemode name="hero" timedmode="true" defaultdiffmode="hard">
            <diffmode name="hard" gameclass="a"/><diffmode name="hard" gameclass="b"/>
        </gamemode>
        <gamemode name="story" timedmode="TRUE"/>
    </vornhelmdata>)");
    GameModeClass* hero = findDataItemAs<GameModeClass>("hero", set.get());
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->timedMode);
    EXPECT_EQ(hero->defaultDiffMode, "hard");
    // Both diffmodes are named hard, so the second one replaces the first and only gameclass b is
    // left in the map.
    EXPECT_EQ(hero->diffModes, (std::map<std::string, std::string>{{"hard", "b"}}));
    GameModeClass* story = findDataItemAs<GameModeClass>("story", set.get());
    ASSERT_NE(story, nullptr);
    // The upper-case spelling reads as false, so only the lower-case "true" in hero turns timed
    // mode on.
    EXPECT_FALSE(story->timedMode);
    EXPECT_EQ(story->defaultDiffMode, "medium");
    EXPECT_TRUE(story->diffModes.empty());

    // Each variant lacks a name or a game class, or has an empty one. rfind(..., 0) == 0 checks
    // only the message prefix, because the rest of the message quotes values that differ per
    // variant.
    for (const char* diffmode : {R"(name="medium")", R"(gameclass="a")", R"(gameclass="" name="medium")"}) {
        const std::string error = errorOf(std::string(R"(<gamemode name="m"><diffmode )") + diffmode + "/></gamemode>");
        EXPECT_EQ(error.rfind("EMPTY GAME CLASS OR DIFF MODE \"", 0), 0u) << diffmode << ": " << error;
    }
    // The full message quotes the game class first and the diff mode second, so an absent
    // gameclass prints as "" before "medium".
    EXPECT_EQ(errorOf(R"(<gamemode name="m"><diffmode name="medium"/></gamemode>)"),
              inFile(R"(EMPTY GAME CLASS OR DIFF MODE "", "medium")", "data.xml"));
}

TEST_F(CampaignClassLoaders, GameOptionsWithoutAttributesHaveTheDefaults)
{
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata><gameoptions name="plain"/></vornhelmdata>)");
    VornhelmGameMgrClass* plain = findDataItemAs<VornhelmGameMgrClass>("plain", set.get());
    ASSERT_NE(plain, nullptr);
    // With no continuesat attribute, the threshold set holds the single value 10000.
    EXPECT_EQ(plain->continuesAt, std::set<int>{10000});
    EXPECT_EQ(plain->preChapterDelay, 1.0f);
    EXPECT_EQ(plain->postChapterDelay, 1.0f);
    EXPECT_TRUE(plain->autoPauseOnBlur);
    EXPECT_TRUE(plain->tooltipsAllowed);
    EXPECT_EQ(plain->hudClass, "std");
    EXPECT_EQ(plain->mapClass, "std");
    EXPECT_EQ(plain->journalClass, "std");
    EXPECT_EQ(plain->growStarSpeedMult, 5.0f);
    EXPECT_EQ(plain->totalWorldPointsAvailable, 100);
    EXPECT_TRUE(plain->chapterProgression.empty());
    EXPECT_TRUE(plain->splatsFiles.empty());
    EXPECT_TRUE(plain->randomCoins.empty());
}

// Shows how a derived gameoptions treats each inherited field. Lists are replaced, splats files
// are merged, an empty continuesat keeps the base thresholds, and an empty randomcoins element
// clears the coins.
TEST_F(CampaignClassLoaders, DerivedGameOptionsReplaceListsAddSplatsAndKeepThresholds)
{
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata>
        <gameoptions name="a" continuesat="5000,20000,10000" splatsfiles="A.xml" chapterprogression="ch1,ch2"
                     bonuslevelprogression="b1" hudclass="big" tooltipsallowed="false" prechapterdelay="2">
            <randomcoins><randcoin anim="gold" value="10" weight="0"/><randcoin anim="gold" value="0" weight="1"/>
                <randcoin value="5" weight="1"/><randcoin anim="copper" value="1" weight="2"/></randomcoins>
        </gameoptions>
        <gameoptions name="b" baseclass="a" splatsfiles="b.xml" continuesat="" chapterprogression="X,,y"/>
        <gameoptions name="c" baseclass="a" continuesat="300"><randomcoins/></gameoptions>
    </vornhelmdata>)");
    VornhelmGameMgrClass* a = findDataItemAs<VornhelmGameMgrClass>("a", set.get());
    VornhelmGameMgrClass* b = findDataItemAs<VornhelmGameMgrClass>("b", set.get());
    VornhelmGameMgrClass* c = findDataItemAs<VornhelmGameMgrClass>("c", set.get());
    ASSERT_TRUE(a && b && c);
    // The thresholds land in a std::set, so "5000,20000,10000" comes back sorted with any
    // duplicate dropped.
    EXPECT_EQ(a->continuesAt, (std::set<int>{5000, 10000, 20000}));
    // The first gold coin has weight 0, the second has value 0, and the third has no anim. So only
    // the copper coin is kept, and the total weight is its 2.
    ASSERT_EQ(a->randomCoins.size(), 1u);  // only the copper coin has a name, value and weight
    EXPECT_EQ(a->randomCoins.getItems()[0].first->anim, "copper");
    EXPECT_EQ(a->randomCoins.getTotalWeight(), 2.0f);

    // b sets continuesat="" yet keeps a's three thresholds, so an empty list inherits rather than
    // clears.
    EXPECT_EQ(b->continuesAt, (std::set<int>{5000, 10000, 20000}));
    // Splats files add up: the base's A.xml stays next to b's own b.xml.
    EXPECT_EQ(b->splatsFiles, (std::set<std::string>{"A.xml", "b.xml"}));
    // "X,,y" gives x and y: entries are lower-cased, the empty one is dropped, and the whole list
    // replaces a's ch1 and ch2.
    EXPECT_EQ(b->chapterProgression, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(b->bonusLevelProgression, std::vector<std::string>{"b1"});
    EXPECT_EQ(b->hudClass, "big");
    EXPECT_FALSE(b->tooltipsAllowed);
    EXPECT_EQ(b->preChapterDelay, 2.0f);
    ASSERT_EQ(b->randomCoins.size(), 1u);
    EXPECT_EQ(b->randomCoins.getItems()[0].first.get(), a->randomCoins.getItems()[0].first.get());  // shared

    // A non-empty continuesat replaces the base set instead of merging with it: 300 alone.
    EXPECT_EQ(c->continuesAt, std::set<int>{300});
    // The empty randomcoins element clears c's inherited coins. The next line checks that a's own
    // list is untouched.
    EXPECT_TRUE(c->randomCoins.empty());
    EXPECT_EQ(a->randomCoins.size(), 1u);
}

// Thresholds outside int clamp to its limits, and the non-numeric entry x reads as 0. The 7 is
// kept as written.
TEST_F(CampaignClassLoaders, ContinueThresholdsBeyondTheIntRangeAreClampedInsteadOfOverflowing)
{
    RefPtr<DataSet> set =
        loadText(R"(<vornhelmdata><gameoptions name="a" continuesat="99999999999999,-99999999999999,x,7"/>
                    </vornhelmdata>)");
    VornhelmGameMgrClass* a = findDataItemAs<VornhelmGameMgrClass>("a", set.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->continuesAt, (std::set<int>{std::numeric_limits<int>::min(), 0, 7, std::numeric_limits<int>::max()}));
}

// Two refusals are checked: a baseclass naming no gameoptions, and a randcoin placed directly
// under gameoptions. The randcoin is only handled inside randomcoins.
TEST_F(CampaignClassLoaders, GameOptionsRefuseAMissingBaseAndCoinsOutsideTheirList)
{
    DataErrorSuppression quiet;
    EXPECT_EQ(errorOf(R"(<gameoptions name="b" baseclass="z"/>)"),
              inFile("GAMEMGR CLASS b CANNOT FIND BASE CLASS z", "data.xml"));
    // The message names the unhandled tag, the current tag (__root) and the class and item being
    // loaded, in the form "vornhelmgamemgrclass / b".
    EXPECT_EQ(errorOf(R"(<gameoptions name="b"><randcoin anim="a" value="1" weight="1"/></gameoptions>)"),
              inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG randcoin AND CURRENTTAG __root while loading "
                     "vornhelmgamemgrclass / b",
                     "data.xml"));
}

// Stat names are trimmed (" kills " becomes kills) and stat types match in any case (MAX,
// Accumulate). A later stat of the same name replaces the earlier type. Stats with no name, or an
// empty name, are skipped before their type is checked, so the invalid type "x" raises no error
// there.
TEST_F(CampaignClassLoaders, StatisticsAreTrimmedAndTypedInAnyCase)
{
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata><gamestats name="std">
        <stat name=" kills " type="MAX"/><stat name="least" type="min"/><stat type="sum"/><stat name="" type="x"/>
        <stat name="kills" type="Accumulate"/>
    </gamestats></vornhelmdata>)");
    GameStatsClass* stats = findDataItemAs<GameStatsClass>("std", set.get());
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->statTypes,
              (std::map<std::string, StatType>{{"kills", StatType::Accumulate}, {"least", StatType::Min}}));
    // A min stat starts at 100000 and combineStat keeps the smaller value. Booking 7 then 9 gives
    // 100000 → 7 → 7.
    float least = statStartValue(stats->statTypes["least"]);
    EXPECT_EQ(least, 100000.0f);
    for (float booked : {7.0f, 9.0f})
        least = combineStat(stats->statTypes["least"], least, booked);
    EXPECT_EQ(least, 7.0f);

    // A named stat with the unknown type "sum", or with no type at all, makes the load fail.
    for (const char* stat : {R"(name="k" type="sum")", R"(name="k")"})
        EXPECT_EQ(errorOf(std::string(R"(<gamestats name="std"><stat )") + stat + "/></gamestats>"),
                  inFile("UNRECOGIZED STAT TYPE", "data.xml"))
            << stat;
}

// Reads a statistics screen row's defaults and formulas, and evaluates one formula through a
// recording lookup.
TEST_F(CampaignClassLoaders, StatisticsScreenRowsReadTheirDefaultsAndFormulas)
{
    RefPtr<DataSet> set = loadText(R"xml(<vornhelmdata>
        <gamestatsscreen name="post" layout="p.xml" scoreattach="score" finalscoreevent="done">
            <displaystat displayformat="Time">
                <number name="a" statname1="2.5" statname2="0" operation="percent"/>
                <score name="x" statname1="a"/>
                <display statname1="a" statname2="1" operation="multiply"/>
            </displaystat>
            <displaystat displayformat="percent" counttime="3" soundpitchrange="(0.5,2)" medalthreshold="__score"/>
        </gamestatsscreen>
    </vornhelmdata>)xml");
    GameStatsScreenClass* screen = findDataItemAs<GameStatsScreenClass>("post", set.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->layout, "p.xml");
    EXPECT_EQ(screen->scoreAttach, "score");
    EXPECT_EQ(screen->finalScoreEvent, "done");
    ASSERT_EQ(screen->rows.size(), 2u);

    const GameStatsScreenClass::Stat& row = screen->rows[0];
    // displayformat="Time" with a capital T reads as Normal, while the lower-case "percent" in the
    // second row reads as Percent.
    EXPECT_EQ(row.displayFormat, StatDisplayFormat::Normal);
    EXPECT_EQ(row.countSpeed, 1.0f);
    EXPECT_EQ(row.countTime, 0.0f);
    EXPECT_EQ(row.soundTickTimer, 0.1f);
    EXPECT_EQ(row.soundPitchRange, std::make_pair(1.0f, 1.0f));
    // The three formulas are the number named a, the score stored under "__score" rather than its
    // own name x, and the display stored under "__display".
    EXPECT_EQ(row.formulas.size(), 3u);
    ASSERT_EQ(row.formulas.count("__score"), 1u);
    EXPECT_EQ(row.formulas.count("x"), 0u);
    // The stored operation is the same object statOperationByName returns, so the test compares
    // addresses.
    EXPECT_EQ(row.formulas.at("__display").operation, &statOperationByName("multiply"));

    // The lookup records every name it is asked for and answers 0, which shows which terms are
    // parsed and which are resolved.
    std::vector<std::string> asked;
    auto lookup = [&asked](const std::string& name) {
        asked.push_back(name);
        return 0.0f;
    };
    // Formula a is 2.5 percent 0. The literal "2.5" is parsed, "0" is passed to the lookup, and
    // the lookup's 0 makes the result 0.
    const float a = row.evaluateTerm("a", lookup);
    EXPECT_EQ(asked, std::vector<std::string>{"0"});  // "0" is no number: it is looked up
    EXPECT_EQ(a, 0.0f);
    RefPtr<TextItem> shown(new TextItem);
    // showValue writes into the TextItem; a value of 0 in Percent format shows as "0%".
    GameStatsScreenClass::Stat::showValue(shown.get(), StatDisplayFormat::Percent, a);
    EXPECT_EQ(shown->getString(), "0%");

    const GameStatsScreenClass::Stat& second = screen->rows[1];
    EXPECT_EQ(second.displayFormat, StatDisplayFormat::Percent);
    EXPECT_EQ(second.countTime, 3.0f);
    // The "(0.5,2)" text is read as the pitch pair, while medalthreshold is kept as the plain name
    // "__score".
    EXPECT_EQ(second.soundPitchRange, std::make_pair(0.5f, 2.0f));
    EXPECT_EQ(second.medalThreshold, "__score");
}

// Refuses formulas without a name and formulas that reach themselves, and accepts formulas that
// share a term without a cycle.
TEST_F(CampaignClassLoaders, StatisticsScreenRefusesNamelessAndCircularFormulas)
{
    // A number formula without a name attribute stops the load.
    EXPECT_EQ(errorOf(R"(<gamestatsscreen name="s"><displaystat><number statname1="a"/></displaystat>
                         </gamestatsscreen>)"),
              inFile("NAMELESS NUMBER!", "data.xml"));
    // The three cycles are two formulas naming each other, one naming itself, and a loop that runs
    // from the score through a and c back to __score. Only the message prefix is checked.
    for (const char* formulas :
         {R"(<number name="a" statname1="b"/><number name="b" statname2="a"/>)", R"(<number name="a" statname1="a"/>)",
          R"(<score statname1="a"/><number name="a" statname1="c"/><number name="c" statname2="__score"/>)"})
        EXPECT_EQ(errorOf(std::string(R"(<gamestatsscreen name="s"><displaystat>)") + formulas +
                          "</displaystat></gamestatsscreen>")
                      .rfind("CIRCULAR REFERENCE IN STAT FORMULA \"", 0),
                  0u)
            << formulas;
    // For a cycle between a and b, the message quotes a.
    EXPECT_EQ(errorOf(R"(<gamestatsscreen name="s"><displaystat>
                             <number name="a" statname1="b"/><number name="b" statname1="a"/>
                         </displaystat></gamestatsscreen>)"),
              inFile(R"(CIRCULAR REFERENCE IN STAT FORMULA "a")", "data.xml"));
    // Formulas that share a term without a cycle load.
    EXPECT_EQ(errorOf(R"(<gamestatsscreen name="s"><displaystat>
                             <number name="a" statname1="b" statname2="b"/><number name="b" statname1="kills"/>
                         </displaystat></gamestatsscreen>)"),
              "");
    // A number element outside a displaystat has no handler under the screen's root tag.
    EXPECT_EQ(errorOf(R"(<gamestatsscreen name="s"><number name="a"/></gamestatsscreen>)"),
              inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG number AND CURRENTTAG __root while loading "
                     "gamestatsscreenclass / s",
                     "data.xml"));
}

} // namespace
