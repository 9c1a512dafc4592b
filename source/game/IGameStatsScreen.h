// A statistics screen as the game manager's chapter outro reaches it: a
// journal page ("__statscreen/<item>") that counts a set of statistics up,
// for the whole game or for one chapter under its title. The campaign's
// statistics screen implements it.
#pragma once

#include "engine/Interface.h"

#include <string>

namespace engine {
class Component;
}
class GameStats;

class IGameStatsScreen : public virtual engine::Interface {
public:
    // The statistics counted (not counted by the screen's caller).
    virtual void setStats(GameStats* stats) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Still counting.
    virtual bool isRunning() = 0;
    // Every row counted and the final event fired.
    virtual bool isFinished() = 0;
    // The counting speed (1 normal; the outro speeds a running screen to 10).
    virtual void setCountingSpeed(float speed) = 0;
    // The page added to the journal.
    virtual engine::Component* getPage() = 0;

protected:
    ~IGameStatsScreen() = default;
};
