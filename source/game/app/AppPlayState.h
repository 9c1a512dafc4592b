// The application's state while a game runs: each update drives the game
// mode (its map, then its current state).
#pragma once

#include "source/game/app/VornhelmApp.h"

class VornhelmApp::AppPlayState : public VornhelmApp::AppState {
public:
    void update(float seconds) override;
    bool isInGame() override { return true; }
    const char* name() const override { return "Play"; }
};
