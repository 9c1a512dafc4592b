// The pots on a real level: the kinds the factory makes, their links and
// contents, the refill from spawning pools, the tooltip states, the flood
// search and the settled test. Boards are laid out from a board class, so
// the pots come from the board's own factory.
#include "engine/Params.h"
#include "resources/Theme.h"
#include "source/data/AutoCellLimiterClass.h"
#include "source/data/CellClass.h"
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
#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

using testsupport::StubCell;

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

PotClass describe(const Attributes& attributes)
{
    engine::Params params;
    for (const auto& [key, value] : attributes)
        params.set(key, value);
    return PotClass(params);
}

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
    void dismiss() override { ++dismissals; }
    int dismissals = 0;
};

class Pots : public testsupport::BoardScenario {
protected:
    Pots()
    {
        previousFactory_ = Gameboard::replacePotFactory(createPot);
        RefPtr<PathIDPoolClass> paths = new PathIDPoolClass;
        testsupport::addItem(*paths, {{"pathid", "03"}});
        testData->addItem(dataItemKey<PathIDPoolClass>("straight"), paths);
        RefPtr<CellSpawningPoolClass> feed = new CellSpawningPoolClass;
        testsupport::addItem(*feed, {{"cellclass", "fed"}, {"pathid", ""}});
        testData->addItem(dataItemKey<CellSpawningPoolClass>("feed"), feed);
        boardClass->pathIdPools["default"] = "straight";
        boardClass->cellSpawningPools["feed"] = "feed";
        cells.add("normal");
        cells.add("fed");
        cells.add("sidecell");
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
    void start() { startLevel(); }
    IPot* at(int column, int row) { return board->getPot(column, row); }
    StubCell* cellAt(int column, int row)
    {
        IPot* pot = at(column, row);
        return pot ? dynamic_cast<StubCell*>(pot->getContents()) : nullptr;
    }
    int layerChildren(IPot* pot, int layer)
    {
        auto* base = dynamic_cast<CPotBase*>(pot);
        engine::Container* container = base ? base->getLayerContainer(layer) : nullptr;
        return container ? static_cast<int>(container->getChildCount()) : -1;
    }

    GameboardClass* boardClass = scenarioBoard.get();  // the level's
    testsupport::StubCellClasses cells{testData};
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> plugImage = new testsupport::TestSurface(8, 8, "plug");

private:
    Gameboard::PotFactory previousFactory_;
};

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
    EXPECT_EQ(layerChildren(dead, 3), 1);
    EXPECT_EQ(dead->getContents(), nullptr);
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
    EXPECT_EQ(board->getPotSet().count(pot), 0u);
    for (int layer = 0; layer < 3; ++layer)
        EXPECT_EQ(layerChildren(pot, layer), 1) << layer;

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
    EXPECT_FALSE(at(0, 0)->asHostPot()->switchContents(fresh->asPotContents(), 2.5f));
    EXPECT_EQ(at(0, 0)->getContents(), fresh->asPotContents());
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
    place(0, 0, describe({}));
    place(1, 0, describe({}));
    place(2, 0, describe({}));
    place(1, 1, describe({{"sidepot", "true"}}));
    place(4, 0, describe({}));
    place(4, 1, describe({{"sidepot", "true"}}));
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
    EXPECT_EQ(dynamic_cast<StubCell*>(wide->getContents())->paths.at(0).first, "234");
}

// A side pot whose side cell has gone: the cell is taken out of it the way
// a cell that leaves its pot goes.
class EmptiableSidePot : public CSidePot {
public:
    explicit EmptiableSidePot(const PotClass& description) : CPotBase(description), CSidePot(description) {}
    void empty()
    {
        if (RefPtr<IPotContents> old = dropContents())
            old->setPot(nullptr);
        clearContentsLayers();
    }
};

TEST_F(Pots, AnEmptiedSidePotMakesANewSideCellOnTheNextFrame)
{
    Gameboard::replacePotFactory([](const PotClass& description) -> IPot* {
        if (description.sidePot)
            return new EmptiableSidePot(description);
        return createPot(description);
    });
    place(0, 0, describe({}));
    place(1, 0, describe({}));
    place(2, 0, describe({}));
    place(1, 1, describe({{"sidepot", "true"}}));
    start();
    auto* side = dynamic_cast<EmptiableSidePot*>(at(1, 1));
    ASSERT_NE(side, nullptr);
    RefPtr<IPotContents> first = side->getContents();
    ASSERT_NE(first, nullptr);

    side->empty();
    EXPECT_EQ(layerChildren(side, 1), 0);
    frame(0.1f);
    auto* second = dynamic_cast<StubCell*>(side->getContents());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(second->kind.name, "sidecell");
    EXPECT_EQ(second->paths.at(0).first, "234");
    EXPECT_EQ(layerChildren(side, 1), 1);
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(side->getContents(), second) << "a side pot that holds its cell makes no other";
    EXPECT_EQ(std::count_if(cells.made.begin(), cells.made.end(),
                            [](const RefPtr<StubCell>& made) { return made->kind.name == "sidecell"; }),
              2);
}

// A side cell made again in play goes through the level's limits like every
// cell of play: a class limiter or a cool-down of "sidecell" turns it into
// the class they name. The first side cell, made while the board is set up
// (limits off), stays a side cell.
TEST_F(Pots, RegressionASideCellMadeAgainInPlayKeepsToTheLevelsLimits)
{
    struct Case {
        const char* name;
        bool limiter;  // else a cool-down
    };
    // A level started once: each case then starts a fresh level of the
    // class, which makes the case's limiters.
    place(0, 0, describe({}));
    start();
    for (const Case c : {Case{"a class limiter", true}, Case{"a cool-down", false}}) {
        SCOPED_TRACE(c.name);
        Gameboard::replacePotFactory([](const PotClass& description) -> IPot* {
            if (description.sidePot)
                return new EmptiableSidePot(description);
            return createPot(description);
        });
        boardClass->layout.clear();
        levelClass->cellLimiters.clear();
        levelClass->cellCooldownTurns.clear();
        levelClass->cellCooldownConvertTo.clear();
        place(0, 0, describe({}));
        place(1, 0, describe({}));
        place(2, 0, describe({}));
        place(1, 1, describe({{"sidepot", "true"}}));
        if (c.limiter) {
            RefPtr<AutoCellLimiterClass> limit = new AutoCellLimiterClass;
            limit->checkClasses = {"sidecell"};
            limit->convertToClass = "fed";
            limit->max = 0;
            levelClass->cellLimiters.push_back(limit);
        } else {
            levelClass->cellCooldownTurns["sidecell"] = 3;
            levelClass->cellCooldownConvertTo["sidecell"] = "fed";
        }
        start();
        auto* side = dynamic_cast<EmptiableSidePot*>(at(1, 1));
        ASSERT_NE(side, nullptr);
        auto* first = dynamic_cast<StubCell*>(side->getContents());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->kind.name, "sidecell") << "made while the board was set up";

        if (!c.limiter)
            level->cooldownCounters[findDataItemAs<CellClass>("sidecell")] = 2;  // a side cell went two turns ago
        side->empty();
        frame(0.1f);
        auto* again = dynamic_cast<StubCell*>(side->getContents());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->kind.name, "fed");
    }
}

// Scenario 1 on the board's own pots: three vertical spans, spacing 48x56.
TEST_F(Pots, Scenario1OnRealPots)
{
    for (int c = 0; c < 3; ++c)
        column(c, 3);
    start();
    const char* const around[] = {"1,2", "2,1", "2,0", "1,0", "0,0", "0,1"};
    for (int side = 0; side < 6; ++side)
        EXPECT_EQ(nameOf(at(1, 1)->getNeighbour(Direction::fromSide(side))), around[side]) << side;
    const char* const corner[] = {"0,1", "1,1", "1,0", "none", "none", "none"};
    for (int side = 0; side < 6; ++side)
        EXPECT_EQ(nameOf(at(0, 0)->getNeighbour(Direction::fromSide(side))), corner[side]) << side;
    EXPECT_EQ(nameOf(at(1, 2)->getNearestHostPot(Direction::down)), "1,1");

    const struct {
        float x, y;
        const char* pot;
    } points[] = {
        {48, 28, "1,0"}, {48, 0, "1,1"}, {48, -28, "1,1"}, {96, -56, "2,1"}, {200, 0, "none"},
    };
    for (const auto& p : points)
        EXPECT_EQ(nameOf(click({p.x, p.y})), p.pot) << p.x << "," << p.y;
    EXPECT_EQ(cellAt(1, 1)->clicks, (std::vector<bool>{false, false}));
    EXPECT_EQ(cellAt(1, 0)->clicks, std::vector<bool>{false});

    // Every pot is the level's and holds its first cell, drawn at the pot.
    EXPECT_EQ(level->spawnTagMap["__any"].size(), 9u);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            ASSERT_NE(cellAt(c, r), nullptr) << c << "," << r;
            EXPECT_EQ(cellAt(c, r)->getPot(), at(c, r));
        }
    EXPECT_TRUE(board->getPotSet().empty());
}

// Column 0: host pots at rows 0 and 1 under a dead feeder at row 2.
// Column 2: a host pot, a solid pot, a feeder. Column 4: host pots at rows 0
// and 2 with a feeding host pot between them.
class Refill : public Pots {
protected:
    void SetUp() override
    {
        column(0, 2);
        place(0, 2, describe({{"stayempty", "true"}, {"spawningpoolid", "feed"}}));
        place(2, 0, describe({}));
        place(2, 1, describe({{"solid", "true"}}));
        place(2, 2, describe({{"stayempty", "true"}, {"spawningpoolid", "feed"}}));
        place(4, 0, describe({}));
        place(4, 1, describe({{"spawningpoolid", "feed"}}));
        place(4, 2, describe({}));
        start();
    }
    void empty(int column, int row) { at(column, row)->asHostPot()->releaseContents(); }
    std::string cellName(int column, int row)
    {
        StubCell* cell = cellAt(column, row);
        return cell ? cell->kind.name : "empty";
    }
};

TEST_F(Refill, ADeadFeederFillsTheNearestEmptyHostPotBelowOneCellPerFrame)
{
    empty(0, 0);
    empty(0, 1);
    frame(0.01f);
    EXPECT_EQ(cellName(0, 1), "fed");
    EXPECT_EQ(cellName(0, 0), "empty");  // the feeder stops at the first host pot
    StubCell* fed = cellAt(0, 1);
    ASSERT_EQ(fed->falls.size(), 1u);
    EXPECT_EQ(fed->falls[0], Direction::down);
    // Placed at the feeder, to fall from there.
    const engine::Vector2<float> offset = at(0, 2)->asLayeredSceneObject()->getWorldPosition() -
                                          at(0, 1)->asLayeredSceneObject()->getWorldPosition();
    EXPECT_EQ(fed->getPosition().x, offset.x);
    EXPECT_EQ(fed->getPosition().y, offset.y);
    frame(0.01f);
    EXPECT_EQ(cellName(0, 0), "empty");  // filled only after its contents leave
    empty(0, 1);
    frame(0.01f);
    EXPECT_EQ(cellName(0, 1), "fed");
}

TEST_F(Refill, NoCellIsFedWhileSpawningIsOff)
{
    empty(0, 1);
    endPlay();
    board->update(0.01f);
    EXPECT_EQ(cellName(0, 1), "empty");
    resumePlay();
    frame(0.01f);
    EXPECT_EQ(cellName(0, 1), "fed");
}

TEST_F(Refill, ASolidPotStopsTheFeeding)
{
    empty(2, 0);
    frame(0.01f);
    EXPECT_EQ(cellName(2, 0), "empty");
}

TEST_F(Refill, AHostPotWithAPoolFeedsBelowButIsNeverFilledFromAbove)
{
    empty(4, 0);
    empty(4, 1);
    frame(0.01f);
    EXPECT_EQ(cellName(4, 0), "fed");
    EXPECT_EQ(cellName(4, 1), "empty");
    EXPECT_EQ(at(4, 2)->getNearestHostPot(Direction::down), nullptr);
}

TEST_F(Pots, AFeederWithoutItsPoolIsFatal)
{
    column(0, 1);
    place(0, 1, describe({{"stayempty", "true"}, {"spawningpoolid", "nowhere"}}));
    // The level reports first when the board has no such pool; a level that
    // answers null leaves the report to the pot. The feeder looks as soon as
    // the level's intro updates the board.
    EXPECT_EQ(testsupport::errorOf([&] { start(); }), "Could not find Spawning Pool Instance \"nowhere\"!!");
}

// A level that answers null itself leaves the report to the pot.
class NullPoolLevel : public GameLevel {
public:
    using GameLevel::GameLevel;
    CellSpawningPool* getSpawningPool(const std::string&) override { return nullptr; }
};

TEST_F(Pots, AFeederWhoseLevelHasNoPoolReportsItsName)
{
    place(0, 0, describe({{"stayempty", "true"}, {"spawningpoolid", "nowhere"}}));
    RefPtr<NullPoolLevel> quiet = new NullPoolLevel(levelClass.get());
    EXPECT_EQ(testsupport::errorOf([&] { quiet->startLevel(chapter.get()); }),
              "COULD NOT FIND CELL SPAWNING POOL INSTANCE \"nowhere\"");
}

// A pot with a tooltip over a cell: the tooltip states as the game manager,
// the level and the player drive them.
class PotTooltip : public Pots {
protected:
    void SetUp() override
    {
        place(0, 0, describe({{"tooltip", "clickme"}, {"tooltipdelay", "0.5"}}));
        start();
        pot = dynamic_cast<CPotBase*>(at(0, 0));
        cell = cellAt(0, 0);
        ASSERT_TRUE(pot && cell);
    }
    // Up to state 2: the tooltip attached and shown.
    void showTooltip()
    {
        pot->setTooltip(tooltip);
        pot->onTooltipShown(tooltip);
        ASSERT_EQ(pot->getTooltipState(), 2);
    }
    CPotBase* pot = nullptr;
    StubCell* cell = nullptr;
    RefPtr<CountingTooltip> tooltip = new CountingTooltip;
};

TEST_F(PotTooltip, TheCountdownRunsUnlessHeldThenTheGameManagerIsAsked)
{
    frame(0.3f);
    EXPECT_NEAR(pot->getTooltipCountdown(), 0.2f, 1e-5f);
    // A level that is not playing holds the tooltip.
    endPlay();
    board->update(0.3f);
    EXPECT_NEAR(pot->getTooltipCountdown(), 0.2f, 1e-5f);
    // A frenzy shows no pot tooltips.
    startFrenzy();
    frame(0.3f);
    EXPECT_NEAR(pot->getTooltipCountdown(), 0.2f, 1e-5f);
    resumePlay();
    frame(0.3f);
    EXPECT_TRUE(gameMgr.tooltips.empty());
    frame(0.01f);
    ASSERT_EQ(gameMgr.tooltips.size(), 1u);
    EXPECT_EQ(gameMgr.tooltips[0].trigger, "clickme");
    EXPECT_EQ(gameMgr.tooltips[0].focus, static_cast<ITooltipFocus*>(pot));
    EXPECT_EQ(pot->getTooltipState(), 0);

    gameMgr.tooltipsAllowed = false;
    frame(0.01f);
    EXPECT_EQ(pot->getTooltipState(), 6);
}

TEST_F(PotTooltip, AClickOnTheShownTooltipWaitsForTheCellToRest)
{
    pot->setTooltip(tooltip);
    pot->click(true);
    EXPECT_TRUE(cell->clicks.empty());  // swallowed in state 1
    pot->onTooltipShown(tooltip);

    cell->idle = false;
    pot->click(true);
    EXPECT_EQ(cell->clicks, std::vector<bool>{false});  // always as the left button
    EXPECT_EQ(pot->getTooltipState(), 4);
    // The level is busy with the pot while its tooltip waits.
    EXPECT_EQ(level->busyObjects.count(static_cast<IPot*>(pot)), 1u);
    EXPECT_FALSE(level->isBoardQuiet());
    pot->click(false);
    EXPECT_EQ(cell->clicks.size(), 1u);  // swallowed in state 4

    // The engine's update signal reaches the pot while it waits.
    const int updates = cell->updates;
    engine().emitUpdate(0.01f);
    EXPECT_GT(cell->updates, updates);
    EXPECT_EQ(pot->getTooltipState(), 4);

    // The end of the wait recomputes the paths: an energy cell of the level
    // walks its energy again.
    StubCell::Kind energy;
    energy.energy = true;
    cells.add("watch", energy);
    ASSERT_NE(level->spawnCell("watch", "normal", ""), nullptr);
    StubCell* watch = cells.made.back().get();
    cell->idle = true;
    engine().emitUpdate(0.01f);
    EXPECT_EQ(pot->getTooltipState(), 6);
    EXPECT_EQ(tooltip->dismissals, 1);
    EXPECT_EQ(std::count(watch->calls.begin(), watch->calls.end(), "rewalk"), 1);
    EXPECT_EQ(level->busyObjects.count(static_cast<IPot*>(pot)), 0u);
    const int after = cell->updates;
    engine().emitUpdate(0.01f);
    EXPECT_EQ(cell->updates, after);  // no longer listening

    pot->click(true);
    EXPECT_EQ(cell->clicks.back(), true);
}

TEST_F(PotTooltip, ContentsThatLeaveWhileWaitingEndTheWait)
{
    showTooltip();
    cell->idle = false;
    pot->click(false);
    ASSERT_EQ(pot->getTooltipState(), 4);
    dynamic_cast<CNormalPot*>(pot)->releaseContents();
    frame(0.01f);
    EXPECT_EQ(pot->getTooltipState(), 6);
    EXPECT_EQ(level->busyObjects.count(static_cast<IPot*>(pot)), 0u);
}

TEST_F(PotTooltip, AClickDuringAFrenzyClosesTheTooltip)
{
    showTooltip();
    startFrenzy();
    pot->click(false);
    EXPECT_EQ(pot->getTooltipState(), 3);
    EXPECT_EQ(tooltip->dismissals, 1);
    EXPECT_TRUE(cell->clicks.empty());
    pot->click(false);  // the tooltip object is still held
    EXPECT_TRUE(cell->clicks.empty());
    pot->clearTooltip(tooltip);
    EXPECT_EQ(pot->getTooltipState(), 6);
}

TEST_F(PotTooltip, InTheClosedStateWithoutATooltipTheClickGoesThrough)
{
    pot->setTooltip(nullptr);
    pot->onTooltipShown(nullptr);
    startFrenzy();
    pot->click(false);
    ASSERT_EQ(pot->getTooltipState(), 3);
    pot->click(true);
    EXPECT_EQ(pot->getTooltipState(), 6);
    EXPECT_EQ(cell->clicks, std::vector<bool>{true});
}

TEST_F(PotTooltip, AClickOnAnEmptyPotEndsTheTooltip)
{
    showTooltip();
    dynamic_cast<CNormalPot*>(pot)->releaseContents();
    pot->click(false);
    EXPECT_EQ(pot->getTooltipState(), 6);
    EXPECT_TRUE(level->busyObjects.empty());
}

TEST_F(PotTooltip, AnOverlayThatTakesClicksKeepsThemFromTheCell)
{
    pot->clearTooltip(nullptr);
    gameMgr.overlayClicks = true;
    pot->click(false);
    EXPECT_TRUE(cell->clicks.empty());
    gameMgr.overlayClicks = false;
    pot->click(false);
    EXPECT_EQ(cell->clicks.size(), 1u);
    // Asking for the pot as a focus arms its tooltip again.
    EXPECT_EQ(pot->asTooltipFocus(), static_cast<ITooltipFocus*>(pot));
    EXPECT_EQ(pot->getTooltipState(), 0);
}

TEST_F(Pots, APotWithoutTooltipTextStartsDone)
{
    column(0, 1);
    start();
    EXPECT_EQ(dynamic_cast<CPotBase*>(at(0, 0))->getTooltipState(), 6);
}

// A 3x3 board: the flood search from (1, 1) with depth and criteria.
class Flood : public Pots {
protected:
    void SetUp() override
    {
        for (int c = 0; c < 3; ++c)
            column(c, 3);
        start();
    }
    static bool notInColumn2(IPot* pot, const std::list<IPot*>&, void*)
    {
        int column = 0, row = 0;
        pot->getBoardPosition(column, row);
        return column != 2;
    }
    static bool isTarget(IPot* pot, const std::list<IPot*>&, void* target) { return pot == target; }
};

TEST_F(Flood, EveryPotIsEnteredOnce)
{
    PotFloodQuery query;
    query.remainingDepth = 100;
    EXPECT_FALSE(at(1, 1)->visit(query));
    EXPECT_EQ(query.entered.size(), 9u);
    EXPECT_EQ(std::set<IPot*>(query.entered.begin(), query.entered.end()).size(), 9u);
    EXPECT_TRUE(query.chain.empty());
    EXPECT_EQ(query.remainingDepth, 100);
}

TEST_F(Flood, CriteriaStopTheSearchAndTheGoalEndsIt)
{
    PotFloodQuery query;
    query.remainingDepth = 100;
    query.criteria.push_back({&Flood::notInColumn2, nullptr});
    query.goal = &Flood::isTarget;
    query.goalArgument = at(2, 2);
    // (2, 2) is entered but fails the criteria, so the goal is never tested there.
    EXPECT_FALSE(at(0, 0)->visit(query));
    EXPECT_EQ(query.entered.size(), 9u);

    PotFloodQuery reach;
    reach.remainingDepth = 100;
    reach.goal = &Flood::isTarget;
    reach.goalArgument = at(2, 2);
    EXPECT_TRUE(at(0, 0)->visit(reach));
    EXPECT_EQ(reach.chain.front(), at(0, 0));
    EXPECT_EQ(reach.chain.back(), at(2, 2));

    PotFloodQuery shallow;
    shallow.remainingDepth = 1;
    EXPECT_FALSE(at(1, 1)->visit(shallow));
    EXPECT_EQ(shallow.entered.size(), 1u);
}

TEST_F(Pots, SettledAsksTheContentsOnlyForDepthsZeroToTwo)
{
    column(0, 1);
    start();
    StubCell* cell = cellAt(0, 0);
    cell->settled = false;
    for (int depth : {0, 1, 2})
        EXPECT_FALSE(at(0, 0)->isSettled(depth)) << depth;
    EXPECT_TRUE(at(0, 0)->isSettled(5));
    EXPECT_EQ(cell->settledDepths, (std::vector<int>{0, 1, 2}));
    at(0, 0)->asHostPot()->releaseContents();
    EXPECT_TRUE(at(0, 0)->isSettled(0));
}

} // namespace
