/*
 * Finishes a funded tier. Entering plays the class's completion sounds and starts the tier's
 * finish pieces, the first update emits tierDone, and finishTier drops the current tier and
 * returns to idle.
 */
#include "source/game/building/BuildingTierDoneState.h"

#include "source/game/IVornhelmApp.h"

namespace buildingstates {

void BuildingTierDoneState::enter()
{
    VornhelmBuilding* building = getOwner();
    fired_ = false;
    playSounds(building->getDataClass()->buildingCompleteSounds);
    if (const VornhelmBuildingTierClass* tier = building->getCurrentTier())
        building->startGroup(tier->finishComponents, VornhelmBuilding::kFinishTime);
}

void BuildingTierDoneState::update(float)
{
    if (fired_)
        return;
    // The flag stops later frames in this state from emitting again; enter resets it.
    fired_ = true;
    getOwner()->tierDone.emit();
}

void BuildingTierDoneState::finishTier()
{
    VornhelmBuilding* building = getOwner();
    building->currentTierName.clear();
    building->currentTier = nullptr;
    building->changeState(building->idleState.get());
}

} // namespace buildingstates
