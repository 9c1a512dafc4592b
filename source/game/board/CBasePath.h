// The path inside one cell, as every path kind shares it: the sides its path
// ID joins, one endpoint image per side, links to the facing endpoints of
// neighbouring cells, the depth-first walk over its network with rank and
// depth budget, activation, the energy shown as pushed image classes with
// its energise rank, blocked sides, and the endpoints popped when a network
// unlocks. The path kinds derive from it.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/board/Direction.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/PathEndpointImage.h"
#include "source/game/board/PathID.h"
#include "source/tools/SceneObjectMixin.h"

#include <map>
#include <set>
#include <string>

namespace engine {
class Container;
}
class IGameCell;
class INormalGameLevel;
class PathClass;

class CBasePath : public engine::Object,
                  public VornhelmClassInstance<PathClass>,
                  public ICellPathSegment,
                  public SceneObjectMixin {
public:
    using EndpointMap = std::map<Direction, RefPtr<PathEndpointImage>>;
    using SideSet = std::set<Direction>;

    // Relinks on this many updates after a new path ID.
    static constexpr int kRelinkUpdates = 3;

    explicit CBasePath(PathClass* pathClass);
    ~CBasePath() override;

    // --- ICellPathSegment ----------------------------------------------------------------
    void setActive(bool active) override;
    bool isActive() override { return active_; }
    IPathHost* getHost() override { return host_; }
    PathClass* getPathClass() override { return dataClass; }
    const PathID& getPathID() override { return pathID_; }
    void setPathID(const PathID& id) override;
    void setHost(IPathHost* host) override;
    ISceneObject* asSceneObject() override { return this; }
    ICellPathSegment* getConnectedNeighbour(const Direction& side, bool mutual) override;
    void updateEnergized() override;
    void pushImageClass(const std::string& imageClass, ICellPathSegment* from,
                        ICellPathSegment* energiser) override;
    void raiseEnergizeRank(int rank) override;
    void popImageClass(const std::string& imageClass, ICellPathSegment* energiser) override;
    bool isEnergized() override { return energized_; }
    bool walk(PathWalk& walk) override;
    void update(float seconds) override;
    DeactivatedSignal& deactivatedSignal() override { return deactivated_; }
    void notifyNetworkChange(ICellPathSegment* origin, const PathSegmentList& pathStack) override;
    void detachHost() override;
    PathEndpointImage* getEndpointImage(const Direction& side) override;
    void setSideUnblocked(const Direction& side, bool unblock) override;
    void setAllSidesUnblocked(bool unblockAll) override;
    void clearKeptLinkedSides() override { keptLinkedSides_.clear(); }
    bool canPreview() override;
    bool acceptsRank(int rank) override;
    bool clashesWithRank(int rank) override;
    void rebuild() override;
    int getEnergizeRank() override { return rank_; }
    void sparkle() override;
    void requestPopUnusedEndpoints() override;
    void popUnusedEndpoints() override;
    void popAllEndpoints() override;
    void startPreview(IUnlockProcessor* processor) override;
    void endPreview() override;
    void redrawEndpointImages() override;
    void unlinkEndpoints() override;
    bool passesEnergy() override { return true; }
    bool marksVisited() override { return true; }
    std::string getDebugName() override;
    bool isCombo() override { return false; }
    uint64_t getIdentityTag() const override { return identityTag_; }

    // --- the kinds' own operations ----------------------------------------------------------
    // Links or unlinks the endpoints as the segment turns on or off.
    virtual void onActiveChanged();
    // Drops every endpoint and side set; the path ID becomes "invalid".
    virtual void clearPath();

    // The cell of the segment's host, or null.
    static IGameCell* hostCellOf(ICellPathSegment* segment);

    const EndpointMap& getEndpoints() const { return endpoints_; }
    const SideSet& getBlockedSides() const { return blockedSides_; }
    engine::Container* getEndpointContainer() const { return endpointContainer_.get(); }
    int getRelinkCountdown() const { return relinkCountdown_; }

protected:
    // Links every endpoint to the facing endpoint of a settled mutual
    // neighbour and asks for a relink on the next update.
    void linkEndpoints();
    // The same link pass while the cell can be previewed.
    void relinkIfPreviewable();
    // One link pass over the endpoints, in side order; an endpoint without
    // a settled neighbour keeps its link.
    void linkPass();
    // Walks the network from here, telling every segment on it.
    void notifyNetwork();
    // The level, fetched from the host cell on first need.
    INormalGameLevel* level();
    // A new endpoint image for the side, owned here, showing the path's own
    // look, in the endpoint container (replacing one there).
    PathEndpointImage* makeEndpoint(const Direction& side);
    // Bursts and empties an endpoint for an unlock; an indestructible cell
    // keeps the side, blocked when asked, with its own look again.
    void popEndpoint(const Direction& side, bool keepSide, bool block, SideSet& removed);

    bool relinkPending_ = false;
    bool notifyPending_ = false;
    INormalGameLevel* level_ = nullptr;  // not counted
    PathID pathID_;
    IPathHost* host_ = nullptr;          // not counted
    IGameCell* hostCell_ = nullptr;      // not counted
    EndpointMap endpoints_;
    SideSet blockedSides_;
    SideSet keptLinkedSides_;
    DeactivatedSignal deactivated_;
    bool active_ = false;
    int relinkCountdown_ = kRelinkUpdates;
    bool energized_ = false;
    int rank_;
    RefPtr<engine::Container> endpointContainer_;
    const uint64_t identityTag_;
};
