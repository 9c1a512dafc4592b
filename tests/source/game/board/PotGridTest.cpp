// The grid of pots: stepping, pot centres, the cell under a point, neighbour
// and host-pot links, and iteration in row order.
#include "source/game/board/PotGrid.h"
#include "tests/support/game/StubPot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using testsupport::StubPot;

namespace {

using Position = std::pair<int, int>;

// The position is taken by value because stepInDirection moves its column and row in place.
Position step(Position p, const Direction& d)
{
    stepInDirection(p.first, p.second, d);
    return p;
}

// Odd columns, negative ones included, sit half a row lower. From even column 0, upRight keeps the
// row +1 and downRight keeps the same row. From odd column 1, upRight stays in row 0 and downRight
// drops to -1. none does not move.
TEST(PotGrid, StepsFollowTheColumnParity)
{
    const struct {
        Position from;
        Direction side;
        Position to;
    } cases[] = {
        {{0, 0}, Direction::upRight, {1, 1}},   {{0, 0}, Direction::downRight, {1, 0}},
        {{1, 0}, Direction::upRight, {2, 0}},   {{1, 0}, Direction::downRight, {2, -1}},
        {{1, 1}, Direction::up, {1, 2}},        {{1, 1}, Direction::down, {1, 0}},
        {{1, 1}, Direction::downLeft, {0, 0}},  {{1, 1}, Direction::upLeft, {0, 1}},
        {{0, 0}, Direction::upLeft, {-1, 1}},   {{0, 0}, Direction::downLeft, {-1, 0}},
        {{-1, 0}, Direction::upRight, {0, 0}},  {{-1, 0}, Direction::downLeft, {-2, -1}},
        {{-3, 2}, Direction::upLeft, {-4, 2}},  {{3, 3}, Direction::none, {3, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step(c.from, c.side), c.to) << c.from.first << "," << c.from.second << " side " << c.side.value;
}

// Going one step along a side and then one step along its opposite returns to the start, for both
// column parities and for negative columns.
TEST(PotGrid, EveryStepHasItsWayBack)
{
    for (int column = -3; column <= 3; ++column)
        for (int side = 0; side < Direction::kCount; ++side) {
            const Direction d = Direction::fromSide(side);
            EXPECT_EQ(step(step({column, 2}, d), d.opposite()), Position(column, 2)) << column << " side " << side;
        }
}

// x is column × 48, y is -row × 56, and odd columns add 28. So (1,1) is -56 + 28 = -28, and (-1,0)
// is 28.
TEST(PotGrid, OddColumnsSitHalfARowLower)
{
    const engine::Vector2<float> spacing(48.0f, 56.0f);
    const struct {
        Position at;
        float x, y;
    } cases[] = {{{0, 0}, 0, 0}, {{1, 0}, 48, 28}, {{1, 1}, 48, -28}, {{2, 1}, 96, -56}, {{-1, 0}, -48, 28}, {{-2, 1}, -96, -56}};
    for (const auto& c : cases) {
        const auto centre = PotGrid::potCentre(c.at.first, c.at.second, spacing);
        EXPECT_FLOAT_EQ(centre.x, c.x) << c.at.first << "," << c.at.second;
        EXPECT_FLOAT_EQ(centre.y, c.y) << c.at.first << "," << c.at.second;
    }
}

// Column centres sit at whole x values, and odd columns have their rows at y = row - 0.5. So in
// column 1, y = 0 is equally far from rows 0 and 1 and lands in row 1. At x = -0.5, the point
// falls to column 0.
TEST(PotGrid, PositionsUnderPointsRoundToTheNearestCentre)
{
    // Points in cells: x in columns, y in rows upwards.
    const struct {
        float x, y;
        Position at;
    } cases[] = {{0, 0, {0, 0}}, {1, -0.5f, {1, 0}}, {1, 0, {1, 1}}, {1, 0.5f, {1, 1}}, {2, 1, {2, 1}},
                 {-1, -0.5f, {-1, 0}}, {0.49f, 0.49f, {0, 0}}, {-0.5f, 0, {0, 0}}};
    for (const auto& c : cases) {
        Position p;
        PotGrid::positionAt(c.x, c.y, p.first, p.second);
        EXPECT_EQ(p, c.at) << c.x << "," << c.y;
    }
}

StubPot::Kind deadKind()
{
    StubPot::Kind kind;
    // A pot that holds no cells. Host-pot walks pass over it.
    kind.host = false;
    return kind;
}

StubPot::Kind solidKind()
{
    StubPot::Kind kind = deadKind();
    // A solid pot also stops host-pot walks that do not pass beyond.
    kind.blocker = true;
    return kind;
}

// A grid of stub pots at the given positions; kinds by position.
struct Grid {
    PotGrid grid;
    // Keeps a reference to every stub, so that raw pointers taken in the tests outlive the calls
    // that made them.
    std::map<Position, RefPtr<StubPot>> pots;

    // resize takes the lowest column and row, then the column and row counts.
    Grid(int lowColumn, int lowRow, int columns, int rows) { grid.resize(lowColumn, lowRow, columns, rows); }
    StubPot* add(int c, int r, StubPot::Kind kind = {})
    {
        kind.name = std::to_string(c) + "," + std::to_string(r);
        RefPtr<StubPot> pot = new StubPot(kind);
        grid.setPot(c, r, pot);
        pots[{c, r}] = pot;
        return pot;
    }
    void fill()
    {
        for (int c = grid.getLowestColumn(); c < grid.getLowestColumn() + grid.getColumnCount(); ++c)
            for (int r = grid.getLowestRow(); r < grid.getLowestRow() + grid.getRowCount(); ++r)
                add(c, r);
    }
    IPot* at(int c, int r) { return grid.getPot(c, r); }
};

TEST(PotGrid, LookupsOffTheGridAndOnAnEmptyGridAreNull)
{
    PotGrid empty;
    // Negative counts leave an empty grid. setPot then fails and keeps no reference to the pot, so
    // its count stays 1, and iteration starts at its end.
    empty.resize(10000, 10000, -20000, -20000);
    EXPECT_EQ(empty.getColumnCount(), 0);
    EXPECT_EQ(empty.getPot(0, 0), nullptr);
    RefPtr<StubPot> stray = new StubPot;
    EXPECT_FALSE(empty.setPot(0, 0, stray));
    EXPECT_EQ(stray->getRefCount(), 1);
    EXPECT_TRUE(empty.begin().atEnd());

    // The grid covers columns -1..1 and rows 2..3. The outside points sit one past each edge or at
    // the int32 limits, and all of them give null.
    Grid g(-1, 2, 3, 2);
    g.fill();
    EXPECT_NE(g.at(-1, 2), nullptr);
    EXPECT_NE(g.at(1, 3), nullptr);
    const Position outside[] = {{-2, 2}, {2, 2}, {0, 1}, {0, 4}, {INT32_MIN, 2}, {0, INT32_MAX}};
    for (const auto& p : outside)
        EXPECT_EQ(g.at(p.first, p.second), nullptr) << p.first << "," << p.second;
}

TEST(PotGrid, SetPotHandsBackTheReplacedPot)
{
    Grid g(0, 0, 1, 1);
    StubPot* first = g.add(0, 0);
    RefPtr<IPot> second = new StubPot;
    // setPot hands back the pot it displaced, so the caller can release it.
    RefPtr<IPot> old = g.grid.setPot(0, 0, second);
    EXPECT_EQ(old.get(), static_cast<IPot*>(first));
    EXPECT_EQ(g.at(0, 0), second.get());
}

TEST(PotGrid, NeighboursOfAThreeByThreeBoard)
{
    Grid g(0, 0, 3, 3);
    g.fill();
    g.grid.linkNeighbours();

    StubPot* middle = g.pots[Position(1, 1)];
    EXPECT_TRUE(middle->positioned);
    EXPECT_EQ(middle->column, 1);
    EXPECT_EQ(middle->row, 1);
    // Neighbours of odd column 1, in side order from up clockwise.
    const Position around[] = {{1, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}};
    for (int side = 0; side < 6; ++side)
        EXPECT_EQ(middle->getNeighbour(Direction::fromSide(side)), g.at(around[side].first, around[side].second)) << side;

    StubPot* corner = g.pots[Position(0, 0)];
    // A corner stores only its three neighbours that are on the grid; missing sides have no entry.
    EXPECT_EQ(corner->neighbours.size(), 3u);
    EXPECT_EQ(corner->getNeighbour(Direction::up), g.at(0, 1));
    EXPECT_EQ(corner->getNeighbour(Direction::upRight), g.at(1, 1));
    EXPECT_EQ(corner->getNeighbour(Direction::downRight), g.at(1, 0));
}

TEST(PotGrid, NegativeOddColumnsLinkAsOddColumns)
{
    Grid g(-1, 0, 2, 2);
    g.fill();
    g.grid.linkNeighbours();
    EXPECT_EQ(g.pots[Position(-1, 0)]->getNeighbour(Direction::upRight), g.at(0, 0));
    EXPECT_EQ(g.pots[Position(0, 0)]->getNeighbour(Direction::downLeft), g.at(-1, 0));
    // -1 is odd, so its downRight neighbour is (0,0), one row below (-1,1).
    EXPECT_EQ(g.pots[Position(-1, 1)]->getNeighbour(Direction::downRight), g.at(0, 0));
    // Every link agrees with stepping.
    for (const auto& [position, pot] : g.pots)
        for (const auto& [side, neighbour] : pot->neighbours)
            EXPECT_EQ(neighbour, g.at(step(position, Direction::fromSide(side)).first,
                                      step(position, Direction::fromSide(side)).second));
}

TEST(PotGrid, HostPotWalksEndAtASolidPotOrPassOverIt)
{
    // One column, rows 0..4: host, empty slot, host, solid, host.
    Grid g(0, 0, 1, 5);
    g.add(0, 0);
    g.add(0, 2);
    g.add(0, 3, solidKind());
    g.add(0, 4);
    g.grid.linkHostPots();

    StubPot* bottom = g.pots[Position(0, 0)];
    // The walk up from the bottom passes the empty slot at row 1.
    EXPECT_EQ(bottom->getNearestHostPot(Direction::up), g.at(0, 2));
    StubPot* belowSolid = g.pots[Position(0, 2)];
    StubPot* top = g.pots[Position(0, 4)];
    // The solid pot at row 3 ends the plain walk with null, but the beyond walk passes over it to
    // row 4.
    EXPECT_EQ(belowSolid->getNearestHostPot(Direction::up), nullptr);
    EXPECT_EQ(belowSolid->getNearestHostPotBeyond(Direction::up), g.at(0, 4));
    EXPECT_EQ(top->getNearestHostPot(Direction::down), nullptr);
    EXPECT_EQ(top->getNearestHostPotBeyond(Direction::down), g.at(0, 2));
    EXPECT_EQ(bottom->getNearestHostPot(Direction::down), nullptr);
    // A walk that leaves the grid at once stores no entry for that side.
    EXPECT_TRUE(bottom->hostPots.count(Direction::down.value) == 0);
}

TEST(PotGrid, HostPotWalksPassPotsThatHoldNoCells)
{
    Grid g(0, 0, 1, 3);
    g.add(0, 0);
    g.add(0, 1, deadKind());
    g.add(0, 2);
    // A non-host pot that does not block is passed over.
    EXPECT_EQ(g.grid.findHostPot(0, 0, Direction::up, false), g.at(0, 2));
}

TEST(PotGrid, AWalkThatDoesNotMoveFindsNothing)
{
    Grid g(0, 0, 1, 2);
    g.fill();
    // A direction that does not step never leaves the start, and the walk gives null instead of
    // the starting pot.
    EXPECT_EQ(g.grid.findHostPot(0, 0, Direction::none, false), nullptr);
    EXPECT_EQ(g.grid.findHostPot(0, 0, Direction::none, true), nullptr);
    EXPECT_EQ(g.grid.findHostPot(0, 0, Direction::rawSide(9), true), nullptr);
}

TEST(PotGrid, IterationRunsRowByRowOverPotsOnly)
{
    Grid g(-1, 0, 3, 2);
    g.add(0, 0);
    g.add(-1, 1);
    g.add(1, 1, deadKind());
    g.add(1, 0);

    std::vector<Position> all, hosts;
    for (auto it = g.grid.begin(); !it.atEnd(); ++it) {
        all.push_back({it.getColumn(), it.getRow()});
        EXPECT_EQ(*it, g.at(it.getColumn(), it.getRow()));
    }
    for (auto it = g.grid.begin(true); !it.atEnd(); ++it)
        hosts.push_back({it.getColumn(), it.getRow()});
    // The order is row by row from the lowest row, with columns ascending in each row, and empty
    // slots are skipped. begin(true) also skips pots that cannot host cells.
    EXPECT_EQ(all, (std::vector<Position>{{0, 0}, {1, 0}, {-1, 1}, {1, 1}}));
    EXPECT_EQ(hosts, (std::vector<Position>{{0, 0}, {1, 0}, {-1, 1}}));

    Grid holes(0, 0, 2, 2);
    // An empty grid starts at its end. With a single pot, the first step finds it, and stepping
    // past the end stays at the end.
    EXPECT_TRUE(holes.grid.begin().atEnd());
    holes.add(1, 1);
    auto it = holes.grid.begin();
    ASSERT_FALSE(it.atEnd());
    EXPECT_EQ(Position(it.getColumn(), it.getRow()), Position(1, 1));
    EXPECT_TRUE((++it).atEnd());
    EXPECT_TRUE((++it).atEnd());
}

} // namespace
