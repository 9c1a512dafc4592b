// A path segment for board tests: a path ID, a host, settable links to the
// segments of neighbouring cells (mutual or one-way), an energise rank, an
// optional scene object that places it, and a record of the energy passes
// and image classes it was asked for.
#pragma once

#include "engine/Object.h"
#include "source/game/board/ICellPathSegment.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class StubSegment : public engine::Object, public ICellPathSegment {
public:
    explicit StubSegment(const std::string& name = "segment");

    // Links this segment and the other on a side of this one (the other
    // gets the opposite side); one-way links are not mutual.
    void link(const Direction& side, StubSegment* other, bool mutual = true);

    // --- ICellPathSegment ---------------------------------------------------------------
    void setActive(bool a) override { active = a; }
    bool isActive() override { return active; }
    IPathHost* getHost() override { return host; }
    PathClass* getPathClass() override { return nullptr; }
    const PathID& getPathID() override { return pathID; }
    void setPathID(const PathID& id) override { pathID = id; }
    void setHost(IPathHost* h) override { host = h; }
    ISceneObject* asSceneObject() override { return sceneObject; }
    ICellPathSegment* getConnectedNeighbour(const Direction& side, bool mutual) override;
    void updateEnergized() override {}
    void pushImageClass(const std::string& imageClass, ICellPathSegment*, ICellPathSegment*) override;
    void raiseEnergizeRank(int r) override { rank = r; }
    void popImageClass(const std::string& imageClass, ICellPathSegment*) override;
    bool isEnergized() override { return energized; }
    bool walk(PathWalk&) override { return false; }
    void update(float) override {}
    DeactivatedSignal& deactivatedSignal() override { return deactivated; }
    void notifyNetworkChange(ICellPathSegment*, const PathSegmentList&) override {}
    void detachHost() override { host = nullptr; }
    PathEndpointImage* getEndpointImage(const Direction&) override { return nullptr; }
    void setSideUnblocked(const Direction&, bool) override {}
    void setAllSidesUnblocked(bool) override {}
    void clearKeptLinkedSides() override {}
    bool canPreview() override { return true; }
    bool acceptsRank(int) override { return true; }
    bool clashesWithRank(int) override { return false; }
    void rebuild() override {}
    int getEnergizeRank() override { return rank; }
    void sparkle() override {}
    void requestPopUnusedEndpoints() override {}
    void popUnusedEndpoints() override {}
    void popAllEndpoints() override {}
    void startPreview(IUnlockProcessor*) override { ++previews; }
    void endPreview() override { ++previewEnds; }
    void redrawEndpointImages() override {}
    void unlinkEndpoints() override {}
    bool passesEnergy() override { return true; }
    bool marksVisited() override { return true; }
    std::string getDebugName() override { return name; }
    bool isCombo() override { return false; }
    uint64_t getIdentityTag() const override { return identityTag; }

    std::string name;
    const uint64_t identityTag;
    bool active = true;
    bool energized = false;
    int rank = 0;
    PathID pathID;
    IPathHost* host = nullptr;
    ISceneObject* sceneObject = nullptr;  // where the segment sits; not counted
    std::map<int, std::pair<ICellPathSegment*, bool>> links;  // side -> (segment, mutual)
    std::vector<std::string> imageClasses;                     // "+name", "-name"
    DeactivatedSignal deactivated;
    int previews = 0;     // startPreview calls
    int previewEnds = 0;  // endPreview calls
};

} // namespace testsupport
