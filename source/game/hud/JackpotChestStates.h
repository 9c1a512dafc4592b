// The six states of the jackpot chest: Idle (shut, tappable), Opening (the
// lid lifts), Open, Disabling (the lost chest's jump and fall), Disabled
// (gone for the level) and Resetting (fading back in for a level).
#pragma once

#include "source/game/hud/JackpotChest.h"

class JackpotChest::IdleState : public JackpotChestState {
public:
    bool isIdle() const override { return true; }
};

class JackpotChest::OpeningState : public JackpotChestState {
public:
    void enter() override;
    void update(float seconds) override;
};

class JackpotChest::OpenState : public JackpotChestState {
public:
    bool isOpen() const override { return true; }
};

class JackpotChest::DisablingState : public JackpotChestState {
public:
    // The jump's start: upwards, then gravity pulls it down.
    static constexpr float kJumpSpeed = -300.0f;
    static constexpr float kGravity = 1000.0f;

    void enter() override;
    void update(float seconds) override;
    bool isLost() const override { return true; }

    float verticalSpeed = 0.0f;
    float horizontalSpeed = 0.0f;
};

class JackpotChest::DisabledState : public JackpotChestState {
public:
    void enter() override;
    void update(float seconds) override;
    void exit() override;
    bool isLost() const override { return true; }
};

class JackpotChest::ResettingState : public JackpotChestState {
public:
    void enter() override;
    void update(float seconds) override;
};
