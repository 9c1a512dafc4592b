/*
 * Throws each raised statue's coins as events at random points inside the statue's rectangle.
 * Entering makes one thrower per statue, with its own copy of the coin count and a random start
 * phase. Each update advances the phases, throws the coins that are due and drops empty throwers.
 * When none remain the building goes idle, and leaving emits statuesDone to whoever connected
 * through throwStatueCoins.
 */
#include "source/game/building/ThrowingBonusCoinsState.h"

#include "engine/Random.h"
#include "source/game/IVornhelmGameMgr.h"

#include <algorithm>

namespace buildingstates {

namespace {

constexpr const char* kCoinEvent = "bonusstatuecoin";

float interval(const VornhelmBuilding::CoinStatue& statue)
{
    return 1.0f / statue.coinsPerSecond;
}

float fraction()
{
    return static_cast<float>(engine::rand()) / 32767.0f;
}

} // namespace

void ThrowingBonusCoinsState::enter()
{
    throwers_.clear();
    for (const auto& [name, statue] : getOwner()->statues) {
        Thrower thrower;
        thrower.statue = statue;
        thrower.coinsLeft = statue->coinsLeft;
        // A statue without a positive pace throws all its coins at once.
        thrower.phase = statue->coinsPerSecond > 0.0f ? fraction() * interval(*statue) : 0.0f;
        throwers_.push_back(thrower);
    }
}

void ThrowingBonusCoinsState::exit()
{
    throwers_.clear();
    getOwner()->statuesDone.emit();
}

void ThrowingBonusCoinsState::update(float seconds)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    for (Thrower& thrower : throwers_) {
        if (thrower.coinsLeft <= 0)
            continue;
        const VornhelmBuilding::CoinStatue& statue = *thrower.statue;
        const bool paced = statue.coinsPerSecond > 0.0f;
        const float step = paced ? interval(statue) : 0.0f;
        thrower.phase += seconds;
        // Example: 4 coins per second gives a step of 0.25. A phase of 0.1 plus a 0.5-second frame
        // makes 0.6, which throws at 0.6 and at 0.35 and leaves 0.1. An unpaced statue has step 0
        // and empties in one frame.
        while (thrower.coinsLeft > 0 && (!paced || thrower.phase > step)) {
            const float x = statue.left + fraction() * (statue.right - statue.left);
            const float y = statue.top + fraction() * (statue.bottom - statue.top);
            if (manager)
                manager->fireEvents(kCoinEvent, {x, y}, 0, std::string());
            --thrower.coinsLeft;
            thrower.phase -= step;
        }
    }
    throwers_.erase(std::remove_if(throwers_.begin(), throwers_.end(),
                                   [](const Thrower& thrower) { return thrower.coinsLeft <= 0; }),
                    throwers_.end());
    // With no statues at all this happens on the first update.
    if (throwers_.empty())
        getOwner()->changeState(getOwner()->idleState.get());
}

} // namespace buildingstates
