// The level's first state: it waits there until the chapter starts it.
#pragma once

#include "source/game/gamelevel/GameLevel.h"

class GameLevel::LevelInitState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "Init"; }
};
