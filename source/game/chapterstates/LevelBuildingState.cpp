#include "source/game/chapterstates/LevelBuildingState.h"

#include "source/game/IVornhelmHud.h"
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
    done_ = !chapter->getBuilding();
}

void LevelBuildingState::update(float)
{
    if (done_)
        getOwner()->changeState(getOwner()->levelPostBuildingState.get());
}

} // namespace chapterstates
