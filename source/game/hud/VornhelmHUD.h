// The in-level heads-up display of a game in progress: one per game, made by
// the game manager from its "hudclass" and attached to each level in turn.
// It builds itself from one screen layout, owns the coin scale, counts the
// shown score up towards the game's score, shows the coin goal and the
// continues, shows a crown while a score multiplier is in force and turns
// the layout's button actions into game commands.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/game/IVornhelmHud.h"
#include "source/tools/SceneObjectMixin.h"

#include <string>

namespace engine {
class Component;
class Container;
}
class ClickFrenzyMeter;
class CoinScale;
class GameTimer;
class GenericScreen;
class JackpotChest;
class MidasDude;
class TextItem;

class VornhelmHUD : public sigslot::HasSlots,
                    public engine::Object,
                    public VornhelmClassInstance<VornhelmHUDClass>,
                    public SceneObjectMixin,
                    public virtual IVornhelmHud {
public:
    explicit VornhelmHUD(VornhelmHUDClass* hudClass);
    // Gives the menu button's always-on input back and lets the parts go.
    ~VornhelmHUD() override;
    VornhelmHUD(const VornhelmHUD&) = delete;
    VornhelmHUD& operator=(const VornhelmHUD&) = delete;

    // The score text of a number: groups of three digits joined by commas
    // ("1,234,567"), whatever the player's own grouping; "0" for 0.
    static std::string formatScore(int score);

    // Every event queued on the commenting character through the HUD (also
    // those he does not take).
    sigslot::signal1<const std::string&> midasEventQueued;

    // --- the game manager's calls ------------------------------------------------------------
    void init() override;
    void update(float seconds) override;
    void showContinues(int continues) override;
    void setScoreMultiplier(float multiplier, bool switched) override;
    engine::Component* getComponent() override { return getSceneItem(); }

    // --- the chapter's calls -----------------------------------------------------------------
    void beginLevel(IGameLevel* level) override;
    void endLevel(IGameLevel* level) override;

    // The layout's button actions; the named message "show2xcrown".
    void onLayoutAction(const std::string& action);
    void onShowCrown();

    // --- the commenting character -------------------------------------------------------------
    // Queued on the character unless a normal level's unlock processors are
    // busy.
    void playMidasEvent(const std::string& event) override;
    // Queued on the character. A "tapchest" he does not take (no character,
    // or no such event for him) taps the chest at once.
    void queueEvent(const std::string& event) override;
    void setMidasStateActive(const std::string& state, bool active) override;
    void setQuotesEnabled(bool enabled) override;

    // --- the coin scale -------------------------------------------------------------------------
    void throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start, float flightTime,
                   const std::string& animation) override;
    void throwAcid(const std::string& flight, const engine::Vector2<float>& start) override;
    int getCoinGoal() override;
    int getExpectedCoins() override;
    void setCoinScaleDebug(bool on) override;
    CoinFlip* flipTopScaleCoin(const engine::Vector2<float>& target, float spinSpeed) override;
    bool isCoinScaleBusy() override;
    void rebuildCoinScale() override;
    void setCoinGoal(int goal) override;
    int getLyingCoins() override;
    float getCoinValueOnScale() override;
    bool takeScaleCoin(std::string& type, engine::Vector2<float>& position, int& value) override;
    void setCoinAcidActive(bool active) override;
    void clearCoinAcid() override;

    // --- the click-frenzy meter ----------------------------------------------------------------
    void addStar(float scale, float distance, const engine::Vector2<float>& start) override;
    void takeStar(const engine::Vector2<float>& start) override;
    void fireFrenzyClickEvent(IGameCell* cell) override;
    int getFilledStars() override;
    void setBoardIdle(bool idle) override;
    void updateFrenzyMeter(float seconds) override;
    void setFrenzyMeterRunning(bool running) override { frenzyMeterRunning = running; }
    sigslot::signal0* getFrenzyStartedSignal() override;
    sigslot::signal0* getFrenzyEndedSignal() override;
    void setFrenzyLevelInPlay(bool inPlay) override;
    void onFrenzyClick() override;
    void setFrenzyFastModeCountdown(float seconds) override;

    // An untimed game's freeze goes to the jackpot chest.
    void setFrozen(bool frozen, bool withEffect, bool force) override;

    // --- the level timer (nothing, or 0 / false, without one) --------------------------------
    void addFreezeTime(float seconds) override;
    void setTimerRunning(bool running) override;
    bool hasGameTimer() override { return gameTimer.get() != nullptr; }
    void startGameTimer(float levelTime, float bonusStep) override;
    void breakTimerFreeze() override;
    bool isTimerHurrying() override;
    float advanceGameTimer(float seconds) override;
    bool isTimeUp() override;
    void resetGameTimer() override;
    std::string describeTimer() override;
    float getTimerTimeLeft() override;
    sigslot::signal0* getTimerBonusSignal() override;
    void startTimerBonusCount() override;
    void setTimerProgress(float progress) override;

    // --- the jackpot chest (nothing, or false, without one) ------------------------------------
    // A chest exists, is enabled and idle, and is not frozen or has one
    // break left.
    bool canTapChest();
    // The level's jackpot count (tapped: after a tap on the chest): shown,
    // or the chest is lost at 0. False when refused: no chest, the coin goal
    // reached, the chest disabled, or frozen (the tap only chips the ice).
    bool setJackpots(int count, bool tapped);
    // The level's jackpot counting: the lock pops, the chest opens, is it
    // open; then the lock pop ends and the chest fades.
    bool hasJackpotChest() override { return jackpotChest != nullptr; }
    void popChestLock() override;
    void openChest() override;
    bool isChestOpen() override;
    void dropChestLockPop() override;
    // The level's calls: the chest takes part (and fades back in) or not.
    void setJackpotChestEnabled(bool enabled) override;
    bool canTapJackpotChest() override { return canTapChest(); }
    bool showJackpotCount(int count, bool tapped) override { return setJackpots(count, tapped); }

    // --- read access ----------------------------------------------------------------------------
    CoinScale* getCoinScale() const { return coinScale.get(); }
    // Null in a timed game or without "jackpotgroup".
    JackpotChest* getJackpotChest() const { return jackpotChest.get(); }
    GameTimer* getGameTimer() const { return gameTimer.get(); }
    ClickFrenzyMeter* getClickFrenzyMeter() const { return frenzyMeter.get(); }
    MidasDude* getMidas() const { return midas.get(); }
    GenericScreen* getLayout() const { return layout.get(); }
    engine::Container* getUnderHudContainer() const { return underHud.get(); }
    int getShownScore() const { return shownScore; }
    float getScoreMultiplier() const { return scoreMultiplier; }
    const std::string& getLevelStateName() const { return levelStateName; }

    // While false the click-frenzy meter stands still (the quit-confirm
    // overlay clears it).
    bool frenzyMeterRunning = true;

private:
    // One step of the score count-up (only with a score text).
    void countScore(float seconds);
    // Puts the timer's layer into the layout's group of that name.
    void attachTimerLayer(int index, const char* groupName);
    // The middle of a component on screen; zero without it.
    static engine::Vector2<float> centreOf(engine::Component* component);
    void setItemOpacity(engine::Component* item, float opacity);
    void fireEventsAt(const std::string& names, engine::Component* at);

    RefPtr<CoinScale> coinScale;
    RefPtr<engine::Component> menuButton;
    RefPtr<GameTimer> gameTimer;
    RefPtr<TextItem> scoreText;
    RefPtr<TextItem> goalText;
    RefPtr<GenericScreen> layout;
    RefPtr<engine::Container> underHud;
    RefPtr<MidasDude> midas;
    RefPtr<JackpotChest> jackpotChest;
    RefPtr<engine::Component> crown;
    RefPtr<engine::Component> grill;
    RefPtr<ClickFrenzyMeter> frenzyMeter;
    int shownScore = 0;
    std::string levelStateName;
    float scoreMultiplier = 1.0f;
};
