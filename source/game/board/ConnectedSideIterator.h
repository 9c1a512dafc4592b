// Walks the sides of one path segment that have a mutual neighbour (a
// neighbouring segment that links back), in side order. The begin iterator
// (ICellPathSegment::sidesBegin) stands on the first such side; past side 5
// it holds an out-of-range side and equals the end (the none direction).
#pragma once

#include "source/game/board/Direction.h"

class ICellPathSegment;

class ConnectedSideIterator {
public:
    // Stands on the side as given (no search).
    ConnectedSideIterator(ICellPathSegment* segment, const Direction& side) : segment_(segment), side_(side) {}

    // The first connected side of the segment, or the end.
    static ConnectedSideIterator begin(ICellPathSegment* segment);
    static ConnectedSideIterator end(ICellPathSegment* segment);

    ICellPathSegment* getSegment() const { return segment_; }
    const Direction& getSide() const { return side_; }
    const Direction& operator*() const { return side_; }
    // The mutual neighbour on the current side (null at the end).
    ICellPathSegment* getNeighbour() const;

    // On to the next side with a mutual neighbour, or past side 5.
    ConnectedSideIterator& operator++();
    bool operator==(const ConnectedSideIterator& other) const
    {
        return segment_ == other.segment_ && side_.equals(other.side_);
    }

private:
    bool connected() const;

    ICellPathSegment* segment_;
    Direction side_;
};
