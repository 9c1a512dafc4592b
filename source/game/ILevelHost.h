// The chapter as a running level sees it: the level funds the chapter's
// building tier by tier, asks for the tier's ranks, darkens and advances the
// building, records its building component, and keeps named values for the
// chapter while it lives. Without a building (an empty "buildingscript") the
// building operations do nothing and getTierRanks gives no records.
#pragma once

#include "engine/Interface.h"
#include "engine/sigslot.h"

#include <string>
#include <vector>

class ILevelHost : public virtual engine::Interface {
public:
    // One rank of a building tier as the level's end-of-level counting uses
    // it.
    struct RankRecord {
        std::string rankName;
        // The building puts 10; the level replaces it from its cost table.
        int cost = 10;
        // The rank's "meterzone", also its marker's name on the screen.
        std::string zoneName;
        // Left for the level to fill.
        int zoneX = 0;
        // The rank's "scoreevent".
        std::string eventList;
        int worldPoints = 0;
        // The tier's id.
        std::string worldPointName;
    };

    virtual void setBuildingTier(const std::string& tier) = 0;
    // Empties the list, then fills it with the ranks of the tier set last.
    virtual void getTierRanks(std::vector<RankRecord>& out) = 0;
    // Fatal "NOBODY SET THE BUILDING TIER!" when no tier was set.
    virtual void fundBuildingTier(const std::string& rank) = 0;
    virtual void setLevelValue(const std::string& name, int value) = 0;
    // False when the name holds no value; else writes it and answers true.
    virtual bool getLevelValue(const std::string& name, int& out) = 0;
    virtual void setBuildingDarkness(float value, bool keepFloor, bool keepCap) = 0;
    // Fired as the host goes away, so that a level still fading out after
    // it left (or after the game ended) forgets it; null when the host never
    // goes before its levels.
    virtual sigslot::signal0* getHostGoneSignal() { return nullptr; }
    virtual void setBuildProgress(float fraction) = 0;
    virtual void advanceFinalBuild(float seconds) = 0;
    virtual void resetBuilding() = 0;
    // Records a picture of the tier at the rank (of the whole building when
    // either name is empty) with its wreath in the building registries.
    virtual void registerBuildingComponent(const std::string& tier, const std::string& rank, int points) = 0;

protected:
    ~ILevelHost() = default;
};
