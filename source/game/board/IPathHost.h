// A cell that carries a path segment, as its segment and the unlock
// machinery see it: the segment, the neighbouring hosts, the path's rotation,
// network and sparkle notices and the image layers the segment draws into.
// Not counted on its own: the cell that implements it is.
#pragma once

#include "source/game/board/Direction.h"
#include "source/game/board/PathWalk.h"

#include <string>

namespace engine {
class Component;
}
class ICellPathSegment;
class IDynamicPathHost;
class IGameCell;
class IUnlockProcessor;

class IPathHost {
public:
    virtual ICellPathSegment* getActiveSegment() = 0;
    virtual ICellPathSegment* getSegment() = 0;
    virtual void setEnergizeColour(const std::string& colour) = 0;
    virtual IPathHost* getNeighbourPathHost(const Direction& side) = 0;
    virtual Direction getPathRotation() = 0;
    virtual void onNetworkChange(IPathHost* origin, const PathSegmentList& pathStack) = 0;
    virtual void onSparkleEntered(IUnlockProcessor* processor) = 0;
    virtual void onSparkleCrossed(IUnlockProcessor* processor) = 0;
    virtual void onSparkleExited(IUnlockProcessor* processor) = 0;
    virtual void onSparklePassed(IUnlockProcessor* processor) = 0;
    virtual void sparkle() = 0;
    virtual void refreshEndpointImages() = 0;
    virtual engine::Component* getPathImageLayer() = 0;
    virtual engine::Component* getSparkleImageLayer() = 0;
    virtual IGameCell* asGameCell() = 0;
    // Null for a cell whose path cannot be replaced.
    virtual IDynamicPathHost* asDynamicPathHost() = 0;
    virtual void markImageDirty() = 0;

protected:
    ~IPathHost() = default;
};
