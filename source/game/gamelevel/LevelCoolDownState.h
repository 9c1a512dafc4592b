// The board comes to rest after play: the success flag is set, the bubble
// shows on success, one random cell thaws into its level-done form, and the
// layout closes once nothing moves; then the chooser picks what follows.
#pragma once

#include "source/game/gamelevel/GameLevel.h"
#include "source/game/StateTemplates.h"

class GameLevel::LevelCoolDownState : public LayoutState<GameLevel::LevelState> {
public:
    static constexpr const char* kSuccessLayout = "config/screens/levelcompletebubble.xml";
    static constexpr float kWait = 0.5f;
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kThawDelay = 0.15f;
    static constexpr float kThawSpeed = 2.0f;

    const char* getName() const override { return "CoolDown"; }
    void enter() override;
    void exit() override;
    void update(float dt) override;
    void onDone() override;
    bool isPlayOver() override { return true; }

    float waitTimer = 0.0f;
    bool thawDone = false;
    float busyFor = 0.0f;  // seconds something has moved without a pause

private:
    // Nothing moves: no pending cell, no busy coin scale.
    bool isStill() const;
    void thaw();
};
