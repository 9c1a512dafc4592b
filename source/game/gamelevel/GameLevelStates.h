// The states a normal level runs through: Init until it starts, the intro
// while the board fades in, play (with click frenzies and their cool-down
// inside it), Done, and the self-destruction that fades the board out and
// lets the level go. Each answers the level's queries for its stretch.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/gamelevel/GameLevel.h"

class GameLevel::LevelInitState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "Init"; }
};

// Shows no layout: its time-out of "fadetime" + "warmuptime" runs while the
// board fades in, then the play tip (when any) and Play.
class GameLevel::LevelIntroState : public LayoutState<GameLevel::LevelState> {
public:
    const char* getName() const override { return "Intro"; }
    void enter() override;
    void onDone() override;
};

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
};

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

// The board comes to rest after play: the success flag is set, the bubble
// shows on success, one random cell thaws into its level-done form, and the
// layout closes once nothing moves; then the chooser picks what follows.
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

private:
    // Nothing moves: no pending cell, no busy coin scale.
    bool isStill() const;
    void thaw();
};

// The post-level counting states: each closes at once and hands over to the
// chooser.
class GameLevel::LevelTimeCountState : public LayoutState<GameLevel::LevelState> {
public:
    const char* getName() const override { return "TimeCount"; }
    void enter() override;
    void onDone() override;
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }
};

class GameLevel::LevelJackpotCountState : public LayoutState<GameLevel::LevelState> {
public:
    const char* getName() const override { return "JackpotCount"; }
    void enter() override;
    void onDone() override;
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }
};

class GameLevel::LevelCountMoneyState : public LayoutState<GameLevel::LevelState> {
public:
    const char* getName() const override { return "CountMoney"; }
    void enter() override;
    void onDone() override;
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }
};

class GameLevel::LevelDoneState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "Done"; }
    bool isFinished() override { return true; }
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }
};

class GameLevel::SelfDestructState : public GameLevel::LevelState {
public:
    const char* getName() const override { return "SelfDestruct"; }
    void enter() override;
    void update(float dt) override;
    bool isFinished() override { return true; }
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }
};
