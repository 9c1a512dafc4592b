// The coins of the scale fly into a count-up bar marked with the ranks of
// the chapter's building tier; the tier is funded at the rank the coins
// above the goal reach, and a bar filled to its end grows a star. The
// screen closes once everything has landed and the player has clicked it
// (the first click hurries the count).
#pragma once

#include "source/game/gamelevel/GameLevel.h"
#include "source/game/StateTemplates.h"
#include "source/game/RequiredLayoutItems.h"
#include "resources/CoinFlip.h"
#include "ui/TextItem.h"

#include <cstddef>
#include <list>
#include <string>
#include <vector>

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
