/*
 * Plays the funded rank of the current tier for the rank's time, then moves to the post-rank
 * delay. The rank is looked up by the building's rank name and falls back to a fixed rank; if
 * neither exists the game stops with a fatal error.
 */
#include "source/game/building/DoingRankState.h"

#include "engine/FatalError.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"

namespace buildingstates {

namespace {
constexpr const char* kFallbackRank = "copper";
}

void DoingRankState::enter()
{
    VornhelmBuilding* building = getOwner();
    timer_ = 0.0f;
    rankTime_ = 0.0f;
    const VornhelmBuildingTierClass* tier = building->getCurrentTier();
    // A funding without a tier plays nothing and moves on.
    if (!tier)
        return;
    // Example: a rank name "gold" that the tier lacks falls back to "copper", and if that is
    // missing too the fatal error ends the run.
    auto rank = tier->ranks.find(building->rankName);
    if (rank == tier->ranks.end())
        rank = tier->ranks.find(kFallbackRank);
    if (rank == tier->ranks.end())
        engine::fatalError("CAN'T FIND TIER RANK %s (tried defaulting to copper)", building->rankName.c_str());
    const VornhelmBuildingTierRankClass& rankClass = *rank->second;
    rankTime_ = rankClass.rankTime;
    building->queueSound(rankClass.startSound);
    building->startGroup(tier->rankCommonComponents, rankTime_);
    building->startGroup(rankClass.components, rankTime_);
    if (!rankClass.midasEvent.empty()) {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        if (IVornhelmHud* hud = manager ? manager->getHud() : nullptr)
            hud->playMidasEvent(rankClass.midasEvent);
    }
}

void DoingRankState::update(float seconds)
{
    timer_ += seconds;
    // The test is strictly greater. With no tier, rankTime_ stays 0, so the first update with
    // positive seconds leaves.
    if (timer_ > rankTime_)
        getOwner()->changeState(getOwner()->postRankDelayState.get());
}

} // namespace buildingstates
