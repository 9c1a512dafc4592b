// The pots on the stand-in level: the kinds the factory makes, their links and
// contents, the refill from spawning pools, the tooltip states, the flood
// search and the settled test. Boards are laid out from a board class, so
// the pots come from the board's own factory.
#include "engine/Params.h"
#include "resources/Theme.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/GameboardClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/VSpanInstance.h"
#include "source/game/IVornhelmTooltip.h"
#include "source/game/board/CDeadPot.h"
#include "source/game/board/CNormalPot.h"
#include "source/game/board/CSidePot.h"
#include "source/game/board/PotFactory.h"
#include "source/game/board/PotFloodQuery.h"
#include "engine/Container.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/SequenceItems.h"
#include "tests/support/game/StubCellClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using testsupport::StubCell;

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Builds a pot description from key/value pairs through engine::Params. An empty list gives a
// description with nothing set, which the factory turns into a normal pot.
PotClass describe(const Attributes& attributes)
{
    engine::Params params;
    for (const auto& [key, value] : attributes)
        params.set(key, value);
    return PotClass(params);
}

// The casts run side, then dead, then normal, so a pot matching more than one is named by the
// first match. A null pot is "none", which is what the factory returns for a stay-empty pot with
// no overlay and no pool.
std::string kindOf(IPot* pot)
{
    if (!pot)
        return "none";
    if (dynamic_cast<CSidePot*>(pot))
        return "side";
    if (dynamic_cast<CDeadPot*>(pot))
        return "dead";
    if (dynamic_cast<CNormalPot*>(pot))
        return "normal";
    return "other";
}

// A tooltip that counts how often it is dismissed.
class CountingTooltip : public engine::Object, public IVornhelmTooltip {
public:
    // Only counts the calls; a test reads dismissals to see how often the pot let its tooltip go.
    void dismiss() override { ++dismissals; }
    int dismissals = 0;
};

class Pots : public testsupport::BoardScenario {
protected:
    Pots()
    {
        // The board's factory is swapped for createPot and the old one is kept, so the destructor
        // can put it back and later tests see the factory they expect.
        previousFactory_ = Gameboard::replacePotFactory(createPot);
        // Path pool "straight" holds the single path ID "03"; the board class maps its "default"
        // pool to it.
        RefPtr<PathIDPoolClass> paths = new PathIDPoolClass;
        testsupport::addItem(*paths, {{"pathid", "03"}});
        testData->addItem(dataItemKey<PathIDPoolClass>("straight"), paths);
        // Spawning pool "feed" yields "fed" cells with an empty path ID; pots naming "feed" as
        // their spawningpoolid refill from it.
        RefPtr<CellSpawningPoolClass> feed = new CellSpawningPoolClass;
        testsupport::addItem(*feed, {{"cellclass", "fed"}, {"pathid", ""}});
        testData->addItem(dataItemKey<CellSpawningPoolClass>("feed"), feed);
        boardClass->pathIdPools["default"] = "straight";
        boardClass->cellSpawningPools["feed"] = "feed";
        // Stub classes for plain contents, fed refills and the contents a side pot spawns
        // ("sidecell", checked in the side path test).
        cells.add("normal");
        cells.add("fed");
        cells.add("sidecell");
        // The overlay "plug" is looked up through the app's theme. The theme belongs to the
        // fixture, so it is cleared in the destructor before the fixture's references go.
        app.theme = theme.get();
        theme->addSurface("plug", plugImage.get());
    }
    ~Pots() override
    {
        app.theme = nullptr;
        Gameboard::replacePotFactory(std::move(previousFactory_));
    }

    // A single pot of the layout at (column, row).
    void place(int column, int row, const PotClass& description)
    {
        RefPtr<VSpanInstance> entry = new VSpanInstance;
        // A single-pot entry places exactly one pot at pos rather than a span.
        entry->singlePot = true;
        entry->pot = description;
        entry->pos = {column, row};
        boardClass->layout.push_back(entry);
    }
    // A column of plain host pots from row 0 up to row count - 1.
    void column(int column, int count)
    {
        for (int row = 0; row < count; ++row)
            place(column, row, describe({}));
    }
    // The board gets the fixture's board class. It is handed to the level before init, so init
    // runs with the board already set on the level.
    void start()
    {
        board = new Gameboard(boardClass);
        level->setBoard(board);
        board->init(level);
    }
    IPot* at(int column, int row) { return board->getPot(column, row); }
    StubCell* cellAt(int column, int row)
    {
        IPot* pot = at(column, row);
        return pot ? dynamic_cast<StubCell*>(pot->getContents()) : nullptr;
    }
    // Returns -1 when the pot is not a CPotBase or has no container for that layer, so a missing
    // layer is never taken for an empty one (0).
    int layerChildren(IPot* pot, int layer)
    {
        auto* base = dynamic_cast<CPotBase*>(pot);
        engine::Container* container = base ? base->getLayerContainer(layer) : nullptr;
        return container ? static_cast<int>(container->getChildCount()) : -1;
    }

    RefPtr<GameboardClass> boardClass = new GameboardClass;
    testsupport::StubCellClasses cells{testData};
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> plugImage = new testsupport::TestSurface(8, 8, "plug");

private:
    Gameboard::PotFactory previousFactory_;
};

// Precedence: sidepot or sidepotpathid wins over stayempty. stayempty with an overlay or a
// spawning pool gives a dead pot, and stayempty alone gives no pot at all. Anything else is
// normal.
TEST_F(Pots, TheFactoryPicksTheKindByPrecedence)
{
    const struct {
        Attributes attributes;
        const char* kind;
    } cases[] = {
        {{{"sidepot", "true"}, {"stayempty", "true"}, {"overlayimg", "plug"}}, "side"},
        {{{"sidepotpathid", "03"}}, "side"},
        {{{"stayempty", "true"}, {"overlayimg", "plug"}}, "dead"},
        {{{"stayempty", "true"}, {"spawningpoolid", "feed"}}, "dead"},
        {{{"stayempty", "true"}}, "none"},
        {{{"overlayimg", "plug"}}, "normal"},
        {{}, "normal"},
    };
    for (const auto& c : cases) {
        RefPtr<IPot> pot = createPot(describe(c.attributes));
        EXPECT_EQ(kindOf(pot), c.kind) << c.kind;
    }
}

// Solid pots, pots fed by a spawning pool and dead pots with an overlay block; plain and side pots
// do not.
TEST_F(Pots, BlockersByKind)
{
    const struct {
        Attributes attributes;
        bool blocker;
    } cases[] = {
        {{}, false},
        {{{"solid", "true"}}, true},
        {{{"spawningpoolid", "feed"}}, true},
        {{{"stayempty", "true"}, {"overlayimg", "plug"}}, true},
        {{{"sidepot", "true"}}, false},
    };
    for (const auto& c : cases) {
        RefPtr<IPot> pot = createPot(describe(c.attributes));
        EXPECT_EQ(pot->isBlocker(), c.blocker) << kindOf(pot);
    }
}

TEST_F(Pots, ADeadPotWithAnOverlayDrawsItOverTheCellAndIgnoresClicks)
{
    place(0, 0, describe({{"stayempty", "true"}, {"overlayimg", "plug"}}));
    start();
    IPot* dead = at(0, 0);
    ASSERT_EQ(kindOf(dead), "dead");
    // Layer 3 carries the overlay; layers 0 to 2 belong to the contents, as the next test shows.
    EXPECT_EQ(layerChildren(dead, 3), 1);
    EXPECT_EQ(dead->getContents(), nullptr);
    // There is no expectation here: the test only needs the click to go through without effect or
    // failure.
    dead->click(false);  // nothing to reach, nothing happens
}

TEST_F(Pots, SettingThenReleasingLeavesTheLayersEmptyAndThePotInTheBoardsSet)
{
    column(0, 1);
    start();
    IPot* pot = at(0, 0);
    StubCell* first = cellAt(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPot(), pot);
    EXPECT_EQ(first->attaches, 1);
    // A filled pot is not in the board's pot set; after releaseContents it is (count 1 below).
    EXPECT_EQ(board->getPotSet().count(pot), 0u);
    for (int layer = 0; layer < 3; ++layer)
        EXPECT_EQ(layerChildren(pot, layer), 1) << layer;

    // The extra reference keeps the released cell alive so its detach count can still be read.
    RefPtr<StubCell> keep = first;
    pot->asHostPot()->releaseContents();
    EXPECT_EQ(pot->getContents(), nullptr);
    EXPECT_EQ(keep->detaches, 1);
    for (int layer = 0; layer < 3; ++layer)
        EXPECT_EQ(layerChildren(pot, layer), 0) << layer;
    EXPECT_EQ(board->getPotSet().count(pot), 1u);
}

TEST_F(Pots, SwitchingFadesTheNewContentsInAndCondemnsTheOld)
{
    column(0, 1);
    start();
    RefPtr<StubCell> old = cellAt(0, 0);
    IGameCell* fresh = level->spawnCell("normal", "normal", "");
    // switchContents returns false here, yet the new contents are in place at once.
    EXPECT_FALSE(at(0, 0)->asHostPot()->switchContents(fresh->asPotContents(), 2.5f));
    EXPECT_EQ(at(0, 0)->getContents(), fresh->asPotContents());
    // The fade is recorded on the newest stub cell, the fresh one, as a pair of the outgoing
    // contents and the duration: (old, 2.5).
    const auto& fades = cells.made.back()->fadeSwitches;
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].first, static_cast<IPotContents*>(old.get()));
    EXPECT_EQ(fades[0].second, 2.5f);
    EXPECT_EQ(std::count(old->calls.begin(), old->calls.end(), "condemn"), 1);
}

TEST_F(Pots, SwitchingAfterTheLevelDoneSwitchKeepsTheOldContents)
{
    column(0, 1);
    start();
    StubCell* old = cellAt(0, 0);
    // With the level-done switch complete, switchContentsNow returns true but leaves the old cell
    // in place and makes no call on it.
    old->levelDoneSwitchComplete = true;
    IGameCell* fresh = level->spawnCell("normal", "normal", "");
    EXPECT_TRUE(at(0, 0)->asHostPot()->switchContentsNow(fresh->asPotContents()));
    EXPECT_EQ(cellAt(0, 0), old);
    EXPECT_TRUE(old->calls.empty());
}

// Even columns sit half a row lower than odd ones: around (1, 1) the sides
// 2, 3 and 4 are (2, 0), (1, 0) and (0, 0).
TEST_F(Pots, SideCellsTakeThePathIDOfTheirHostNeighbours)
{
    // Hosts at (0,0), (1,0) and (2,0) are sides 2, 3 and 4 of the side pot at (1,1), so its ID is
    // "234".
    place(0, 0, describe({}));
    place(1, 0, describe({}));
    place(2, 0, describe({}));
    place(1, 1, describe({{"sidepot", "true"}}));
    // The side pot at (4,1) has only the one host above it, and the expected ID is empty.
    place(4, 0, describe({}));
    place(4, 1, describe({{"sidepot", "true"}}));
    // A side pot at (6,1) with no host neighbours takes the ID given by sidepotpathid.
    place(6, 1, describe({{"sidepotpathid", "03"}}));
    start();
    auto* wide = dynamic_cast<CSidePot*>(at(1, 1));
    auto* single = dynamic_cast<CSidePot*>(at(4, 1));
    auto* given = dynamic_cast<CSidePot*>(at(6, 1));
    ASSERT_TRUE(wide && single && given);
    EXPECT_EQ(wide->sidePathID(), "234");
    EXPECT_EQ(single->sidePathID(), "");
    EXPECT_EQ(given->sidePathID(), "03");
    ASSERT_NE(wide->getContents(), nullptr);
    EXPECT_EQ(dynamic_cast<StubCell*>(wide->getContents())->kind.name, "sidecell");
    // The spawned side cell is given the side pot's path ID as its first path.
    EXPECT_EQ(dynamic_cast<StubCell*>(wide->getContents())->paths.at(0).first, "234");
}

} // namespace
