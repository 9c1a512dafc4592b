// A stand-in for the running game's HUD in board tests: it records every
// Midas event, coin, acid flight, star, frenzy click, freeze time and chest
// freeze it is asked for.
#pragma once

#include "source/game/IVornhelmHud.h"

#include <string>
#include <vector>

namespace testsupport {

class StandInHud : public IVornhelmHud {
public:
    struct Coin {
        std::string type;
        int value;
        engine::Vector2<float> start;
        float flightTime;
        std::string animation;
    };
    struct Flight {
        std::string name;
        engine::Vector2<float> start;
    };
    struct Star {
        float startScale;
        float distance;
        engine::Vector2<float> start;
    };
    struct Freeze {
        bool frozen;
        bool withEffect;
        bool force;
    };

    void playMidasEvent(const std::string& event) override { midasEvents.push_back(event); }
    void queueEvent(const std::string& event) override { queuedEvents.push_back(event); }
    void throwCoin(const std::string& type, int value, const engine::Vector2<float>& start, float flightTime,
                   const std::string& animation) override
    {
        coins.push_back({type, value, start, flightTime, animation});
    }
    void throwAcid(const std::string& flight, const engine::Vector2<float>& start) override
    {
        acid.push_back({flight, start});
    }
    void addStar(float startScale, float distance, const engine::Vector2<float>& start) override
    {
        starsAdded.push_back({startScale, distance, start});
    }
    // Each take is recorded; a filled star (of filledStars) flies off.
    void takeStar(const engine::Vector2<float>& start) override
    {
        starsTaken.push_back(start);
        if (filledStars > 0) {
            --filledStars;
            ++starsFlown;
        }
    }
    void fireFrenzyClickEvent(IGameCell* cell) override { frenzyClicks.push_back(cell); }
    void addFreezeTime(float seconds) override { freezeTimes.push_back(seconds); }
    // The jackpot chest's freeze count follows the chest: freezing a thawed
    // chest sets it to 2, a frozen one gains 1.
    void setFrozen(bool frozen, bool withEffect, bool force) override
    {
        freezes.push_back({frozen, withEffect, force});
        if (frozen)
            chestFreezeCount = chestFreezeCount > 0 ? chestFreezeCount + 1 : 2;
    }

    std::vector<std::string> midasEvents;
    std::vector<std::string> queuedEvents;
    std::vector<Coin> coins;
    std::vector<Flight> acid;
    std::vector<Star> starsAdded;
    std::vector<engine::Vector2<float>> starsTaken;
    std::vector<IGameCell*> frenzyClicks;
    std::vector<float> freezeTimes;
    std::vector<Freeze> freezes;
    int chestFreezeCount = 0;
    // The click-frenzy meter's filled stars, and how many a take sent off.
    int filledStars = 0;
    int starsFlown = 0;
};

} // namespace testsupport
