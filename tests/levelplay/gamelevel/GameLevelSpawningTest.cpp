// Cells coming onto the level's board and leaving it: the limiting walk over
// the limiters and cooldowns, the path-ID limits, endpoints placed on the
// tagged pots and kept in pairs, the target pot search, the special pool in
// play and the registries as cells come and go. The level is the real one
// of the board scenarios, on real pots holding stub cells.
#include "engine/Params.h"
#include "engine/Random.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/LevelRuleReaders.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/VSpanInstance.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/PotFactory.h"
#include "source/game/gamelevel/AutoCellLimiter.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/SequenceItems.h"
#include "tests/support/game/StubCellClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using testsupport::StubCell;

namespace {

class LevelSpawning : public testsupport::BoardScenario {
protected:
    LevelSpawning()
    {
        previousFactory_ = Gameboard::replacePotFactory(createPot);
        paths("straight", {"03"});
        scenarioBoard->pathIdPools["default"] = "straight";
        addClass("normal");
        addClass("copperendpoint", true, 1);
        // Endpoints only where a test asks for them.
        levelClass->desiredEndpoints = 0;
    }
    ~LevelSpawning() override { Gameboard::replacePotFactory(std::move(previousFactory_)); }

    // A cell class whose cells are stub cells (energy cells of the rank when
    // asked), kept in the test data.
    CellClass* addClass(const std::string& name, bool energy = false, int rank = 0)
    {
        StubCell::Kind kind;
        kind.energy = energy;
        cells.add(name, kind);
        CellClass* cellClass = findDataItemAs<CellClass>(name, testData.get());
        cellClass->type = energy ? "energycell" : "normal";
        cellClass->endpointRank = rank;
        cellClass->cloneSpawn = name;
        return cellClass;
    }
    // A path-ID pool class of the IDs in turn.
    void paths(const std::string& name, const std::vector<const char*>& ids)
    {
        RefPtr<PathIDPoolClass> pool = new PathIDPoolClass;
        for (const char* id : ids)
            testsupport::addItem(*pool, {{"pathid", id}});
        testData->addItem(dataItemKey<PathIDPoolClass>(name), pool);
    }
    // A host pot at (column, row) whose first cell is of the class; tagged
    // with the level's endpoint tag unless told otherwise.
    void place(int column, int row, const std::string& cellClass = "normal", bool tagged = true)
    {
        engine::Params attributes;
        attributes.set("initialcellclass", cellClass);
        attributes.set("spawntags", tagged ? kSpawnTag : "__default");
        RefPtr<VSpanInstance> entry = new VSpanInstance;
        entry->singlePot = true;
        entry->pot = PotClass(attributes);
        entry->pos = {column, row};
        scenarioBoard->layout.push_back(entry);
    }
    // Columns of host pots from row 0 up, all tagged, normal cells.
    void grid(int columns, int rows)
    {
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row)
                place(column, row);
    }
    // Starts the level; from here on only the pots hold the cells, so a cell
    // a pot lets go of leaves the level.
    void start()
    {
        startLevel();
        cells.made.clear();
    }
    IPot* at(int column, int row) { return board->getPot(column, row); }
    StubCell* cellAt(int column, int row)
    {
        IPot* pot = at(column, row);
        return pot ? dynamic_cast<StubCell*>(pot->getContents()) : nullptr;
    }
    std::string classAt(int column, int row)
    {
        StubCell* cell = cellAt(column, row);
        return cell ? cell->getCellClass()->name : "none";
    }
    int count(const std::string& cellClass)
    {
        return level->countCellsOfClass(findDataItemAs<CellClass>(cellClass, testData.get()));
    }
    static std::string limit(GameLevel& limiting, const std::string& wanted, bool ignoreCooldowns = false)
    {
        std::string out;
        return limiting.limitCellClass(out, wanted, ignoreCooldowns);
    }
    std::string limit(const std::string& wanted) { return limit(*level, wanted); }
    // The cell at (column, row) leaves the board through its pot (and goes:
    // the record of the cells made lets go of them).
    void removeCell(int column, int row)
    {
        cells.made.clear();
        at(column, row)->asHostPot()->releaseContents();
    }
    CellClass* classNamed(const std::string& name) { return findDataItemAs<CellClass>(name, testData.get()); }

    testsupport::StubCellClasses cells{testData};

private:
    Gameboard::PotFactory previousFactory_;
};

// --- the limiting walk ------------------------------------------------------------------------

// Class names share no letters' runs, since a limiter's class list matches
// by part of a name.
class LimitingWalk : public LevelSpawning {
protected:
    LimitingWalk()
    {
        for (const char* name : {"oak", "elm", "fir", "yew"})
            addClass(name);
    }
};

TEST_F(LimitingWalk, TheWalkRenamesAsTheLimitersAndCooldownsSay)
{
    struct Case {
        const char* name;
        // Limiters made in this order: class -> the class it becomes.
        std::vector<std::pair<const char*, const char*>> limiters;
        std::set<std::string> neverLimit;
        // Cooldown: class -> (turns left, the class it becomes).
        std::map<std::string, std::pair<int, std::string>> cooldowns;
        const char* wanted;
        bool ignoreCooldowns;
        const char* expected;
    };
    const Case cases[] = {
        {"a limiter renames", {{"oak", "elm"}}, {}, {}, "oak", false, "elm"},
        {"the name is lower-cased", {}, {}, {}, "OAK", false, "oak"},
        {"a class outside the check set stays", {{"oak", "elm"}}, {}, {}, "fir", false, "fir"},
        {"neverlimit stops the walk", {{"oak", "elm"}}, {"oak"}, {}, "oak", false, "oak"},
        {"neverlimit stops a renamed class", {{"oak", "elm"}, {"elm", "fir"}}, {"elm"}, {}, "oak", false, "elm"},
        // elm -> fir comes before oak -> elm: only a walk that starts over
        // takes the second step.
        {"a rename starts the walk over", {{"elm", "fir"}, {"oak", "elm"}}, {}, {}, "oak", false, "fir"},
        {"a cooldown converts", {}, {}, {{"oak", {2, "yew"}}}, "oak", false, "yew"},
        {"a cooldown of a renamed class converts", {{"oak", "elm"}}, {}, {{"elm", {1, "fir"}}}, "oak", false, "fir"},
        {"a cooldown run out does not", {}, {}, {{"oak", {0, "yew"}}}, "oak", false, "oak"},
        {"cooldowns ignored", {}, {}, {{"oak", {2, "yew"}}}, "oak", true, "oak"},
    };
    for (const Case& c : cases) {
        RefPtr<GameLevel> walking = makeLevel();
        levelClass->neverLimit = c.neverLimit;
        levelClass->cellCooldownConvertTo.clear();
        for (const auto& [from, to] : c.limiters)
            walking->getLimiter(from, 0, to);
        // Last, as in a started level, the endpoints' limiter: every step of
        // the walk looks at the cooldowns.
        RefPtr<AutoCellLimiter> endpoints = new AutoCellLimiter(4, "normal");
        endpoints->setLevel(walking.get());
        walking->limiters.push_back(endpoints);
        for (const auto& [name, cooldown] : c.cooldowns) {
            walking->cooldownCounters[classNamed(name)] = cooldown.first;
            levelClass->cellCooldownConvertTo[name] = cooldown.second;
        }
        EXPECT_EQ(limit(*walking, c.wanted, c.ignoreCooldowns), c.expected) << c.name;
    }
}

// The walk starts over after each rename: limiters that lead back to a name
// once met used to keep it going for ever.
TEST_F(LimitingWalk, ACycleOfRenamesEndsTheWalkAndIsLoggedOnce)
{
    level->getLimiter("oak", 0, "elm");
    level->getLimiter("elm", 0, "fir");
    level->getLimiter("fir", 0, "oak");
    engine().clearLog();
    EXPECT_EQ(limit("oak"), "oak");
    EXPECT_EQ(limit("oak"), "oak");
    const std::string log = engine().getLog();
    const std::string line = "CELL LIMIT CYCLE AT \"oak\"";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;

    // A cycle through a cooldown: yew -> elm, elm cooling down -> fir,
    // fir -> yew.
    RefPtr<GameLevel> cooling = makeLevel();
    cooling->getLimiter("yew", 0, "elm");
    cooling->getLimiter("fir", 0, "yew");
    cooling->cooldownCounters[classNamed("elm")] = 3;
    levelClass->cellCooldownConvertTo["elm"] = "fir";
    engine().clearLog();
    EXPECT_EQ(limit(*cooling, "yew"), "yew");
    EXPECT_TRUE(engine().logContains("CELL LIMIT CYCLE AT \"yew\"")) << engine().getLog();
}

TEST_F(LimitingWalk, ALaterLimiterOfAClassOnlyLowersItsLimit)
{
    AutoCellLimiterClass* first = level->getLimiter("oak", 5, "elm");
    const std::size_t limiters = level->limiters.size();
    EXPECT_EQ(level->getLimiter("oak", 9, "fir"), first);
    EXPECT_EQ(first->max, 5);
    EXPECT_EQ(level->getLimiter("oak", 2, "fir"), first);
    EXPECT_EQ(first->max, 2);
    EXPECT_EQ(first->convertToClass, "elm");
    EXPECT_EQ(level->limiters.size(), limiters);
}

TEST_F(LimitingWalk, AWantedEndpointClassJoinsTheDefaultLimiter)
{
    place(0, 0);
    start();
    CellClass* endpoint = findDataItemAs<CellClass>("copperendpoint", testData.get());
    ASSERT_TRUE(level->defaultLimiter);
    EXPECT_FALSE(level->defaultLimiter->isCheckClass(endpoint));
    limit("copperendpoint");
    EXPECT_TRUE(level->defaultLimiter->isCheckClass(endpoint));
    EXPECT_EQ(level->limiters.back(), level->defaultLimiter);
}

// --- cooldowns and the registries --------------------------------------------------------------

TEST_F(LimitingWalk, ACellLeavingStartsItsClassCooldownAndBoardTurnsEndIt)
{
    levelClass->cellCooldownTurns["oak"] = 2;
    levelClass->cellCooldownConvertTo["oak"] = "elm";
    place(0, 0, "oak");
    place(1, 0, "fir");
    start();
    CellClass* oak = classNamed("oak");
    ASSERT_EQ(level->cooldownLengths[oak], 2);
    EXPECT_EQ(limit("oak"), "oak");
    removeCell(0, 0);
    EXPECT_EQ(level->cooldownCounters[oak], 2);
    EXPECT_EQ(count("oak"), 0);
    EXPECT_EQ(limit("oak"), "elm");
    // A class without a cooldown entry gets none.
    removeCell(1, 0);
    ASSERT_EQ(level->cooldownCounters.count(classNamed("fir")), 1u);
    EXPECT_EQ(level->cooldownCounters[classNamed("fir")], 0);
    // Each unlocked network is a turn of the board, once it has settled.
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(limit("oak"), "elm") << turn;
        level->onNetworkUnlocked();
        frame(0.2f);
    }
    EXPECT_EQ(level->cooldownCounters[oak], 0);
    EXPECT_EQ(limit("oak"), "oak");
}

TEST_F(LevelSpawning, CellsOfAClassCountTheRegisteredAndTheAnnounced)
{
    grid(1, 3);
    start();
    EXPECT_EQ(count("normal"), 3);
    level->addClassCount("normal");
    EXPECT_EQ(count("normal"), 4);
    removeCell(0, 0);
    EXPECT_EQ(count("normal"), 3);
    EXPECT_EQ(level->allCells.size(), 2u);
}

TEST_F(LevelSpawning, ALeavingCellsPopEventPlaysOnTheHud)
{
    recordHud();
    classNamed("normal")->midasPopEvent = "cellgone";
    grid(1, 1);
    start();
    hud.midasEvents.clear();
    removeCell(0, 0);
    EXPECT_EQ(hud.midasEvents, std::vector<std::string>{"cellgone"});
}

// --- path IDs ----------------------------------------------------------------------------------

class PathLimits : public LevelSpawning {
protected:
    // Cells at (0, 0), (0, 1), ... with the paths.
    void start(const std::vector<const char*>& ids)
    {
        for (std::size_t row = 0; row < ids.size(); ++row)
            place(0, static_cast<int>(row));
        LevelSpawning::start();
        for (std::size_t row = 0; row < ids.size(); ++row)
            cellAt(0, static_cast<int>(row))->segment->pathID = PathID(ids[row]);
    }
    void limitTo(const char* id, int max)
    {
        engine::Params attributes;
        attributes.set("pathid", id);
        attributes.set("max", std::to_string(max));
        readPathIdLimiter(attributes, levelClass->pathIdLimits);
    }
    bool limited(const char* id) { return level->isPathIDLimited(PathID(id)); }
};

TEST_F(PathLimits, AnIDIsLimitedOnceItsShapeFillsItsLimit)
{
    struct Case {
        const char* name;
        int max;  // of "03"
        std::vector<const char*> onBoard;
        const char* id;
        bool limited;
    };
    const Case cases[] = {
        {"max 0 always limits", 0, {}, "03", true},
        {"max 0 in any rotation", 0, {}, "14", true},
        {"below max 2", 2, {"03"}, "41", false},
        {"03, 14 and 25 are one ID", 2, {"03", "25"}, "14", true},
        {"another shape does not count", 2, {"03", "02"}, "14", false},
        {"no limit entry", 2, {"01", "01", "01"}, "12", false},
        {"an invalid ID", 0, {}, "invalid", false},
    };
    for (const Case& c : cases) {
        levelClass->pathIdLimits.clear();
        limitTo("03", c.max);
        scenarioBoard->layout.clear();
        start(c.onBoard);
        EXPECT_EQ(limited(c.id), c.limited) << c.name;
    }
}

TEST_F(PathLimits, CellsOfClassesThatAreNotLimitedDoNotCount)
{
    limitTo("03", 1);
    addClass("free")->limitPathIds = false;
    place(0, 0, "free");
    start({});
    cellAt(0, 0)->segment->pathID = PathID("03");
    EXPECT_FALSE(limited("14"));
}

TEST_F(PathLimits, ALimitedDrawIsDrawnAgainAndFiftyFailuresTakeTheFallback)
{
    paths("turns", {"03", "14", "12"});
    scenarioBoard->pathIdPools["turns"] = "turns";
    levelClass->fallbackPathId = "35";
    limitTo("03", 0);
    start({});
    EXPECT_EQ(level->takePathID("turns", true).text(), "12");
    EXPECT_EQ(level->takePathID("turns", false).text(), "03");

    engine().clearLog();
    EXPECT_EQ(level->takePathID("default", true).text(), "35");
    EXPECT_TRUE(engine().logContains("COULD NOT FIND PATHID THAT IS NOT LIMITED (\"default\")\n")) << engine().getLog();
}

TEST_F(PathLimits, ANewCellGetsAnAllowedPathUnlessLimitingIsSuspended)
{
    paths("turns", {"03", "12"});
    scenarioBoard->pathIdPools["turns"] = "turns";
    limitTo("03", 0);
    start({});
    IGameCell* cell = level->spawnCell("normal", "normal", "turns");
    ASSERT_NE(cell, nullptr);
    using Path = std::pair<std::string, std::string>;
    EXPECT_EQ(cells.made.back()->paths, std::vector<Path>({{"12", "normal"}}));
    level->onCellGoingAway(cell);
    cells.made.clear();

    level->setPathLimiting(false);
    cell = level->spawnCell("normal", "normal", "turns");
    EXPECT_EQ(cells.made.back()->paths, std::vector<Path>({{"03", "normal"}}));
    level->onCellGoingAway(cell);
}

// --- target pots ----------------------------------------------------------------------------

class TargetPots : public LevelSpawning {
protected:
    TargetPots()
    {
        addClass("hound");
        CellClass* fox = addClass("fox");
        fox->spawnAvoidClasses = {"hound", "nosuch"};
    }
    std::string target(const std::string& cellClass = "fox")
    {
        IPot* pot = level->chooseTargetPot(cellClass, {kSpawnTag});
        if (!pot)
            return "none";
        int column = 0, row = 0;
        pot->getBoardPosition(column, row);
        return std::to_string(column) + "," + std::to_string(row);
    }
    // Steps between two pots over the neighbour links.
    static int distance(IPot* from, IPot* to)
    {
        std::set<IPot*> reached{from};
        std::vector<IPot*> front{from};
        for (int steps = 0; !front.empty(); ++steps) {
            std::vector<IPot*> next;
            for (IPot* pot : front) {
                if (pot == to)
                    return steps;
                for (int side = 0; side < Direction::kCount; ++side)
                    if (IPot* neighbour = pot->getNeighbour(Direction::rawSide(side)))
                        if (reached.insert(neighbour).second)
                            next.push_back(neighbour);
            }
            front = std::move(next);
        }
        return 1000;
    }
};

TEST_F(TargetPots, OnlyTaggedPotsWithASwitchableCellOfAClassNotAvoided)
{
    place(0, 0, "normal", false);
    place(0, 1, "hound");
    place(0, 2, "normal");
    start();
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(target(), "0,2");
    removeCell(0, 2);
    EXPECT_EQ(target(), "none");
}

// Every tagged pot is adjacent to a hound: the search falls back to the
// nearest places rather than none.
TEST_F(TargetPots, WithAvoidedCellsEverywhereEveryTaggedPotIsACandidate)
{
    place(0, 0, "hound", false);
    place(0, 1, "normal");
    place(0, 2, "hound", false);
    place(0, 3, "normal");
    place(0, 4, "hound", false);
    start();
    std::set<std::string> targets;
    for (int draw = 0; draw < 40; ++draw)
        targets.insert(target());
    EXPECT_EQ(targets, (std::set<std::string>{"0,1", "0,3"}));
}

// A hound two pots away behind a neighbour that an earlier neighbour's
// search reaches: each neighbour's search must look behind it on its own.
TEST_F(TargetPots, AnAvoidedCellBehindAnyNeighbourIsSeen)
{
    grid(5, 5);
    start();
    IPot* centre = at(2, 2);
    // The pots two steps from the centre, each with the neighbours of the
    // centre it lies next to.
    std::vector<IPot*> ring;
    for (int side = 0; side < Direction::kCount; ++side)
        ring.push_back(centre->getNeighbour(Direction::rawSide(side)));
    IPot* behind = nullptr;
    for (int column = 0; column < 5 && !behind; ++column)
        for (int row = 0; row < 5 && !behind; ++row) {
            IPot* pot = at(column, row);
            if (pot == centre || std::count(ring.begin(), ring.end(), pot))
                continue;
            std::vector<int> touching;
            for (int k = 0; k < Direction::kCount; ++k)
                for (int side = 0; side < Direction::kCount; ++side)
                    if (ring[k] && ring[k]->getNeighbour(Direction::rawSide(side)) == pot)
                        touching.push_back(k);
            // Next to the second neighbour searched only: the first one's
            // search reaches that neighbour, not the pots behind it.
            if (touching.size() == 1 && touching[0] == 1 && ring[0])
                behind = pot;
        }
    ASSERT_NE(behind, nullptr);
    // The hound goes behind; only the centre and a corner three pots or more
    // from the hound are tagged.
    RefPtr<IGameCell> hound = level->spawnCell("hound", "normal", "03");
    behind->asHostPot()->switchContentsNow(hound->asPotContents());
    std::string far;
    for (const auto& [column, row] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 4}})
        if (far.empty() && distance(behind, at(column, row)) >= 3) {
            far = std::to_string(column) + "," + std::to_string(row);
            level->spawnTagMap[kSpawnTag] = {centre, at(column, row)};
        }
    ASSERT_FALSE(far.empty());
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(target(), far) << draw;
}

// The draw takes one slot more than there are candidates and gives the
// extra one to the last: the last comes half the time.
TEST_F(TargetPots, OfThreeCandidatesTheLastIsDrawnHalfTheTime)
{
    place(0, 0);
    place(0, 1);
    place(0, 2);
    start();
    engine::srand(kSeed);
    std::map<std::string, int> drawn;
    const int draws = 8000;
    for (int draw = 0; draw < draws; ++draw)
        ++drawn[target("normal")];
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_NEAR(drawn["0,0"] / double(draws), 0.25, 0.02);
    EXPECT_NEAR(drawn["0,1"] / double(draws), 0.25, 0.02);
    EXPECT_NEAR(drawn["0,2"] / double(draws), 0.5, 0.02);
}

// --- endpoints -------------------------------------------------------------------------------

class Endpoints : public LevelSpawning {
protected:
    Endpoints()
    {
        addClass("silverendpoint", true, 2);
        addClass("goldendpoint", true, 3);
    }
    // The classes of the energy cells by rank, as "rank:class" in order.
    std::vector<std::string> ranks()
    {
        std::vector<std::string> out;
        for (std::size_t rank = 0; rank < level->energyCellsByRank.size(); ++rank)
            for (IGameCell* cell : level->energyCellsByRank[rank])
                out.push_back(std::to_string(rank) + ":" + cell->getCellClass()->name);
        return out;
    }
};

TEST_F(Endpoints, OneStepPlacesEveryMissingEndpoint)
{
    levelClass->desiredEndpoints = 4;
    place(0, 0, "copperendpoint", false);
    place(0, 1, "copperendpoint", false);
    for (int row = 2; row < 6; ++row)
        place(0, row);
    start();
    level->spawnEndpoints();
    EXPECT_EQ(level->energyCells.size(), 4u);
    EXPECT_EQ(count("copperendpoint"), 4);
    EXPECT_EQ(count("normal"), 2);
}

// Endpoints come in pairs: the partner of a lonely endpoint.
TEST_F(Endpoints, ALonelyEndpointIsPairedHigherRanksFirst)
{
    struct Case {
        const char* name;
        std::vector<const char*> board;  // cells at (0, 0) up
        std::vector<const char*> indestructible;
        std::vector<std::string> expected;
    };
    const std::string c1 = "1:copperendpoint", s2 = "2:silverendpoint", g3 = "3:goldendpoint";
    const Case cases[] = {
        {"the lonely copper becomes the silver's kind",
         {"copperendpoint", "silverendpoint", "silverendpoint", "normal"}, {}, {s2, s2, s2}},
        {"the first higher rank that holds endpoints decides",
         {"copperendpoint", "goldendpoint", "goldendpoint", "silverendpoint"}, {}, {s2, s2, g3, g3}},
        {"an indestructible lonely endpoint stays as it is",
         {"copperendpoint", "silverendpoint", "silverendpoint"}, {"copperendpoint"}, {c1, s2, s2}},
        {"the lonely top rank turns one of three lower ones into its kind",
         {"copperendpoint", "copperendpoint", "copperendpoint", "goldendpoint"}, {}, {c1, c1, g3, g3}},
        {"a lower pair is left alone",
         {"copperendpoint", "copperendpoint", "goldendpoint"}, {}, {c1, c1, g3}},
    };
    for (const Case& c : cases) {
        for (const char* name : {"copperendpoint", "silverendpoint", "goldendpoint"})
            classNamed(name)->indestructable = false;
        for (const char* name : c.indestructible)
            classNamed(name)->indestructable = true;
        scenarioBoard->layout.clear();
        for (std::size_t row = 0; row < c.board.size(); ++row)
            place(0, static_cast<int>(row), c.board[row]);
        start();
        level->spawnEndpoints();
        std::vector<std::string> got = ranks();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(Endpoints, ALevelWithoutEndpointTagsCannotPlaceEndpoints)
{
    levelClass->endpointSpawnTags.clear();
    place(0, 0);
    start();
    EXPECT_EQ(testsupport::errorOf([&] { level->spawnEndpoints(); }), "CURRENT LEVEL HAS NO ENDPOINT SPAWN TAGS!");
}

TEST_F(Endpoints, PlayPlacesEndpointsOnceSettledUntilTheCoinsLieAtTheGoal)
{
    recordHud();
    levelClass->desiredEndpoints = 2;
    levelClass->firstKessrinSpawnTooltip = "firstendpoint";
    for (int row = 0; row < 4; ++row)
        place(0, row);
    start();
    frame(0.05f);
    EXPECT_EQ(level->energyCells.size(), 0u) << "the board has not settled yet";
    frame(0.1f);
    EXPECT_EQ(level->energyCells.size(), 2u);
    ASSERT_EQ(gameMgr.tooltips.size(), 1u);
    EXPECT_EQ(gameMgr.tooltips[0].trigger, "firstendpoint");

    // Coins lying at the goal: no more.
    for (int row = 0; row < 4; ++row)
        if (cellAt(0, row) && cellAt(0, row)->asEnergyCell())
            removeCell(0, row);
    hud.lyingCoins = hud.coinGoal;
    frame(0.2f);
    frame(0.2f);
    EXPECT_EQ(level->energyCells.size(), 0u);
    hud.lyingCoins = 0;
    frame(0.2f);
    EXPECT_EQ(level->energyCells.size(), 2u);
    EXPECT_EQ(gameMgr.tooltips.size(), 1u) << "the first-spawn tooltip comes once";
}

// --- the special pool --------------------------------------------------------------------------

class SpecialPool : public LevelSpawning {
protected:
    SpecialPool()
    {
        addClass("gift");
        RefPtr<CellSpawningPoolClass> gifts = new CellSpawningPoolClass;
        testsupport::addItem(*gifts, {{"cellclass", "gift"}, {"spawntags", kSpawnTag}});
        testData->addItem(dataItemKey<CellSpawningPoolClass>("gifts"), gifts);
        scenarioBoard->cellSpawningPools["special"] = "gifts";
        levelClass->desiredEndpoints = 0;
        for (int row = 0; row < 6; ++row)
            place(0, row);
    }
    void play(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
            frame(0.1f);
    }
};

TEST_F(SpecialPool, ATimedPoolGivesACellEveryIntervalOfSettledPlay)
{
    levelClass->specialSpawnPoolIsTimed = true;
    levelClass->specialSpawnPoolInterval = 20.0f;
    start();
    play(19.5f);
    EXPECT_EQ(count("gift"), 0);
    play(1.0f);
    EXPECT_EQ(count("gift"), 1);
    play(20.0f);
    EXPECT_EQ(count("gift"), 2);
    // A busy board holds the countdown.
    level->setCellPending(cellAt(0, 0), true);
    play(30.0f);
    EXPECT_EQ(count("gift"), 2);
}

TEST_F(SpecialPool, AnUntimedPoolGivesACellAfterItsNetworks)
{
    levelClass->specialSpawnPoolNumPaths = 3;
    start();
    for (int network = 0; network < 2; ++network) {
        level->onNetworkUnlocked();
        play(1.0f);
    }
    EXPECT_EQ(count("gift"), 0);
    level->onNetworkUnlocked();
    play(1.0f);
    EXPECT_EQ(count("gift"), 1);
}

TEST_F(SpecialPool, AClassTheLimitsRenameSpawnsNothingThatTime)
{
    levelClass->specialSpawnPoolNumPaths = 1;
    start();
    level->getLimiter("gift", 0, "normal");
    const int normals = count("normal");
    level->onNetworkUnlocked();
    play(1.0f);
    EXPECT_EQ(count("gift"), 0);
    EXPECT_EQ(count("normal"), normals);
    EXPECT_EQ(level->specialCountdown, 1.0f);
}

// A cell the pool made but no pot took stayed registered for good,
// counting as a cell on the board.
TEST_F(SpecialPool, APoolCellWithNoPotToGoToLeavesTheLevel)
{
    levelClass->specialSpawnPoolNumPaths = 1;
    scenarioBoard->layout.clear();
    for (int row = 0; row < 3; ++row)
        place(0, row, "normal", false);
    start();
    const std::size_t registered = level->allCells.size();
    level->onNetworkUnlocked();
    play(1.0f);
    ASSERT_FALSE(cells.made.empty()) << "the pool made its cell";
    EXPECT_EQ(count("gift"), 0);
    EXPECT_EQ(level->allCells.size(), registered);
    EXPECT_EQ(cells.made.back()->getRefCount(), 1) << "only the record holds it";
}

} // namespace
