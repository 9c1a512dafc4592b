// An energy cell: the source and the goal of a network. It names the image
// classes and the unlock processor of its networks, announces every completed
// path to another energy cell of its colour on its network signal, searches
// its network on request, and runs the level's four energy passes on its
// energiser segment.
#pragma once

#include "engine/sigslot.h"
#include "source/game/board/PathWalk.h"

#include <string>

class IEnergyCell {
public:
    // The completed path: the cell's own segment first, the other energy
    // cell's last.
    using NetworkSignal = sigslot::signal1<PathSegmentList&>;

    virtual const std::string& getPreviewPathImageClass() = 0;
    virtual std::string getSparklePathImageClass() = 0;
    virtual std::string getUnlockProcessorName() = 0;
    virtual std::string getUnlockColour() = 0;
    virtual NetworkSignal& getNetworkSignal() = 0;
    virtual void requestSearch() = 0;
    virtual void searchNetworks() = 0;
    // The energy passes, run by the level over all its energy cells in the
    // order undo, rewalk, collect, finish, each pass over every cell before
    // the next begins; collect and finish share one segment set.
    virtual void collectEnergized(PathSegmentSet& segments) = 0;
    virtual void rewalkEnergy() = 0;
    virtual void finishEnergy(PathSegmentSet& segments) = 0;
    virtual void undoEnergy() = 0;

protected:
    ~IEnergyCell() = default;
};
