// The loader of "buildingscript" elements (no "baseclass"): the layout
// (required) and timings, then the building's pieces: at the top level, in
// time percentages ("timepct"), and in tiers, by phase and by rank. Each
// "component" goes to the current list: the building's own pieces, a time
// percentage's, a phase's or a rank's, and none (the piece is dropped)
// inside a phase or rank of a nameless tier, which is kept nowhere.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmBuildingClass.h"

#include <string>

class VornhelmBuildingClassLoader : public DataClassLoader<VornhelmBuildingClassLoader, VornhelmBuildingClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;
    bool finishItem() override;

    bool onComponent(const engine::Params& attributes);
    bool onTimePct(const engine::Params& attributes);
    bool onTimePctClose();
    bool onBonusTier(const engine::Params& attributes);
    bool onTier(const engine::Params& attributes);
    bool onTierClose();
    // A phase of the current tier: its list becomes the current one (none in
    // a nameless tier).
    template <VornhelmBuildingTierClass::Components VornhelmBuildingTierClass::*Phase>
    bool onPhase(const engine::Params&)
    {
        currentList = currentTier ? &(currentTier.get()->*Phase) : nullptr;
        return true;
    }
    bool onPhaseClose();
    bool onRank(const engine::Params& attributes);
    bool onRankClose();

private:
    using Components = VornhelmBuildingClass::Components;

    std::string currentTierName;
    std::string currentRankName;
    // The tier being read; null for a nameless one.
    RefPtr<VornhelmBuildingTierClass> currentTier;
    // The rank being read; null outside ranks and in a nameless tier.
    RefPtr<VornhelmBuildingTierRankClass> currentRank;
    // Where the next "component" goes; null: nowhere.
    Components* currentList = nullptr;
};
