// Walks the six sides of one pot: it holds the pot and a raw direction, so
// that stepping past side 5 leaves the valid range and equals the end
// (IPot::sidesEnd, which holds the none direction).
#pragma once

#include "source/game/board/Direction.h"

class IPot;

class PotSideIterator {
public:
    PotSideIterator(IPot* pot, const Direction& side) : pot_(pot), side_(side) {}

    IPot* getPot() const { return pot_; }
    const Direction& getSide() const { return side_; }
    const Direction& operator*() const { return side_; }
    // The pot's neighbour on the current side (null when none).
    IPot* getNeighbour() const;

    PotSideIterator& operator++()
    {
        side_.increment();
        return *this;
    }
    // Same pot, and sides equal as directions (every out-of-range side is the end).
    bool operator==(const PotSideIterator& other) const
    {
        return pot_ == other.pot_ && side_.equals(other.side_);
    }

private:
    IPot* pot_;
    Direction side_;
};
