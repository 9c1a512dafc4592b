// Reading the parameter-sequence classes: entries in document order, values
// lower-cased, weightless random items dropped, the pool attributes, and the
// loaded entries walked by pools.

#include "engine/Random.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/ParamSequenceEntrySingle.h"
#include "source/data/ParamSequenceInstanceBase.h"
#include "source/data/ParamSequenceRandom.h"
#include "source/data/ParamSequenceSelector.h"
#include "source/data/PathIDPoolClass.h"
#include "tests/source/data/DataFileTest.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datatest::DataFileTest;
using datatest::inFile;

using testsupport::nameOf;

// Each loadPool call replaces set with the newly loaded data set, and the returned pool is looked
// up inside that set.
class ParamSequenceLoader : public DataFileTest {
protected:
    // An item, a random with weights 1, 2, 1 and a weightless item, and a
    // selector of a, b, c.
    CellSpawningPoolClass* loadPool()
    {
        set = loadText(R"(<vornhelmdata><cellspawningpoolclass name="P">
            <item n="X" CellClass="Red"/>
            <random><item n="1" weight="1"/><item n="2" weight="2"/><item n="3" weight="1"/><item n="4"/></random>
            <selector><item n="a"/><item n="b"/><item n="c"/></selector>
        </cellspawningpoolclass></vornhelmdata>)");
        // The lookup uses "p" although the document says "P", because names are lower-cased on
        // load.
        return findDataItemAs<CellSpawningPoolClass>("p", set.get());
    }

    RefPtr<DataSet> set;
};

TEST_F(ParamSequenceLoader, KeepsEntriesInDocumentOrderWithLowerCasedValues)
{
    CellSpawningPoolClass* pool = loadPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->name, "p");
    ASSERT_EQ(pool->entries.size(), 3u);
    // The three entries must come back as item, random and selector in document order; a failed
    // cast gives null and the assertion below stops the test.
    auto* item = dynamic_cast<ParamSequenceEntrySingle*>(pool->entries[0].get());
    auto* random = dynamic_cast<ParamSequenceRandom*>(pool->entries[1].get());
    auto* selector = dynamic_cast<ParamSequenceSelector*>(pool->entries[2].get());
    ASSERT_TRUE(item && random && selector);
    // Keys and values are both lower-cased: CellClass="Red" is read back under "cellclass" as
    // "red".
    EXPECT_EQ(item->params->getString("cellclass"), "red");
    EXPECT_EQ(item->params->getString("n"), "x");

    // Choices store running totals, not single weights: 1, 2, 1 give 1, 3, 4, and item "4" without
    // a weight is never added.
    std::vector<float> totals;
    for (const auto& choice : random->choices.getItems())
        totals.push_back(choice.second);
    EXPECT_EQ(totals, (std::vector<float>{1, 3, 4})) << "the weightless item is dropped";
    // pickAt takes the first choice whose running total is not below r: 1.0 stays on "1" (total
    // 1), 1.5 reaches "2" (total 3), 3.5 reaches "3" (total 4).
    EXPECT_EQ(nameOf(random->pickAt(1.0f)), "1");
    EXPECT_EQ(nameOf(random->pickAt(1.5f)), "2");
    EXPECT_EQ(nameOf(random->pickAt(3.5f)), "3");
    EXPECT_EQ(random->choices.getItems()[1].first->getString("weight"), "2") << "the weight stays in the set";
    EXPECT_EQ(selector->choices.size(), 3u);
}

TEST_F(ParamSequenceLoader, PoolsWalkTheLoadedEntries)
{
    CellSpawningPoolClass* pool = loadPool();
    ASSERT_NE(pool, nullptr);
    // Both instances walk the same pool class, but each keeps its own position and selector place.
    ParamSequenceInstanceBase first(pool);
    ParamSequenceInstanceBase second(pool);

    // Order is item, random, then selector; the selector starts at its second set, so the third
    // request gives "b".
    EXPECT_EQ(nameOf(first.takeNextParams()), "x");
    first.takeNextParams();
    EXPECT_EQ(nameOf(first.takeNextParams()), "b");
    // After three entries the position wraps; the peek shows the item without moving the position.
    EXPECT_EQ(nameOf(first.peekNextParams()), "x") << "the fourth request wraps to the item";
    EXPECT_EQ(nameOf(first.takeNextParams()), "x") << "the look-ahead kept the position";
    // The random entry is drawn, then the selector moves on from "b" to "c".
    first.takeNextParams();
    EXPECT_EQ(nameOf(first.takeNextParams()), "c");

    // Taking three from the second pool reaches its selector for the first time, so it gives "b"
    // again, untouched by the first pool's two selector steps.
    second.takeNextParams();
    second.takeNextParams();
    EXPECT_EQ(nameOf(second.takeNextParams()), "b") << "a second pool starts its own cycle";

    std::vector<std::string> draws;
    // Reseeding with the same value before each loop makes the random entry draw the same twenty
    // sets, whichever pool is passed.
    engine::srand(11);
    for (int i = 0; i < 20; ++i)
        draws.push_back(nameOf(pool->entries[1]->getParams(&first)));
    engine::srand(11);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(nameOf(pool->entries[1]->getParams(&second)), draws[i]) << "seeded draws repeat";
}

TEST_F(ParamSequenceLoader, AnInfiniteOrNotANumberWeightIsDroppedSoTheTotalStaysFinite)
{
    // Of the weights "inf", "nan" and "-inf", none is finite, so all three are dropped; only "a"
    // (total 1) and "e" (total 1+2=3) stay.
    RefPtr<DataSet> loaded = loadText(R"(<vornhelmdata><pathidpoolclass name="p"><random>
        <item n="a" weight="1"/><item n="b" weight="inf"/><item n="c" weight="nan"/><item n="d" weight="-inf"/>
        <item n="e" weight="2"/></random></pathidpoolclass></vornhelmdata>)");
    PathIDPoolClass* pool = findDataItemAs<PathIDPoolClass>("p", loaded.get());
    ASSERT_NE(pool, nullptr);
    auto* random = dynamic_cast<ParamSequenceRandom*>(pool->entries.at(0).get());
    ASSERT_NE(random, nullptr);
    std::vector<std::string> kept;
    for (const auto& choice : random->choices.getItems())
        kept.push_back(nameOf(choice.first.get()));
    EXPECT_EQ(kept, (std::vector<std::string>{"a", "e"}));
    // r 3.0 is above a's total of 1 and equal to e's total of 3, so "e" is picked.
    EXPECT_EQ(nameOf(random->pickAt(3.0f)), "e");
}

TEST_F(ParamSequenceLoader, ReadsThePoolAttributes)
{
    struct Case {
        const char* attributes;
        bool autoAdvance;
        int maxAdvance;
    };
    // No attributes gives true and 10; a capitalised "False" still leaves the flag true and a
    // non-numeric "x" gives 0; lower-case "false" clears the flag, and "-2" is kept negative.
    for (const Case& c : {Case{"", true, 10}, Case{R"(autoadvanceonlimited="False" maxadvance="x")", true, 0},
                          Case{R"(autoadvanceonlimited="false" maxadvance="-2")", false, -2}}) {
        RefPtr<DataSet> loaded =
            loadText(std::string(R"(<vornhelmdata><cellspawningpoolclass name="p" )") + c.attributes +
                     "/></vornhelmdata>");
        CellSpawningPoolClass* pool = findDataItemAs<CellSpawningPoolClass>("p", loaded.get());
        ASSERT_NE(pool, nullptr) << c.attributes;
        EXPECT_EQ(pool->autoAdvanceOnLimited, c.autoAdvance) << c.attributes;
        EXPECT_EQ(pool->maxAdvance, c.maxAdvance) << c.attributes;
        EXPECT_TRUE(pool->entries.empty());
    }
}

TEST_F(ParamSequenceLoader, PathIdPoolsTakeTheSameEntries)
{
    // Pathid values stay strings, so the leading zeros in "02", "03" and "024" survive; "__RAND"
    // is lower-cased like any other value.
    RefPtr<DataSet> loaded = loadText(R"(<vornhelmdata><pathidpoolclass name="Mixed">
        <random><item pathid="02" rotation="__RAND" weight="1"/></random><item pathid="03"/>
        <selector><item pathid="024"/></selector></pathidpoolclass></vornhelmdata>)");
    PathIDPoolClass* pool = findDataItemAs<PathIDPoolClass>("mixed", loaded.get());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->name, "mixed");
    ParamSequenceInstanceBase walker(pool);
    // The random holds one set of weight 1, so the first request must give that set; the selector
    // of one then gives its only set.
    EXPECT_EQ(walker.takeNextParams()->getString("rotation"), "__rand");
    EXPECT_EQ(walker.takeNextParams()->getString("pathid"), "03");
    EXPECT_EQ(walker.takeNextParams()->getString("pathid"), "024");
}

TEST_F(ParamSequenceLoader, RefusesOtherNesting)
{
    // A selector inside a random, or an item inside an item, stops the load; the message names the
    // new tag, the current tag and the class being loaded, and inFile adds the file name.
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><pathidpoolclass name="p"><random><selector/></random>
        </pathidpoolclass></vornhelmdata>)"),
              inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG selector AND CURRENTTAG random while loading "
                     "pathidpoolclass / p",
                     "data.xml"));
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><cellspawningpoolclass name="p"><item><item/></item>
        </cellspawningpoolclass></vornhelmdata>)"),
              inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG item AND CURRENTTAG item while loading "
                     "cellspawningpoolclass / p",
                     "data.xml"));
}

} // namespace
