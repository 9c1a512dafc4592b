/*
 * Steps over a segment's six sides, stopping only where the segment reports a connected neighbour.
 */
#include "source/game/board/ConnectedSideIterator.h"

#include "source/game/board/ICellPathSegment.h"

ConnectedSideIterator ConnectedSideIterator::begin(ICellPathSegment* segment)
{
    // A raw side lets stepping past 5 reach 6, which equals the end.
    ConnectedSideIterator it(segment, Direction::rawSide(0));
    if (!it.connected())
        ++it;
    return it;
}

ConnectedSideIterator ConnectedSideIterator::end(ICellPathSegment* segment)
{
    return ConnectedSideIterator(segment, Direction::none);
}

bool ConnectedSideIterator::connected() const
{
    return getNeighbour() != nullptr;
}

ICellPathSegment* ConnectedSideIterator::getNeighbour() const
{
    // The raw counter becomes an ordinary side before the segment is asked.
    return segment_ && side_.isValid() ? segment_->getConnectedNeighbour(Direction::fromSide(side_.value), true) : nullptr;
}

ConnectedSideIterator& ConnectedSideIterator::operator++()
{
    do
        side_.increment();
    while (side_.isValid() && !connected());
    return *this;
}
