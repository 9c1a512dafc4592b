// A stand-in for the running game's HUD: it records every Midas event,
// coin, acid flight, star, frenzy click, freeze time and chest freeze it is
// asked for, and the game manager's calls (init, updates, continues shown,
// multiplier, the meter's and the timer's flags); the coin goal, the
// expected coins and the meter's filled stars are set by the test. For the
// game manager it is made through the "hudclass" slot (fillSlot; the last
// made is made()); its component is a plain container.
#pragma once

#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/AbstractClassInstance.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/game/IVornhelmHud.h"
#include "tests/support/game/MadeBySlot.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class StandInHud : public engine::Object,
                   public AbstractClassInstance,
                   public IVornhelmHud,
                   public MadeBySlot<StandInHud, VornhelmHUDClass> {
public:
    StandInHud() = default;
    StandInHud(engine::PersistKey*, VornhelmHUDClass* hudClass) : hudClass(hudClass) {}
    ~StandInHud() override { forgetMade(this); }
    StandInHud(const StandInHud&) = delete;
    StandInHud& operator=(const StandInHud&) = delete;

    struct Coin {
        std::string type;
        int value;
        engine::Vector2<float> start;
        float flightTime;
        std::string animation;
    };
    struct Flight {
        std::string name;
        engine::Vector2<float> start;
    };
    struct Star {
        float startScale;
        float distance;
        engine::Vector2<float> start;
    };
    struct Freeze {
        bool frozen;
        bool withEffect;
        bool force;
    };

    void playMidasEvent(const std::string& event) override { midasEvents.push_back(event); }
    void queueEvent(const std::string& event) override { queuedEvents.push_back(event); }
    void throwCoin(const std::string& type, int value, const engine::Vector2<float>& start, float flightTime,
                   const std::string& animation) override
    {
        coins.push_back({type, value, start, flightTime, animation});
    }
    void throwAcid(const std::string& flight, const engine::Vector2<float>& start) override
    {
        acid.push_back({flight, start});
    }
    void addStar(float startScale, float distance, const engine::Vector2<float>& start) override
    {
        starsAdded.push_back({startScale, distance, start});
    }
    // Each take is recorded; a filled star (of filledStars) flies off.
    void takeStar(const engine::Vector2<float>& start) override
    {
        starsTaken.push_back(start);
        if (filledStars > 0) {
            --filledStars;
            ++starsFlown;
        }
    }
    void fireFrenzyClickEvent(IGameCell* cell) override { frenzyClicks.push_back(cell); }
    void addFreezeTime(float seconds) override { freezeTimes.push_back(seconds); }
    // The jackpot chest's freeze count follows the chest: freezing a thawed
    // chest sets it to 2, a frozen one gains 1.
    void setFrozen(bool frozen, bool withEffect, bool force) override
    {
        freezes.push_back({frozen, withEffect, force});
        if (frozen)
            chestFreezeCount = chestFreezeCount > 0 ? chestFreezeCount + 1 : 2;
    }

    void init() override { ++inits; }
    void update(float seconds) override { updated += seconds; }
    void showContinues(int continues) override { continuesShown.push_back(continues); }
    void setScoreMultiplier(float multiplier, bool show) override { multipliers.push_back({multiplier, show}); }
    engine::Component* getComponent() override { return component.get(); }
    int getCoinGoal() override { return coinGoal; }
    int getExpectedCoins() override { return expectedCoins; }
    void setCoinScaleDebug(bool on) override { coinScaleDebug = on; }
    CoinFlip* flipTopScaleCoin(const engine::Vector2<float>& target, float) override
    {
        scaleFlipTargets.push_back(target);
        return nullptr;
    }
    int getFilledStars() override { return filledStars; }
    void setBoardIdle(bool idle) override { boardIdle = idle; }
    void updateFrenzyMeter(float seconds) override { meterUpdates.push_back(seconds); }
    void setFrenzyMeterRunning(bool running) override { frenzyMeterRunning = running; }
    void setTimerRunning(bool running) override { timerRunning = running; }
    void setQuotesEnabled(bool enabled) override { quotesEnabled = enabled; }
    // A chapter's calls, recorded in order ("begin", "end", "rebuild scale",
    // "midas <state> on|off").
    void beginLevel(IGameLevel* level) override
    {
        chapterCalls.push_back("begin");
        levelsBegun.push_back(level);
    }
    void endLevel(IGameLevel*) override { chapterCalls.push_back("end"); }
    bool isCoinScaleBusy() override { return coinScaleBusy; }
    void rebuildCoinScale() override { chapterCalls.push_back("rebuild scale"); }
    void setMidasStateActive(const std::string& state, bool active) override
    {
        chapterCalls.push_back("midas " + state + (active ? " on" : " off"));
    }

    struct Multiplier {
        float value;
        bool show;
    };

    VornhelmHUDClass* hudClass = nullptr;  // not counted
    RefPtr<engine::Container> component = new engine::Container;
    int inits = 0;
    float updated = 0.0f;
    std::vector<int> continuesShown;
    std::vector<Multiplier> multipliers;
    int coinGoal = 0;
    int expectedCoins = 0;
    bool coinScaleDebug = false;
    std::vector<engine::Vector2<float>> scaleFlipTargets;
    bool boardIdle = true;
    std::vector<float> meterUpdates;
    bool frenzyMeterRunning = true;
    bool timerRunning = true;
    bool quotesEnabled = true;
    std::vector<std::string> midasEvents;
    std::vector<std::string> queuedEvents;
    std::vector<Coin> coins;
    std::vector<Flight> acid;
    std::vector<Star> starsAdded;
    std::vector<engine::Vector2<float>> starsTaken;
    std::vector<IGameCell*> frenzyClicks;
    std::vector<float> freezeTimes;
    std::vector<Freeze> freezes;
    int chestFreezeCount = 0;
    // The click-frenzy meter's filled stars, and how many a take sent off.
    int filledStars = 0;
    int starsFlown = 0;
    std::vector<std::string> chapterCalls;
    std::vector<IGameLevel*> levelsBegun;
    bool coinScaleBusy = false;

    // --- what a level binds to: the goal it sets (setCoinGoal writes coinGoal),
    // the coins lying, the chest, the jackpot counter, the meter's signals
    // and the timer (present when hasTimer) with the starts it was given.
    struct TimerStart {
        float levelTime;
        float bonusStep;
    };
    void setCoinGoal(int goal) override { coinGoal = goal; }
    int getLyingCoins() override { return lyingCoins; }
    void setJackpotChestEnabled(bool enabled) override { chestEnabled.push_back(enabled); }
    bool canTapJackpotChest() override { return chestTappable; }
    bool showJackpotCount(int count, bool animate) override
    {
        jackpotShown.push_back({count, animate});
        return jackpotAccepts;
    }
    sigslot::signal0* getFrenzyStartedSignal() override { return &frenzyStarted; }
    sigslot::signal0* getFrenzyEndedSignal() override { return &frenzyEnded; }
    bool hasGameTimer() override { return hasTimer; }
    void startGameTimer(float levelTime, float bonusStep) override { timerStarts.push_back({levelTime, bonusStep}); }

    int lyingCoins = 0;
    std::vector<bool> chestEnabled;
    bool chestTappable = false;
    std::vector<std::pair<int, bool>> jackpotShown;  // (count, animated)
    bool jackpotAccepts = true;
    sigslot::signal0 frenzyStarted;
    sigslot::signal0 frenzyEnded;
    bool hasTimer = false;
    std::vector<TimerStart> timerStarts;

    // --- what a level's states ask: each call is noted in levelCalls ("acid on",
    // "acid off", "clear acid", "in play", "out of play", "frenzy click",
    // "fast mode <seconds>", "break freeze", "reset timer"); the timer's
    // hurry answer and its play steps (advanceGameTimer answers the steps'
    // sum over timerTotal).
    void setCoinAcidActive(bool active) override { levelCalls.push_back(active ? "acid on" : "acid off"); }
    void clearCoinAcid() override { levelCalls.push_back("clear acid"); }
    void setFrenzyLevelInPlay(bool inPlay) override { levelCalls.push_back(inPlay ? "in play" : "out of play"); }
    void onFrenzyClick() override { levelCalls.push_back("frenzy click"); }
    void setFrenzyFastModeCountdown(float seconds) override
    {
        levelCalls.push_back("fast mode " + std::to_string(seconds));
    }
    void breakTimerFreeze() override { levelCalls.push_back("break freeze"); }
    bool isTimerHurrying() override { return timerHurrying; }
    float advanceGameTimer(float seconds) override
    {
        timerSteps.push_back(seconds);
        if (!timerFollowsRunning || timerRunning)
            timerElapsed += seconds;
        return timerTotal > 0.0f ? timerElapsed / timerTotal : 0.0f;
    }
    void resetGameTimer() override { levelCalls.push_back("reset timer"); }
    std::string describeTimer() override { return hasTimer ? "stand-in timer" : "no timer"; }
    // When set, the steps advance the timer only while it runs
    // (setTimerRunning), as the game's sun does.
    bool timerFollowsRunning = false;
    // Up once the play steps have used the whole of timerTotal.
    bool isTimeUp() override { return hasTimer && timerTotal > 0.0f && timerElapsed >= timerTotal; }

    // --- what the end-of-level counting asks: the timer's time left and its
    // bonus signal, and the chest (hasChest) open once opened; the calls go
    // to countCalls ("bonus count", "progress <f>", "pop lock", "open chest",
    // "drop lock pop"). The scale's coin value is set by the test and its
    // coins are taken from the back of scaleCoins (lyingCoins follows).
    struct ScaleCoin {
        std::string type;
        engine::Vector2<float> position;
        int value;
    };
    float getTimerTimeLeft() override { return timerTotal - timerElapsed; }
    sigslot::signal0* getTimerBonusSignal() override { return hasTimer ? &timerBonus : nullptr; }
    void startTimerBonusCount() override { countCalls.push_back("bonus count"); }
    void setTimerProgress(float progress) override
    {
        countCalls.push_back("progress " + std::to_string(progress));
    }
    bool hasJackpotChest() override { return hasChest; }
    void popChestLock() override { countCalls.push_back("pop lock"); }
    void openChest() override
    {
        countCalls.push_back("open chest");
        chestOpen = hasChest;
    }
    bool isChestOpen() override { return chestOpen; }
    void dropChestLockPop() override { countCalls.push_back("drop lock pop"); }
    float getCoinValueOnScale() override { return coinValueOnScale; }
    bool takeScaleCoin(std::string& type, engine::Vector2<float>& position, int& value) override
    {
        if (scaleCoins.empty())
            return false;
        type = scaleCoins.back().type;
        position = scaleCoins.back().position;
        value = scaleCoins.back().value;
        scaleCoins.pop_back();
        lyingCoins = static_cast<int>(scaleCoins.size());
        return true;
    }
    // Lays coins of the value on the scale (coin value and lying coins follow).
    void layCoins(int count, int value, const std::string& type = "coin")
    {
        for (int i = 0; i < count; ++i)
            scaleCoins.push_back({type, engine::Vector2<float>(10.0f * static_cast<float>(i), 500.0f), value});
        lyingCoins = static_cast<int>(scaleCoins.size());
        coinValueOnScale += static_cast<float>(count * value);
    }

    sigslot::signal0 timerBonus;
    std::vector<std::string> countCalls;
    bool hasChest = false;
    bool chestOpen = false;
    float coinValueOnScale = 0.0f;
    std::vector<ScaleCoin> scaleCoins;

    std::vector<std::string> levelCalls;
    bool timerHurrying = false;
    std::vector<float> timerSteps;
    float timerElapsed = 0.0f;
    float timerTotal = 100.0f;
};

} // namespace testsupport
