// Reading "board": pot size, offset and everything a derived board takes
// from its base, the pools, pot descriptions, span classes with their repeat
// and pool rules, placements, and the placements refused because they would
// make a wrong or huge grid.

#include "source/data/DataAccess.h"
#include "source/data/GameboardClass.h"
#include "source/data/GameboardClassLoader.h"
#include "tests/source/data/DataFileTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using datatest::DataFileTest;
using datatest::inFile;
using Tags = std::set<std::string>;

class BoardLoader : public DataFileTest {
protected:
    // Wraps the boards in a data root and keeps the set in a member, so the returned board stays
    // alive for the rest of the test.
    GameboardClass* loadBoards(const std::string& boards, const std::string& name)
    {
        set = loadText("<vornhelmdata>" + boards + "</vornhelmdata>");
        return findDataItemAs<GameboardClass>(name, set.get());
    }
    std::string boardError(const std::string& board)
    {
        return loadTextError("<vornhelmdata>" + board + "</vornhelmdata>");
    }

    RefPtr<DataSet> set;
};

// Base for the inheritance test: offset 4,5, pot size 40,50, one pool of each kind and a single
// span placement at 0,0.
const char* const kBaseBoard = R"(<board name="b" offset="4,5">
    <potprops size="40,50"/>
    <cellspawningpool name="__default" class="basic"/><pathidpool name="default" class="mixed"/>
    <layout><vspanclass name="col"><pot/></vspanclass><vspan class="col" pos="0,0"/></layout>
</board>)";

TEST_F(BoardLoader, PotSizeComesFromPotPropsWithItsOwnDefault)
{
    // Two separate defaults apply: "potprops" present without "size" gives 75,34, while no
    // "potprops" at all gives 48,56.
    EXPECT_EQ(loadBoards(R"(<board name="b"><potprops/></board>)", "b")->potSize, engine::Vector2<int>(75, 34));
    GameboardClass* plain = loadBoards(R"(<board name="b"/>)", "b");
    EXPECT_EQ(plain->potSize, engine::Vector2<int>(48, 56));
    EXPECT_EQ(plain->offset, engine::Vector2<int>(0, 0));
    EXPECT_TRUE(plain->layout.empty());
}

TEST_F(BoardLoader, ADerivedBoardTakesItsBaseAndAddsItsOwnPlacements)
{
    GameboardClass* derived = loadBoards(std::string(kBaseBoard) + R"(
        <board name="d" baseboard="b" offset="1,2"><layout><pot pos="0,-1"/></layout></board>
        <board name="e" baseboard="b"><pathidpool name="default" class="cycle"/></board>)",
                                         "d");
    GameboardClass* base = findDataItemAs<GameboardClass>("b", set.get());
    GameboardClass* kept = findDataItemAs<GameboardClass>("e", set.get());
    ASSERT_TRUE(derived && base && kept);

    EXPECT_EQ(derived->offset, engine::Vector2<int>(1, 2));
    EXPECT_EQ(kept->offset, engine::Vector2<int>(4, 5)) << "without \"offset\" the base's";
    EXPECT_EQ(derived->potSize, engine::Vector2<int>(40, 50));
    // The derived layout is the base's one placement followed by its own, while the base keeps
    // just its one.
    ASSERT_EQ(derived->layout.size(), 2u);
    EXPECT_EQ(derived->layout[0].get(), base->layout[0].get()) << "the base's placement, shared";
    EXPECT_TRUE(derived->layout[1]->singlePot);
    EXPECT_EQ(derived->layout[1]->pos, engine::Vector2<int>(0, -1));
    EXPECT_EQ(base->layout.size(), 1u);
    // Span classes are shared with the base as the same object, not copied.
    EXPECT_EQ(derived->vspanClasses.at("col").get(), base->vspanClasses.at("col").get());
    EXPECT_EQ(derived->cellSpawningPools.at("__default"), "basic");
    EXPECT_EQ(kept->pathIdPools.at("default"), "cycle") << "a pool of the same name replaces the base's";
    EXPECT_EQ(base->pathIdPools.at("default"), "mixed");
}

TEST_F(BoardLoader, AMissingBaseBoardIsReportedOrWithErrorsSuppressedLeavesTheDefaults)
{
    // The report names the item looked for and the location of the failed request.
    EXPECT_EQ(boardError(R"(<board name="d" baseboard="z"/>)"),
              inFile("COULD NOT LOAD REQUESTED ITEM \"gameboardclass / z\"\n\n"
                     "ERROR LOCATION:   source/data/DataAccess(21)",
                     "data.xml"));

    DataErrorSuppression quiet;
    GameboardClass* board = loadBoards(R"(<board name="d" baseboard="z"><potprops size="1,2"/></board>)", "d");
    ASSERT_NE(board, nullptr);
    // With errors suppressed the board is still loaded, and its own "potprops" apply.
    EXPECT_EQ(board->potSize, engine::Vector2<int>(1, 2)) << "the load went on";
    // No base was found, so nothing is inherited and the offset stays 0,0.
    EXPECT_EQ(board->offset, engine::Vector2<int>(0, 0));
}

TEST_F(BoardLoader, PoolsNeedANameAndAClass)
{
    GameboardClass* board = loadBoards(R"(<board name="b">
        <cellspawningpool name="a" class="x"/><cellspawningpool name="a" class="y"/>
        <cellspawningpool name="n"/><cellspawningpool class="c"/><pathidpool name="p" class=""/>
    </board>)",
                                       "b");
    // A later pool of the same name replaces the earlier one, so "a" ends up as "y". A pool
    // missing its name or its class, or with an empty class, is not stored.
    EXPECT_EQ(board->cellSpawningPools, (std::map<std::string, std::string>{{"a", "y"}}));
    EXPECT_TRUE(board->pathIdPools.empty());
}

TEST_F(BoardLoader, PotsReadEveryKey)
{
    GameboardClass* board = loadBoards(R"(<board name="b"><layout>
        <pot pos="0,0"/>
        <pot pos="1,0" sourcepoolid="s" spawningpoolid="t" overlayimg="o" solid="false" initialcellclass="gold"
             initialpathclass="energizer" initialpathid="024" spawntags="Top,,Side" tooltipdelay="1.5" tooltip="tip"/>
        <pot pos="0,1" sidepotpathid="03"/>
        <pot pos="1,1" stayempty="true"/>
        <pot pos="2,1" sidepot="true" spawntags="a"/>
        <pot pos="2,2" solid="true"/>
    </layout></board>)",
                                       "b");
    ASSERT_EQ(board->layout.size(), 6u);
    const PotClass& plain = board->layout[0]->pot;
    EXPECT_EQ(plain.sourcePoolId, "__default");
    EXPECT_EQ(plain.initialCellClass, "normal");
    EXPECT_EQ(plain.initialPathClass, "normal");
    EXPECT_EQ(plain.initialPathId, "default");
    // A plain pot gets the spawn tag "__default".
    EXPECT_EQ(plain.spawnTags, Tags{"__default"});
    EXPECT_FALSE(plain.sidePot || plain.stayEmpty || plain.solid);

    const PotClass& full = board->layout[1]->pot;
    EXPECT_EQ(full.sourcePoolId, "s");
    EXPECT_EQ(full.spawningPoolId, "t");
    EXPECT_EQ(full.overlayImg, "o");
    EXPECT_EQ(full.initialCellClass, "gold");
    EXPECT_EQ(full.initialPathClass, "energizer");
    EXPECT_EQ(full.initialPathId, "024");
    // Tags are lowercased and the empty entry is dropped.
    EXPECT_EQ(full.spawnTags, (Tags{"top", "side"}));
    EXPECT_FLOAT_EQ(full.tooltipDelay, 1.5f);
    EXPECT_EQ(full.tooltip, "tip");

    const PotClass& side = board->layout[2]->pot;
    EXPECT_TRUE(side.sidePot) << "a side-pot path ID makes a side pot";
    EXPECT_EQ(side.sidePotPathId, "03");
    // A side pot gets no default tag.
    EXPECT_TRUE(side.spawnTags.empty());

    const PotClass& hole = board->layout[3]->pot;
    EXPECT_TRUE(hole.stayEmpty);
    EXPECT_TRUE(hole.overlayImg.empty() && hole.spawningPoolId.empty()) << "neither overlay nor pool: a hole";
    EXPECT_TRUE(hole.spawnTags.empty());
    // Side, stay-empty and solid pots end up without spawn tags, even when tags are written, as
    // "a" is at 2,1.
    EXPECT_TRUE(board->layout[4]->pot.spawnTags.empty());
    EXPECT_TRUE(board->layout[5]->pot.spawnTags.empty());
}

TEST_F(BoardLoader, SpanPotsRepeatAndPlacementsAreStoredAsWritten)
{
    GameboardClass* board = loadBoards(R"(<board name="b"><layout>
        <vspanclass name="none"><pot repeat="0"/></vspanclass>
        <vspanclass name="three"><pot repeat="3" initialcellclass="gold"/><pot/></vspanclass>
        <vspan class="none" pos="0,0"/><vspan class="missing" pos=" 2 , -3 "/>
    </layout></board>)",
                                       "b");
    // A repeat of 0 adds no pot at all.
    EXPECT_TRUE(board->vspanClasses.at("none")->pots.empty());
    const std::vector<PotClass>& pots = board->vspanClasses.at("three")->pots;
    // A repeat of 3 gives three gold pots; the plain pot after them makes four.
    ASSERT_EQ(pots.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pots[i].initialCellClass, "gold") << i;
    EXPECT_EQ(pots[3].initialCellClass, "normal");
    ASSERT_EQ(board->layout.size(), 2u);
    EXPECT_EQ(board->layout[0]->spanClass, "none");
    EXPECT_FALSE(board->layout[0]->singlePot);
    EXPECT_EQ(board->layout[1]->spanClass, "missing") << "a span the board lacks is stored; it places nothing";
    // Spaces around the coordinates are ignored.
    EXPECT_EQ(board->layout[1]->pos, engine::Vector2<int>(2, -3));
}

TEST_F(BoardLoader, ASpanPassesItsPoolToItsSpecialPots)
{
    GameboardClass* board = loadBoards(R"(<board name="b"><layout>
        <vspanclass name="s" getfromspawningpool="true">
            <pot initialcellclass="gold"/><pot/><pot initialcellclass="gold" sourcepoolid="own"/>
            <pot spawningpoolid="first"/><pot spawningpoolid="last" initialcellclass="gold"/>
        </vspanclass>
        <vspanclass name="off"><pot initialcellclass="gold"/><pot spawningpoolid="p"/></vspanclass>
    </layout></board>)",
                                       "b");
    const std::vector<PotClass>& pots = board->vspanClasses.at("s")->pots;
    ASSERT_EQ(pots.size(), 5u);
    // With "getfromspawningpool", a gold pot without a source pool of its own takes the spawning
    // pool of the last pot that names one. That pot is "last", not "first".
    EXPECT_EQ(pots[0].sourcePoolId, "last") << "the last pot that names a pool wins";
    EXPECT_EQ(pots[1].sourcePoolId, "__default") << "a normal first cell keeps the board's pool";
    EXPECT_EQ(pots[2].sourcePoolId, "own");
    // The pots that name a spawning pool keep the board's default source pool themselves.
    EXPECT_EQ(pots[3].sourcePoolId, "__default");
    EXPECT_EQ(pots[4].sourcePoolId, "__default");
    EXPECT_EQ(board->vspanClasses.at("off")->pots[0].sourcePoolId, "__default") << "without getfromspawningpool";
}

TEST_F(BoardLoader, RefusesPlacementsThatWouldMakeAWrongOrHugeGrid)
{
    struct Case {
        const char* layout;
        std::string message;
    };
    // Shared start of the range message; each case appends the text as written.
    const std::string bad = "BOARD b: \"pos\" MUST BE TWO INTEGERS FROM -100 TO 100, NOT ";
    const Case cases[] = {
        {R"(<vspan class="c"/>)", "BOARD b: A PLACEMENT NEEDS \"pos\""},
        {R"(<pot/>)", "BOARD b: A PLACEMENT NEEDS \"pos\""},
        {R"(<vspanclass name="c"><pot repeat="-1"/></vspanclass>)", "BOARD b: \"repeat\" CANNOT BE NEGATIVE"},
        {R"(<vspanclass name="c"><pot repeat="101"/></vspanclass>)", "BOARD b: \"repeat\" CANNOT BE ABOVE 100"},
        {R"(<pot pos="3"/>)", bad + "\"3\""},
        {R"(<pot pos="1,2,3"/>)", bad + "\"1,2,3\""},
        {R"(<vspan class="c" pos="0,101"/>)", bad + "\"0,101\""},
        {R"(<pot pos="-500,-500"/>)", bad + "\"-500,-500\""},
        {R"(<pot pos="99999999999,0"/>)", bad + "\"99999999999,0\""},
        {R"(<pot pos=""/>)", bad + "\"\""},
    };
    for (const Case& c : cases) {
        // The board is written "B" but the message says "b", because names are lowercased before
        // they are reported.
        EXPECT_EQ(boardError(std::string(R"(<board name="B"><layout>)") + c.layout + "</layout></board>"),
                  inFile(c.message, "data.xml"))
            << c.layout;
    }
    // The limits are inclusive: -100,100 and a repeat of 100 are accepted.
    EXPECT_NE(loadBoards(R"(<board name="b"><layout><pot pos="-100,100"/>
        <vspanclass name="c"><pot repeat="100"/></vspanclass></layout></board>)",
                         "b"),
              nullptr)
        << "the extent itself is allowed";
}

} // namespace
