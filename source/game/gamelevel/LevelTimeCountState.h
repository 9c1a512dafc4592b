// The time left on a timed level's clock turns into points: the count runs
// over a duration that grows with the time left while the clock winds down
// on the screen, then the screen closes a second later. An action on the
// screen makes it run five times faster.
#pragma once

#include "source/game/gamelevel/GameLevel.h"
#include "source/game/StateTemplates.h"

#include <string>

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
