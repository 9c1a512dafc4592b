// A cell that carries one path segment: the path drawn on the cell, which
// links with the segments of the neighbouring cells into networks. It
// switches the segment on in Idle and Previewing and off from the start of a
// turn, a fall, a reward or a condemnation, turns the path ID when a turn
// completes, shows the energised, clashing and preview image states, holds
// the whole network under the mouse, counts the network in the settled test
// and answers the unlock sparkle. Every concrete cell kind derives from it.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/PathID.h"
#include "source/game/board/cell/CBaseCell.h"

#include <string>

namespace engine {
class Component;
}

class CPathedCell : public CBaseCell, public IPathHost {
public:
    // The rank of the walks over the cell's own network: every segment
    // whose cell is idle or previewing is entered.
    static constexpr int kNetworkWalkRank = 1000;

    explicit CPathedCell(CellClass* cellClass);
    ~CPathedCell() override;

    // Makes the segment of the path class (the cell class's
    // "explicitpathclass" wins unless empty) with the path ID (the class's
    // "explicitpathid" wins when valid; "0" when neither is). A cell without
    // a "path" image layer gets none.
    void createPath(const PathID& id, const std::string& pathClass);
    void createDefaultPath(const PathID& id) { createPath(id, "normal"); }
    // The segment is active exactly while the cell is in a pot with its
    // paths enabled.
    void updatePathActive();
    // Releases the level's held cells, then holds every cell of the active
    // segment's network.
    void holdNetwork();
    // The level drops the cell's paths and the paths switch off.
    void disablePaths();
    bool arePathsEnabled() const { return pathsEnabled_; }
    const std::string& getPendingEnergizeColour() const { return pendingEnergizeColour_; }

    // --- IPathHost ---------------------------------------------------------------------------
    ICellPathSegment* getActiveSegment() override;
    ICellPathSegment* getSegment() override { return segment_.get(); }
    void setEnergizeColour(const std::string& colour) override;
    IPathHost* getNeighbourPathHost(const Direction& side) override;
    Direction getPathRotation() override { return Direction::up; }
    void onNetworkChange(IPathHost*, const PathSegmentList&) override {}
    void onSparkleEntered(IUnlockProcessor* processor) override;
    void onSparkleCrossed(IUnlockProcessor* processor) override;
    void onSparkleExited(IUnlockProcessor* processor) override;
    void onSparklePassed(IUnlockProcessor*) override {}
    void sparkle() override { CBaseCell::sparkle(); }
    void refreshEndpointImages() override;
    engine::Component* getPathImageLayer() override;
    engine::Component* getSparkleImageLayer() override;
    IGameCell* asGameCell() override { return this; }
    IDynamicPathHost* asDynamicPathHost() override { return nullptr; }
    void markImageDirty() override { imageDirty_ = true; }

    // --- the cell's interfaces, path side ----------------------------------------------------
    IPathHost* asPathHost() override { return this; }
    void condemn() override;
    void pop() override;
    bool joinUnlockProcessor(IUnlockProcessor* processor) override;
    bool canSwitch() override;
    void startTimeBomb(float minimum, float maximum) override;
    void attachToPot() override;
    void detachFromPot() override;
    void update(float seconds) override;
    void updateImageState() override;
    void onMouseOver() override;
    void onMouseOut() override;
    bool isSettled(int depth) override;
    void collectNetworkCells(GameCellSet& cells) override;
    bool isIdleAndAlone() override;

    // --- the state hooks ---------------------------------------------------------------------
    void resetToNormal() override;
    void onEnterIdle() override;
    void onRotationStart() override { disablePaths(); }
    void rotatePath(const Direction& turn) override;
    void onRotationEnd() override { holdNetwork(); }
    void onFallStart() override { disablePaths(); }
    void onPreviewStart() override;
    void onPreviewEnd() override;
    void onSparkleWaitStart() override;
    void onSparkleWaitEnd() override;
    void onRewardStart() override;
    void onCondemned() override { setPathsEnabled(false); }
    void onFadeSwitchStart() override { setPathsEnabled(false); }

protected:
    void setPathsEnabled(bool enabled);
    // A walk from the active segment at rank 1000 with the visitor and stop
    // test; false without an active segment.
    bool walkNetwork(PathWalk::Function visitor, PathWalk::Function stopTest, void* user);

    RefPtr<engine::Component> pathLayer_;
    RefPtr<engine::Component> sparkleLayer_;
    RefPtr<ICellPathSegment> segment_;
    bool pathsEnabled_ = false;
    bool wasEnergized_ = false;
    std::string pendingEnergizeColour_;
};
