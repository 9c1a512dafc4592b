// A path host for tests of path segments: a stub cell that carries a real
// segment (counted) instead of its stub one, with settable neighbouring hosts
// by board direction, a path rotation, and the cell answers a segment asks
// for (can preview, unsettled, unlock processor, indestructible). It records
// the clash reports, energise colours, network notices, image-dirty marks
// and previews it is given.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/board/ICellPathSegment.h"
#include "tests/support/game/StubCell.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class StubPathHost : public StubCell {
public:
    // A host named for test messages (its debug name).
    explicit StubPathHost(const std::string& name = "host");
    ~StubPathHost() override;

    // Takes the segment (counted) and makes itself its host.
    void carry(ICellPathSegment* segment);
    // The neighbouring host on a board side; null for none.
    void setNeighbour(const Direction& side, StubPathHost* host) { neighbours[side.side()] = host; }
    // Both hosts become each other's neighbours across the side.
    static void join(StubPathHost* a, const Direction& side, StubPathHost* b);

    // --- IPathHost ----------------------------------------------------------------------
    ICellPathSegment* getActiveSegment() override;
    ICellPathSegment* getSegment() override { return carried.get(); }
    IPathHost* getNeighbourPathHost(const Direction& side) override;
    Direction getPathRotation() override { return rotation; }
    void onNetworkChange(IPathHost* origin, const PathSegmentList& pathStack) override;
    void sparkle() override { ++sparkles; }
    void refreshEndpointImages() override;
    void markImageDirty() override { ++imageDirtyMarks; }

    // --- IGameCell ----------------------------------------------------------------------
    bool canPreview() override { return previewable; }
    bool isUnsettled() override { return unsettled; }
    IUnlockProcessor* getUnlockProcessor() override { return unlockProcessor; }
    void startPreview(IUnlockProcessor* processor) override { previews.push_back(processor); }
    void endPreview() override { ++previewEnds; }
    void setClashing(bool clashing, bool low) override { clashReports.push_back({clashing, low}); }
    std::string getDebugName() override { return kind.name; }

    RefPtr<ICellPathSegment> carried;
    std::map<int, StubPathHost*> neighbours;  // board side -> host (not counted)
    Direction rotation = Direction::up;
    bool previewable = true;
    bool unsettled = false;
    IUnlockProcessor* unlockProcessor = nullptr;  // not counted
    std::vector<std::pair<bool, bool>> clashReports;  // (clashing, low)
    std::vector<IUnlockProcessor*> previews;
    int previewEnds = 0;
    int networkNotices = 0;
    int sparkles = 0;
    int imageDirtyMarks = 0;
};

} // namespace testsupport
