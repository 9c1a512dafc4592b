// The stretch after a click frenzy: its effects wind down in two phases
// before play goes on.
#pragma once

#include "source/game/gamelevel/GameLevel.h"

class GameLevel::LevelClickFrenzyCooldownState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "ClickFrenzyCooldown"; }
    void enter() override;
    void exit() override;
    void update(float dt) override;
    bool isPlaying() override { return true; }

    float timer = 0.0f;
    bool firstPhase = true;
};
