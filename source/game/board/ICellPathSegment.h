// The path inside one cell: its path ID and class, its host, its links to
// the segments of neighbouring cells, its energy and image classes, walks
// over its network, and its endpoint images. The path kinds implement it;
// its identity tag orders the sets of segments.
#pragma once

#include "engine/Interface.h"
#include "engine/sigslot.h"
#include "source/game/board/ConnectedSideIterator.h"
#include "source/game/board/Direction.h"
#include "source/game/board/PathID.h"
#include "source/game/board/PathWalk.h"

#include <cstdint>
#include <string>

class IPathHost;
class ISceneObject;
class IUnlockProcessor;
class PathClass;
class PathEndpointImage;

class ICellPathSegment : public virtual engine::Interface {
public:
    using DeactivatedSignal = sigslot::signal1<ICellPathSegment*>;

    virtual void setActive(bool active) = 0;
    virtual bool isActive() = 0;
    virtual IPathHost* getHost() = 0;
    virtual PathClass* getPathClass() = 0;
    virtual const PathID& getPathID() = 0;
    virtual void setPathID(const PathID& id) = 0;
    virtual void setHost(IPathHost* host) = 0;
    virtual ISceneObject* asSceneObject() = 0;
    // The sides with a mutual neighbour, in side order.
    virtual ConnectedSideIterator sidesBegin() { return ConnectedSideIterator::begin(this); }
    virtual ConnectedSideIterator sidesEnd() { return ConnectedSideIterator::end(this); }
    // The linked segment on a board side; with mutual, only one that links back.
    virtual ICellPathSegment* getConnectedNeighbour(const Direction& side, bool mutual) = 0;
    virtual void updateEnergized() = 0;
    // from: the segment the energy came from; energiser: its source (both may be null).
    virtual void pushImageClass(const std::string& imageClass, ICellPathSegment* from,
                                ICellPathSegment* energiser) = 0;
    virtual void raiseEnergizeRank(int rank) = 0;
    virtual void popImageClass(const std::string& imageClass, ICellPathSegment* energiser) = 0;
    virtual bool isEnergized() = 0;
    virtual bool walk(PathWalk& walk) = 0;
    virtual void update(float seconds) = 0;
    virtual DeactivatedSignal& deactivatedSignal() = 0;
    virtual void notifyNetworkChange(ICellPathSegment* origin, const PathSegmentList& pathStack) = 0;
    virtual void detachHost() = 0;
    // The endpoint image on a path side, or null.
    virtual PathEndpointImage* getEndpointImage(const Direction& side) = 0;
    virtual void setSideUnblocked(const Direction& side, bool unblock) = 0;
    virtual void setAllSidesUnblocked(bool unblockAll) = 0;
    // A reserved place; does nothing in every kind.
    virtual void reserved(void*) {}
    virtual void clearKeptLinkedSides() = 0;
    virtual bool canPreview() = 0;
    virtual bool acceptsRank(int rank) = 0;
    virtual bool clashesWithRank(int rank) = 0;
    virtual void rebuild() = 0;
    virtual int getEnergizeRank() = 0;
    virtual void sparkle() = 0;
    virtual void requestPopUnusedEndpoints() = 0;
    virtual void popUnusedEndpoints() = 0;
    virtual void popAllEndpoints() = 0;
    virtual void startPreview(IUnlockProcessor* processor) = 0;
    virtual void endPreview() = 0;
    virtual void redrawEndpointImages() = 0;
    virtual void unlinkEndpoints() = 0;
    virtual bool passesEnergy() = 0;
    virtual bool marksVisited() = 0;
    virtual std::string getDebugName() = 0;
    virtual bool isCombo() = 0;
    // The segment's place in identity order (nextIdentityTag at construction).
    virtual uint64_t getIdentityTag() const = 0;

protected:
    ~ICellPathSegment() = default;
};
