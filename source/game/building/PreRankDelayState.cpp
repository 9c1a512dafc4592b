/*
 * Times the pause before a rank plays. Entering starts the tier's full-tier pieces for the whole
 * funding and the first update starts its pre-delay pieces. After the class's pre-rank delay the
 * building moves on to play the rank.
 */
#include "source/game/building/PreRankDelayState.h"

#include <cstdio>

namespace buildingstates {

void PreRankDelayState::enter()
{
    VornhelmBuilding* building = getOwner();
    const VornhelmBuildingClass& buildingClass = *building->getDataClass();
    if (const VornhelmBuildingTierClass* tier = building->getCurrentTier()) {
        const auto rank = tier->ranks.find(building->rankName);
        // The full-tier span covers the rank and both delays: rank time 3, post 1 and pre 0.5 give
        // 4.5 seconds. A rank missing from the tier counts as 0 here.
        const float rankTime = rank != tier->ranks.end() ? rank->second->rankTime : 0.0f;
        building->startGroup(tier->fullTierComponents,
                             rankTime + buildingClass.postRankDelay + buildingClass.preRankDelay);
    }
    timer_ = 0.0f;
}

void PreRankDelayState::update(float seconds)
{
    VornhelmBuilding* building = getOwner();
    const float delay = building->getDataClass()->preRankDelay;
    // timer_ is still 0 only before any time has passed in this state, so the pre-delay group
    // starts on the first frame.
    if (timer_ == 0.0f)
        if (const VornhelmBuildingTierClass* tier = building->getCurrentTier())
            building->startGroup(tier->preDelayComponents, delay);
    timer_ += seconds;
    if (timer_ > delay)
        building->changeState(building->doingRankState.get());
}

std::string PreRankDelayState::getDebugText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(timer_));
    return text;
}

} // namespace buildingstates
