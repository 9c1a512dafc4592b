/*
 * Times the pause after a rank. Entering starts the tier's post-delay pieces for the class's
 * post-rank delay, and once that delay has passed the building moves to the tier-done state.
 */
#include "source/game/building/PostRankDelayState.h"

#include <cstdio>

namespace buildingstates {

void PostRankDelayState::enter()
{
    VornhelmBuilding* building = getOwner();
    timer_ = 0.0f;
    if (const VornhelmBuildingTierClass* tier = building->getCurrentTier())
        building->startGroup(tier->postDelayComponents, building->getDataClass()->postRankDelay);
}

void PostRankDelayState::update(float seconds)
{
    VornhelmBuilding* building = getOwner();
    timer_ += seconds;
    if (timer_ > building->getDataClass()->postRankDelay)
        building->changeState(building->tierDoneState.get());
}

std::string PostRankDelayState::getDebugText()
{
    char text[32];
    // Shows two decimals, so 1.5 seconds reads "1.50".
    std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(timer_));
    return text;
}

} // namespace buildingstates
