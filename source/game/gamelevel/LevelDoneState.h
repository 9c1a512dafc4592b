// The level is over and waits to be let go.
#pragma once

#include "source/game/gamelevel/GameLevel.h"

class GameLevel::LevelDoneState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "Done"; }
    bool isFinished() override { return true; }
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }
};
