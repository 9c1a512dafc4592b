// A click frenzy inside play: every path cell clicked is rewarded, the
// pots keep the mouse.
#pragma once

#include "source/game/gamelevel/GameLevel.h"

class GameLevel::LevelClickFrenzyState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "ClickFrenzy"; }
    void enter() override;
    void exit() override;
    void update(float dt) override;
    bool isPlaying() override { return true; }
    bool isClickFrenzy() override { return true; }
    void onMouseDown(const engine::Vector2<int>& point, int button) override;
    void onMouseMove(const engine::Vector2<int>& point) override;
    void onMouseWheel(const engine::Vector2<int>& point, int delta) override;
};
