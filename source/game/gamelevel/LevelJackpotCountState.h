// The jackpot chest opens and the level's jackpot bonus fires, one event
// after the other, in six timed phases. A level that has no jackpot left
// passes through at once.
#pragma once

#include "source/game/gamelevel/GameLevel.h"
#include "source/game/StateTemplates.h"

#include <string>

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
