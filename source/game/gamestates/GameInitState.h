// The game manager's first state: it waits for the game mode's begin, then
// loads the saved chapter (or the first one) and goes on to its intro.
#pragma once

#include "source/game/VornhelmGameMgr.h"

namespace gamestates {

class GameInitState : public VornhelmGameMgr::GameState {
public:
    void begin() override;
    bool canPause() override { return false; }
    const char* name() const override { return "GameInit"; }
};

} // namespace gamestates
