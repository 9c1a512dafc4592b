// The side iterators of pots and path segments: where they begin, how they
// step and where they end.
#include "engine/RefPtr.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IPot.h"
#include "tests/support/game/StubPot.h"
#include "tests/support/game/StubSegment.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::StubPot;
using testsupport::StubSegment;

namespace {

// Only the up neighbour is set, and the iterator begins at side 0 with that neighbour, so up is
// side 0.
TEST(PotSideIterator, VisitsTheSixSidesThenEqualsTheEnd)
{
    RefPtr<StubPot> pot = new StubPot;
    RefPtr<StubPot> above = new StubPot;
    pot->setNeighbour(Direction::up, above);

    PotSideIterator it = pot->sidesBegin();
    EXPECT_EQ(it.getPot(), static_cast<IPot*>(pot.get()));
    EXPECT_EQ((*it).value, 0);
    EXPECT_EQ(it.getNeighbour(), static_cast<IPot*>(above.get()));
    std::vector<int> sides;
    // Only operator== is used, so the loop ends on equality with the end.
    for (; !(it == pot->sidesEnd()); ++it)
        sides.push_back(it.getSide().value);
    EXPECT_EQ(sides, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Once past side 5 the iterator reports no neighbour.
    EXPECT_EQ(it.getNeighbour(), nullptr);

    RefPtr<StubPot> other = new StubPot;
    // An end belongs to its pot: the ends of two different pots compare unequal.
    EXPECT_FALSE(pot->sidesEnd() == other->sidesEnd());
}

// Gathers the side numbers the iterator yields, in the order it yields them.
std::vector<int> connectedSides(StubSegment* segment)
{
    std::vector<int> sides;
    for (ConnectedSideIterator it = segment->sidesBegin(); !(it == segment->sidesEnd()); ++it)
        sides.push_back((*it).value);
    return sides;
}

// A link that is not mutual is skipped; the rest come out in side order. With no links, begin
// already equals end.
TEST(ConnectedSideIterator, VisitsOnlySidesWithAMutualNeighbour)
{
    const struct {
        std::vector<std::pair<int, bool>> links;  // side, mutual
        std::vector<int> sides;
    } cases[] = {
        {{}, {}},
        {{{0, true}}, {0}},
        {{{5, true}}, {5}},
        {{{1, true}, {3, false}, {4, true}}, {1, 4}},
        {{{0, false}, {2, true}}, {2}},
        {{{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}}, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        RefPtr<StubSegment> segment = new StubSegment;
        std::vector<RefPtr<StubSegment>> others;
        for (const auto& [side, mutual] : c.links) {
            others.push_back(new StubSegment);
            segment->link(Direction::fromSide(side), others.back(), mutual);
        }
        EXPECT_EQ(connectedSides(segment), c.sides) << c.links.size() << " links";
    }
}

TEST(ConnectedSideIterator, NamesTheNeighbourAndEndsOutOfRange)
{
    RefPtr<StubSegment> segment = new StubSegment;
    RefPtr<StubSegment> right = new StubSegment;
    segment->link(Direction::downRight, right);

    ConnectedSideIterator it = segment->sidesBegin();
    EXPECT_EQ(it.getSegment(), static_cast<ICellPathSegment*>(segment.get()));
    // downRight is side 2, the first and only connected side here.
    EXPECT_EQ((*it).value, 2);
    EXPECT_EQ(it.getNeighbour(), static_cast<ICellPathSegment*>(right.get()));
    ++it;
    // One step past the last connected side reaches the end, whose side is invalid and whose
    // neighbour is null.
    EXPECT_TRUE(it == segment->sidesEnd());
    EXPECT_FALSE(it.getSide().isValid());
    EXPECT_EQ(it.getNeighbour(), nullptr);
    // Begins of different segments compare unequal, even though right's only link is unset.
    EXPECT_FALSE(segment->sidesBegin() == right->sidesBegin());
}

} // namespace
