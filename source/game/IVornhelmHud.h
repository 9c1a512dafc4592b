// The running game's HUD as the board, the cells, the rewards and the game
// manager reach it: the commenting character's events, the coin scale, the
// click-frenzy meter, the level timer and the jackpot chest. Each call does
// nothing (or answers 0 / false) when the HUD lacks that part (the timer and
// the chest may be absent). The game manager makes it from its "hudclass"
// and holds it counted.
#pragma once

#include "engine/Interface.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"

#include <string>

namespace engine {
class Component;
}
class CoinFlip;
class IGameCell;
class IGameLevel;

class IVornhelmHud : public virtual engine::Interface {
public:
    // Queues a Midas event on the commenting character, through the HUD's own
    // rule (dropped while unlock processors are busy).
    virtual void playMidasEvent(const std::string& event) = 0;
    // Queues an event on the commenting character directly.
    virtual void queueEvent(const std::string& event) = 0;
    // One coin onto the coin scale from a screen position.
    virtual void throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start,
                           float flightTime, const std::string& animation) = 0;
    // An acid flight onto the coin scale from a screen position.
    virtual void throwAcid(const std::string& flight, const engine::Vector2<float>& start) = 0;
    // One star into the click-frenzy meter (distance 0: the meter measures it).
    virtual void addStar(float startScale, float distance, const engine::Vector2<float>& start) = 0;
    // The meter's last filled star is taken away towards the position.
    virtual void takeStar(const engine::Vector2<float>& start) = 0;
    virtual void fireFrenzyClickEvent(IGameCell* cell) = 0;
    virtual void addFreezeTime(float seconds) = 0;
    virtual void setFrozen(bool frozen, bool withEffect, bool force) = 0;

    // --- the game manager's calls ----------------------------------------------------
    // Builds the HUD's screen and parts.
    virtual void init() = 0;
    virtual void update(float seconds) = 0;
    virtual void showContinues(int continues) = 0;
    // The score multiplier's product, shown (with its events) when asked.
    virtual void setScoreMultiplier(float multiplier, bool show) = 0;
    // The HUD's scene item (it goes into the layer "hud").
    virtual engine::Component* getComponent() = 0;
    // Coin scale: the goal, and the coins lying plus the coins in flight,
    // truncated.
    virtual int getCoinGoal() = 0;
    virtual int getExpectedCoins() = 0;
    // The coin scale's debug flag; the tray's blend mode follows it.
    virtual void setCoinScaleDebug(bool on) = 0;
    // The top coin of a random non-empty stack leaves the scale as a new
    // coin flip towards the target; null when every stack is empty.
    virtual CoinFlip* flipTopScaleCoin(const engine::Vector2<float>& target, float spinSpeed) = 0;
    // Click-frenzy meter: its filled normal star slots (-1 without a meter),
    // its idle board flag (through the setter that tries the meter's
    // tooltip), one update, and its running flag.
    virtual int getFilledStars() = 0;
    virtual void setBoardIdle(bool idle) = 0;
    virtual void updateFrenzyMeter(float seconds) = 0;
    virtual void setFrenzyMeterRunning(bool running) = 0;
    // The level timer's running flag.
    virtual void setTimerRunning(bool running) = 0;
    // The commenting character may show quote bubbles.
    virtual void setQuotesEnabled(bool enabled) = 0;

    // --- what a chapter calls (nothing, or false, without that part) ----------------------
    // A level starts or ends under the HUD.
    virtual void beginLevel(IGameLevel* level) = 0;
    virtual void endLevel(IGameLevel* level) = 0;
    // Whether coins are still flying onto or settling on the coin scale.
    virtual bool isCoinScaleBusy() = 0;
    // The coin scale starts over: new empty stacks, recounted at once.
    virtual void rebuildCoinScale() = 0;
    // A state of the commenting character may play or not.
    virtual void setMidasStateActive(const std::string& state, bool active) = 0;

    // --- what a level binds to (nothing, or false, without that part) ---------------------
    // The coin scale's goal (the tray's weights follow it) and the coins
    // lying on it, truncated (in flight not counted).
    virtual void setCoinGoal(int goal) = 0;
    virtual int getLyingCoins() = 0;
    // The jackpot chest takes part or not, and refreshes.
    virtual void setJackpotChestEnabled(bool enabled) = 0;
    // Whether the chest can be tapped now (it exists, is enabled and idle,
    // and is shut or fully open).
    virtual bool canTapJackpotChest() = 0;
    // Shows the jackpot count; answers whether the counter took the value.
    virtual bool showJackpotCount(int count, bool animate) = 0;
    // The click-frenzy meter's start and end signals; null without a meter.
    virtual sigslot::signal0* getFrenzyStartedSignal() = 0;
    virtual sigslot::signal0* getFrenzyEndedSignal() = 0;
    // The level timer: whether there is one, and its start for a level:
    // bonus step = bonusStep, next bonus threshold = (trunc(elapsed / total
    // / step) + 1) x total x step from the timer's current times, then a
    // reset to levelTime seconds.
    virtual bool hasGameTimer() = 0;
    virtual void startGameTimer(float levelTime, float bonusStep) = 0;

    // --- what a level's states ask (nothing, or 0 / false, without that part) -------------
    // The coin scale's stacks take acid (or stop taking it); every acid on
    // the scale ends.
    virtual void setCoinAcidActive(bool active) = 0;
    virtual void clearCoinAcid() = 0;
    // The click-frenzy meter: whether the level is in play, a frenzy click
    // for its current state, and its fast-mode countdown.
    virtual void setFrenzyLevelInPlay(bool inPlay) = 0;
    virtual void onFrenzyClick() = 0;
    virtual void setFrenzyFastModeCountdown(float seconds) = 0;
    // The level timer: its freeze breaks; whether it is elapsing with less
    // than its warning time left; one step of play time (the elapsed time
    // grows by the seconds, up to the total, while the timer runs, is not
    // frozen and is thawed) answering elapsed / total; its resetting state.
    virtual void breakTimerFreeze() = 0;
    virtual bool isTimerHurrying() = 0;
    virtual float advanceGameTimer(float seconds) = 0;
    // The level timer has no time left (its elapsed time has reached its
    // total); false without a timer.
    virtual bool isTimeUp() = 0;
    virtual void resetGameTimer() = 0;
    // The level timer in words for a report of a level that cannot go on:
    // its time, whether it runs, and its freeze ("no timer" without one).
    virtual std::string describeTimer() = 0;

    // --- what the end-of-level counting asks (nothing, or 0 / false, without that part) ----
    // The level timer: the time it has left (total minus elapsed), its
    // signal for each bonus threshold passed (null without a timer), the
    // change to its bonus counting, and the counting's progress (0 to 1)
    // given to its current state.
    virtual float getTimerTimeLeft() = 0;
    virtual sigslot::signal0* getTimerBonusSignal() = 0;
    virtual void startTimerBonusCount() = 0;
    virtual void setTimerProgress(float progress) = 0;
    // The jackpot chest: whether there is one, its lock pops, it opens,
    // whether it is open, and the end of its lock pop (the chest fades out).
    virtual bool hasJackpotChest() = 0;
    virtual void popChestLock() = 0;
    virtual void openChest() = 0;
    virtual bool isChestOpen() = 0;
    virtual void dropChestLockPop() = 0;
    // The coin scale: the value of the coins lying on it, and its top coin
    // of a random stack among the fullest taken off (its type, absolute
    // position and value); false when no stack holds a coin.
    virtual float getCoinValueOnScale() = 0;
    virtual bool takeScaleCoin(std::string& type, engine::Vector2<float>& position, int& value) = 0;

protected:
    ~IVornhelmHud() = default;
};
