// The chapter being played: time goes to the chapter and the player's play
// time, presses and wheel turns to the chapter; a finished chapter goes on
// to its outro, a failed one ends the game.
#pragma once

#include "source/game/VornhelmGameMgr.h"

namespace gamestates {

class GamePlayState : public VornhelmGameMgr::GameState {
public:
    void enter() override;
    void update(float seconds) override;
    void requestQuit() override;
    void mouseDown(int x, int y, int button) override;
    void mouseWheel(int x, int y, int delta) override;
    // Without a running level always; else when the level allows it.
    bool canPause() override;
    bool isPlaying() override { return true; }
    const char* name() const override { return "Play"; }
};

} // namespace gamestates
