// The energy cell: the source and the goal of a network. It hosts an
// energiser segment that floods the paths it connects to, runs the level's
// four energy passes on it, and searches its network for another energy cell
// of its unlock colour, emitting every simple path that reaches one.
#pragma once

#include "engine/sigslot.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/cell/CPathedCell.h"

#include <string>

class CEnergizingPath;

class CEnergyCell : public CPathedCell, public IEnergyCell {
public:
    explicit CEnergyCell(CellClass* cellClass);
    ~CEnergyCell() override;

    // --- IEnergyCell --------------------------------------------------------------------------
    const std::string& getPreviewPathImageClass() override;
    std::string getSparklePathImageClass() override;
    std::string getUnlockProcessorName() override;
    std::string getUnlockColour() override { return unlockColour_; }
    NetworkSignal& getNetworkSignal() override { return networkCompleted; }
    void requestSearch() override { searchRequested_ = true; }
    void searchNetworks() override;
    void collectEnergized(PathSegmentSet& segments) override;
    void rewalkEnergy() override;
    void finishEnergy(PathSegmentSet& segments) override;
    void undoEnergy() override;

    // --- the cell -------------------------------------------------------------------------------
    IEnergyCell* asEnergyCell() override { return this; }
    bool isEnergySourceOf(const std::string& colour) override { return colour == unlockColour_; }
    bool canSwitch() override { return false; }
    void update(float seconds) override;
    void onNetworkChange(IPathHost*, const PathSegmentList&) override { requestSearch(); }

    bool isSearchRequested() const { return searchRequested_; }

    NetworkSignal networkCompleted;

private:
    // The segment as an energiser, or null.
    CEnergizingPath* energiser();
    // One step of the search over simple paths from the cell's own segment.
    void visit(ICellPathSegment* segment, PathSegmentList& path);
    bool completesNetwork(ICellPathSegment* segment, ICellPathSegment* start);

    bool searchRequested_ = false;
    std::string unlockColour_;
};
