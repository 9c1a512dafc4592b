// The level fades its board out and lets go of itself once the fade is done.
#pragma once

#include "source/game/gamelevel/GameLevel.h"

class GameLevel::SelfDestructState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "SelfDestruct"; }
    void enter() override;
    void update(float dt) override;
    bool isFinished() override { return true; }
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }
};
