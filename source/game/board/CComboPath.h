// The combo path kind: energy enters it side by side (it is never marked
// visited, so a walk enters it once per energised neighbour), and it passes
// energy on only when every endpoint has been reached with one and the same
// rank. Its cell shows which sides are lit in which metal through image
// conditions, and announces a change of lit sides with a sound.
#pragma once

#include "engine/sigslot.h"
#include "source/game/board/CBasePath.h"

#include <map>
#include <set>
#include <string>

class CComboPath : public CBasePath, public sigslot::HasSlots {
public:
    // How long lit sides gather before they are announced.
    static constexpr float kAnnounceInterval = 0.1f;

    explicit CComboPath(PathClass* pathClass);
    ~CComboPath() override;

    // --- ICellPathSegment --------------------------------------------------------------------
    void pushImageClass(const std::string& imageClass, ICellPathSegment* from,
                        ICellPathSegment* energiser) override;
    void popImageClass(const std::string& imageClass, ICellPathSegment* energiser) override;
    void update(float seconds) override;
    bool acceptsRank(int rank) override;
    bool clashesWithRank(int rank) override;
    bool passesEnergy() override;
    bool marksVisited() override { return false; }
    bool isCombo() override { return true; }

    // In the cell's own frame.
    const std::set<Direction>& getEnergizedSides() const { return energizedSides_; }
    const std::map<Direction, int>& getIncomingRanks() const { return incomingRanks_; }
    bool areRanksEqual() const { return ranksEqual_; }
    int getHighestRank() const { return highestRank_; }

private:
    // The board side minus the host cell's orientation.
    Direction cellFrame(const Direction& side);
    // The host cell's "comboendpoint<k>[_metal]" conditions for every endpoint.
    void updateEndpointConditions();
    void recomputeRanks();
    void announce();

    std::set<Direction> energizedSides_;
    std::set<Direction> announcedSides_;
    bool announcePending_ = false;
    float announceTimer_ = 0.0f;
    std::map<Direction, int> incomingRanks_;
    bool ranksEqual_ = true;
    int highestRank_ = 0;
};
