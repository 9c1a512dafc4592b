// The running game's HUD as the board, the cells and the rewards reach it:
// the commenting character's events, the coin scale, the click-frenzy meter,
// the level timer and the jackpot chest. Each call does nothing when the HUD
// lacks that part (the timer and the chest may be absent).
#pragma once

#include "engine/Vector2.h"

#include <string>

class IGameCell;

class IVornhelmHud {
public:
    // Queues a Midas event on the commenting character, through the HUD's own
    // rule (dropped while unlock processors are busy).
    virtual void playMidasEvent(const std::string& event) = 0;
    // Queues an event on the commenting character directly.
    virtual void queueEvent(const std::string& event) = 0;
    // One coin onto the coin scale from a screen position.
    virtual void throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start,
                           float flightTime, const std::string& animation) = 0;
    // An acid flight onto the coin scale from a screen position.
    virtual void throwAcid(const std::string& flight, const engine::Vector2<float>& start) = 0;
    // One star into the click-frenzy meter (distance 0: the meter measures it).
    virtual void addStar(float startScale, float distance, const engine::Vector2<float>& start) = 0;
    // The meter's last filled star is taken away towards the position.
    virtual void takeStar(const engine::Vector2<float>& start) = 0;
    virtual void fireFrenzyClickEvent(IGameCell* cell) = 0;
    virtual void addFreezeTime(float seconds) = 0;
    virtual void setFrozen(bool frozen, bool withEffect, bool force) = 0;

protected:
    ~IVornhelmHud() = default;
};
