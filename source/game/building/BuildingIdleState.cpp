/*
 * Keeps the building at rest until the current level's board has fully faded in, then builds it up
 * once per stay in this state. begin starts a funding through the pre-rank delay. Leaving shows
 * the main group at full alpha and hides the composite attach point.
 */
#include "source/game/building/BuildingIdleState.h"

#include "engine/Component.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IGameLevel.h"

namespace buildingstates {

void BuildingIdleState::enter()
{
    getOwner()->idle = true;
    built_ = false;
}

void BuildingIdleState::exit()
{
    VornhelmBuilding* building = getOwner();
    building->idle = false;
    if (engine::Component* main = building->mainOffset.get()) {
        VornhelmBuilding::showItem(main);
        main->setAlpha(1.0f);
    }
    VornhelmBuilding::hideItem(building->compositeAttach.get());
}

void BuildingIdleState::update(float)
{
    if (built_)
        return;
    IVornhelmChapter* chapter = getOwner()->owningChapter();
    IGameLevel* level = chapter ? chapter->getCurrentLevel() : nullptr;
    // Only an exact fade of 1 counts, so a fade still under way waits another frame.
    if (!level || level->getBoardFade() != 1.0f)
        return;
    built_ = true;
    getOwner()->buildUp();
}

void BuildingIdleState::begin()
{
    getOwner()->changeState(getOwner()->preRankDelayState.get());
}

} // namespace buildingstates
