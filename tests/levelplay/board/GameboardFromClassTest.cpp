// A board made from its data class: the grid sized to the layout and its pots
// added entry by entry (single pots, spans upwards, unknown spans skipped),
// the spacing and offset of the class, and the pools the class names:
// makePathID's three outcomes and the spawning pools made on first use.
#include "engine/RefPtr.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/GameboardClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/PathIDPool.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/SequenceItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using testsupport::addItem;
using testsupport::StubPot;

namespace {

class GameboardFromClassTest : public testsupport::BoardScenario {
protected:
    // The level's board class.
    GameboardClass* boardClass = scenarioBoard.get();

    GameboardFromClassTest()
    {
        // Every pot is named after its description's tooltip.
        Gameboard::replacePotFactory([](const PotClass& description) -> IPot* {
            StubPot::Kind kind;
            kind.name = description.tooltip;
            return new StubPot(kind);
        });
    }

    static PotClass described(const std::string& name)
    {
        PotClass pot;
        pot.tooltip = name;
        return pot;
    }
    void addSpan(const std::string& spanName, int count)
    {
        RefPtr<VSpanClass> span = new VSpanClass;
        for (int i = 0; i < count; ++i)
            span->pots.push_back(described(spanName + std::to_string(i)));
        boardClass->vspanClasses[spanName] = span;
    }
    void place(const std::string& spanName, int column, int row)
    {
        RefPtr<VSpanInstance> entry = new VSpanInstance;
        entry->spanClass = spanName;
        entry->pos = {column, row};
        boardClass->layout.push_back(entry);
    }
    void placePot(const std::string& name, int column, int row)
    {
        RefPtr<VSpanInstance> entry = new VSpanInstance;
        entry->singlePot = true;
        entry->pot = described(name);
        entry->pos = {column, row};
        boardClass->layout.push_back(entry);
    }
    // The level starts, on a board of the class.
    void makeBoard() { startLevel(); }
    std::string at(int column, int row) { return nameOf(board->getPot(column, row)); }
};

TEST_F(GameboardFromClassTest, AFivePotSpanFillsRowsZeroToFourOfOneColumn)
{
    addSpan("five", 5);
    place("five", 0, 0);
    makeBoard();
    const PotGrid& grid = board->getGrid();
    EXPECT_EQ(grid.getColumnCount(), 1);
    EXPECT_EQ(grid.getLowestColumn(), 0);
    EXPECT_EQ(grid.getLowestRow(), 0);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(at(0, row), "five" + std::to_string(row));
    EXPECT_EQ(at(0, 5), "none");
    EXPECT_EQ(level->spawnTagMap["__any"].size(), 5u);
}

TEST_F(GameboardFromClassTest, EntriesSizeTheGridAndLaterOnesReplaceEarlierOnes)
{
    addSpan("two", 2);
    place("two", -2, 1);      // rows 1 and 2 of column -2
    placePot("single", 1, -1);
    place("unknown", 3, 0);   // a span the board lacks: no pots, but its place counts
    placePot("over", -2, 2);  // replaces two1
    makeBoard();
    const PotGrid& grid = board->getGrid();
    EXPECT_EQ(grid.getLowestColumn(), -2);
    EXPECT_EQ(grid.getLowestRow(), -1);
    EXPECT_EQ(grid.getColumnCount(), 6);
    EXPECT_EQ(at(-2, 1), "two0");
    EXPECT_EQ(at(-2, 2), "over");
    EXPECT_EQ(at(1, -1), "single");
    EXPECT_EQ(at(3, 0), "none");
    // The level hears of the replaced pot (gone now) and of its successor.
    const std::vector<IPot*>& pots = level->spawnTagMap["__any"];
    EXPECT_EQ(pots.size(), 3u);
    EXPECT_EQ(std::count(pots.begin(), pots.end(), board->getPot(-2, 2)), 1);
}

TEST_F(GameboardFromClassTest, AnEmptyLayoutGivesNoColumnsAndNullLookups)
{
    makeBoard();
    EXPECT_EQ(board->getGrid().getColumnCount(), 0);
    for (auto [c, r] : {std::pair{0, 0}, std::pair{-1, 0}, std::pair{10000, 10000}})
        EXPECT_EQ(board->getPot(c, r), nullptr);
    EXPECT_EQ(board->getPotAt({0.0f, 0.0f}), nullptr);
    EXPECT_EQ(board->getMiddlePotObject(), nullptr);
}

TEST_F(GameboardFromClassTest, SpacingAndOffsetComeFromTheClass)
{
    boardClass->potSize = {75, 34};
    boardClass->offset = {2, 1};
    placePot("p", 1, 1);
    makeBoard();
    EXPECT_EQ(board->getSpacing(), (engine::Vector2<float>{75.0f, 34.0f}));
    EXPECT_EQ(board->getPosition(), (engine::Vector2<float>{150.0f, -34.0f}));
    // Odd columns sit half a row lower.
    EXPECT_EQ(board->getPot(1, 1)->asLayeredSceneObject()->getPosition(),
              (engine::Vector2<float>{75.0f, -17.0f}));
}

class GameboardPoolsTest : public GameboardFromClassTest {
protected:
    RefPtr<PathIDPoolClass> pathPool = new PathIDPoolClass;
    RefPtr<CellSpawningPoolClass> cellPool = new CellSpawningPoolClass;

    GameboardPoolsTest()
    {
        addItem(*pathPool, {{"pathid", "03"}, {"rotation", "1"}});
        addItem(*cellPool, {{"cellclass", "a"}});
        testData->addItem(dataItemKey<PathIDPoolClass>("turned"), pathPool);
        testData->addItem(dataItemKey<CellSpawningPoolClass>("plain"), cellPool);
        boardClass->pathIdPools["mixed"] = "turned";
        boardClass->pathIdPools["missing"] = "nosuchclass";
        boardClass->cellSpawningPools["__default"] = "plain";
        boardClass->cellSpawningPools["broken"] = "nosuchclass";
    }
};

TEST_F(GameboardPoolsTest, MakePathIDFromAPoolFromDigitsOrFails)
{
    // The pools are looked up under the keys the data loaders file them by.
    EXPECT_EQ(dataItemKey<PathIDPoolClass>("turned"), "pathidpoolclass / turned");
    EXPECT_EQ(dataItemKey<CellSpawningPoolClass>("plain"), "cellspawningpoolclass / plain");
    makeBoard();
    // A pool name gives the pool's next path ID, and the pool is kept.
    EXPECT_EQ(board->makePathID("mixed").text(), "14");
    ASSERT_EQ(board->getPathIDPools().count("mixed"), 1u);
    const PathIDPool* pool = board->getPathIDPools().at("mixed");
    EXPECT_EQ(board->makePathID("mixed").text(), "14");
    EXPECT_EQ(board->getPathIDPools().at("mixed"), pool);
    // Side digits are the path ID itself; "" is the path with no sides.
    EXPECT_EQ(board->makePathID("025").text(), "025");
    EXPECT_EQ(board->makePathID("").text(), "");
    // Neither: a fatal error naming the text, also for a listed pool whose
    // class is missing (its lookup is quiet).
    for (const char* text : {"0a", "missing", "0123456"})
        EXPECT_EQ(testsupport::errorOf([&] { board->makePathID(text); }),
                  std::string("Could not make path \"") + text +
                      "\"\nIt is either not a valid pathID, or not a valid Path ID Pool Instance name!")
            << text;
}

TEST_F(GameboardPoolsTest, SpawningPoolsAreMadeOnFirstUseAndKnowTheLevel)
{
    makeBoard();
    CellSpawningPool* pool = board->getSpawningPool("__default");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->getLevel(), level.get());
    EXPECT_EQ(pool->getDataClass(), cellPool.get());
    EXPECT_EQ(board->getSpawningPool("__default"), pool);
    // An unlisted name is remembered without a pool.
    EXPECT_EQ(board->getSpawningPool("unlisted"), nullptr);
    EXPECT_EQ(board->getSpawningPools().count("unlisted"), 1u);
    // getOrCreate fills the name from the class it is given.
    CellSpawningPool* made = board->getOrCreateSpawningPool("unlisted", "plain");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, pool);
    EXPECT_EQ(made->getLevel(), level.get());
    EXPECT_EQ(board->getOrCreateSpawningPool("__default", "plain"), pool);
}

TEST_F(GameboardPoolsTest, ASpawningPoolOfAMissingClassIsReported)
{
    makeBoard();
    EXPECT_NE(testsupport::errorOf([&] { board->getSpawningPool("broken"); }), "");
}

} // namespace
