// The states a bonus level runs through: its intro layout, the fade-in, the
// ready-set-go count, play while the thingy sequence runs, the status (the
// verdict and the gold pops of a perfect round), the fade-out, Done, and the
// self-destruction that lets the level go once it has faded out.
#pragma once

#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "resources/CoinFlip.h"
#include "source/game/StateTemplates.h"
#include "source/game/bonuslevel/BonusLevel.h"

#include <list>
#include <string>
#include <vector>

// Shows the class's "levelintro" layout until "ok" (or a 0.1-second time-out
// without a layout), then the fade-in.
class BonusLevel::LevelIntroState : public LayoutState<BonusLevel::BonusLevelState> {
public:
    static constexpr float kCloseDelay = 0.1f;
    static constexpr float kFadeIn = 0.5f;

    const char* getName() const override { return "LevelIntro"; }
    void enter() override;
    void onDone() override;
};

class BonusLevel::LevelFadeInState : public BonusLevel::BonusLevelState {
public:
    const char* getName() const override { return "FadeIn"; }
    void enter() override;
    void update(float dt) override;
};

// "bready" at once, "bset" and "bgo" after one and two steps of
// "readysetgotime", play after the third.
class BonusLevel::BonusLevelReadySetGoState : public BonusLevel::BonusLevelState {
public:
    const char* getName() const override { return "ReadySetGo"; }
    void enter() override;
    void update(float dt) override;
    void exit() override;

    float timer = 0.0f;
    int phase = 0;
};

// The sequence is made and runs until it has fired everything and no thingy
// is left; the skip hurries it.
class BonusLevel::BonusLevelPlayingState : public BonusLevel::BonusLevelState {
public:
    static constexpr float kMusicSoon = 0.0001f;

    const char* getName() const override { return "Playing"; }
    void enter() override;
    void update(float dt) override;
    void exit() override;
    void onSkip() override;

private:
    void showThingiesLeft();
};

// The verdict: success funds the tier; a perfect round pops every collected
// thingy out of the pot again as a gold one, on alternating sides, one per
// "flipoutperiod"; then "statustime" passes and the fade-out begins.
class BonusLevel::BonusLevelStatusState : public BonusLevel::BonusLevelState {
public:
    // How far to the side and up a gold thingy flies from the pot.
    static constexpr float kPopSideDistance = 300.0f;
    static constexpr float kPopRise = -150.0f;
    static constexpr float kGoldScale = 0.4f;
    static constexpr float kGoldEndScale = 0.0001f;
    static constexpr float kGoldSpin = 20.0f;
    static constexpr float kPopSpeedBase = 250.0f;
    static constexpr float kPopSpeedRange = 50.0f;

    const char* getName() const override { return "Status"; }
    void enter() override;
    void update(float dt) override;
    void exit() override;
    bool isPlayOver() override { return true; }

    float timer = 0.0f;
    int popsLeft = 0;
    // Set: the next pop goes right. Clear at the start, so the first goes
    // left.
    bool sideFlag = false;
    std::list<RefPtr<CoinFlip>> flights;
    std::vector<RefPtr<engine::Component>> goldImages;

private:
    void pop();
};

class BonusLevel::LevelFadeOutState : public BonusLevel::BonusLevelState {
public:
    const char* getName() const override { return "FadeOut"; }
    void enter() override;
    void update(float dt) override;
    bool isPlayOver() override { return true; }

    float timer = 0.0f;
};

class BonusLevel::BonusLevelDoneState : public BonusLevel::BonusLevelState {
public:
    const char* getName() const override { return "Done"; }
    void enter() override;
    bool isFinished() override { return true; }
    bool isPlayOver() override { return true; }
};

class BonusLevel::SelfDestructState : public BonusLevel::BonusLevelState {
public:
    const char* getName() const override { return "SelfDestruct"; }
    void update(float dt) override;
    bool isFinished() override { return true; }
    bool isPlayOver() override { return true; }
};
