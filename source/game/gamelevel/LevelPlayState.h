// The level while it is played: cells spawn and settle on their timers, the
// board's pots take the mouse, and play ends when the level says so.
#pragma once

#include "source/game/gamelevel/GameLevel.h"

class GameLevel::LevelPlayState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "Play"; }
    void enter() override;
    void exit() override;
    void suspend() override;
    void resume() override;
    void update(float dt) override;
    bool isPlaying() override { return true; }
    void endPlay() override;
    void onMouseDown(const engine::Vector2<int>& point, int button) override;
    void onMouseMove(const engine::Vector2<int>& point) override;
    void onMouseWheel(const engine::Vector2<int>& point, int delta) override;

    float spawnTimer = 0.0f;
    float settleTimer = 0.0f;
    float shortOfEndpoints = 0.0f;  // seconds the board has had fewer than the desired endpoints
    float withoutNetwork = 0.0f;    // seconds of settled play with the endpoints and no network
    float busyFor = 0.0f;           // seconds the board has been busy without a pause
};
