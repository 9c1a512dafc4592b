// The states a normal level runs through: Init until it starts, the intro
// while the board fades in, play (with click frenzies and their cool-down
// inside it), Done, and the self-destruction that fades the board out and
// lets the level go. Each answers the level's queries for its stretch.
#pragma once

#include "source/game/RequiredLayoutItems.h"
#include "source/game/StateTemplates.h"
#include "source/game/gamelevel/GameLevel.h"
#include "resources/CoinFlip.h"
#include "ui/TextItem.h"

#include <cstddef>
#include <list>
#include <string>
#include <vector>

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

// The time left on a timed level's clock turns into points: the count runs
// over a duration that grows with the time left while the clock winds down
// on the screen, then the screen closes a second later. An action on the
// screen makes it run five times faster.
class GameLevel::LevelTimeCountState : public LayoutState<GameLevel::LevelState> {
public:
    static constexpr const char* kLayout = "config/screens/postleveltimecounter.xml";
    static constexpr float kCloseDelay = 0.01f;
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kHurry = 5.0f;

    const char* getName() const override { return "TimeCount"; }
    void enter() override;
    void update(float dt) override;
    void onAction(const std::string& action) override;
    void onFadedIn() override;
    void onDone() override;
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }
    // The seconds the count of that much time left takes.
    static float durationFor(float timeLeft);

    float duration = 0.0f;
    float progress = -1.0f;
    float timeLeft = 0.0f;
    float pointRemainder = 0.0f;
    float speed = 1.0f;
    float endDelay = 1.0f;

private:
    // The timer's bonus threshold: a star grows from "stargrow".
    void onBonusReached();
    void addPoints(int points);
};

// The jackpot chest opens and the level's jackpot bonus fires, one event
// after the other, in six timed phases. A level that has no jackpot left
// passes through at once.
class GameLevel::LevelJackpotCountState : public LayoutState<GameLevel::LevelState> {
public:
    static constexpr const char* kLayout = "config/screens/postleveljackpotcounter.xml";
    static constexpr float kCloseDelay = 0.5f;
    static constexpr float kEmptyCloseDelay = 0.01f;
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kHurry = 5.0f;

    const char* getName() const override { return "JackpotCount"; }
    void enter() override;
    void update(float dt) override;
    void onAction(const std::string& action) override;
    void onFadedIn() override;
    void onDone() override;
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }

    int phase = 0;
    float timer = 0.0f;
    float speed = 1.0f;
    int jackpotsToFire = 0;

private:
    // The item the jackpot events go off at: "jackpotsplatattach", else the
    // text "jackpotstring"; null without either.
    engine::Component* splatItem() const;
};

// The coins of the scale fly into a count-up bar marked with the ranks of
// the chapter's building tier; the tier is funded at the rank the coins
// above the goal reach, and a bar filled to its end grows a star. The
// screen closes once everything has landed and the player has clicked it
// (the first click hurries the count).
class GameLevel::LevelCountMoneyState : public LayoutState<GameLevel::LevelState> {
public:
    static constexpr const char* kLayout = RequiredLayoutItems::kCoinMeterLayout;
    static constexpr float kCloseDelay = 0.5f;
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kHurry = 5.0f;
    // The spacing of markers whose zone the level does not place.
    static constexpr float kDefaultZoneStep = 0.33f;
    static constexpr float kBarMusicDelay = 0.001f;

    const char* getName() const override { return "CountMoney"; }
    void enter() override;
    void exit() override;
    void update(float dt) override;
    void onAction(const std::string& action) override;
    void onFadedIn() override;
    void onDone() override;
    bool isPlayOver() override { return true; }
    bool allowsCellActivity() override { return false; }

    // Where the bar stops for a count of coins above the goal: on the span
    // from the record reached (cost a, at xa) to the next one (b, xb).
    // Records of equal cost leave no span: the bar stops at xa.
    static float barTargetFor(float count, float a, float xa, float b, float xb);

    float barLength = 0.0f;
    float barMaximum = 0.0f;
    std::vector<ILevelHost::RankRecord> ranks;
    RefPtr<engine::Component> countBar;
    RefPtr<engine::Component> coinLand;
    RefPtr<TextItem> debugText;
    std::list<RefPtr<CoinFlip>> coinFlights;
    std::size_t currentRank = 0;
    bool barMoving = false;
    bool hurried = false;
    float barValue = 0.0f;
    float barTarget = 0.0f;
    float barSpeed = 0.0f;
    float coinRate = 0.0f;
    float coinRemainder = 0.0f;
    float speed = 1.0f;
    bool started = false;
    bool starGrown = false;

private:
    void setUpBar();
    // n coins leave the scale; the most valuable flies to "coinland" (or
    // lands at once when hurried).
    void popCoins(int count);
    void onCoinLanded(int value);
    void landCoin();
    void reachRank(const ILevelHost::RankRecord& record);
    void showBar();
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
