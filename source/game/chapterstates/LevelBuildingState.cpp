#include "source/game/chapterstates/LevelBuildingState.h"

#include "source/game/IVornhelmHud.h"
#include "source/game/building/VornhelmBuilding.h"
#include "source/game/chapterstates/ChapterStateSupport.h"

namespace chapterstates {

void LevelBuildingState::enter()
{
    VornhelmChapter* chapter = getOwner();
    if (IVornhelmHud* hud = gameHud())
        hud->setMidasStateActive("bonuslevelsucceeded", false);
    // The building took the tier and rank while the level funded it.
    chapter->buildingTierName.clear();
    chapter->buildingRankName.clear();
    // Only a building has a tier to play.
    VornhelmBuilding* building = chapter->getBuilding();
    done_ = !building;
    if (!building)
        return;
    // A building no level has reset has no tier under way to wait for.
    VornhelmBuilding::BuildingState* state = building->getCurrentState();
    done_ = !state;
    if (!state)
        return;
    building->tierDone.disconnect(this);
    building->tierDone.connect(this, &LevelBuildingState::onTierDone);
    state->begin();
}

void LevelBuildingState::exit()
{
    if (VornhelmBuilding* building = getOwner()->getBuilding())
        building->tierDone.disconnect(this);
}

void LevelBuildingState::onTierDone()
{
    done_ = true;
}

void LevelBuildingState::skip()
{
    if (VornhelmBuilding* building = getOwner()->getBuilding())
        if (VornhelmBuilding::BuildingState* state = building->getCurrentState())
            state->skip();
}

void LevelBuildingState::update(float)
{
    if (done_)
        getOwner()->changeState(getOwner()->levelPostBuildingState.get());
}

} // namespace chapterstates
