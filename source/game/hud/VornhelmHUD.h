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
class GenericScreen;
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

    // Every Midas event that passed the HUD's rule, for the commenting
    // character to take.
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

    // --- the commenting character (not there yet: events go to midasEventQueued) -------------
    void playMidasEvent(const std::string& event) override;
    void queueEvent(const std::string& event) override;
    void setMidasStateActive(const std::string& state, bool active) override;
    void setQuotesEnabled(bool) override {}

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

    // --- the timer and the chest (not there yet: nothing) --------------------------------------
    void addFreezeTime(float) override {}
    void setFrozen(bool, bool, bool) override {}
    void setTimerRunning(bool) override {}

    // --- read access ----------------------------------------------------------------------------
    CoinScale* getCoinScale() const { return coinScale.get(); }
    ClickFrenzyMeter* getClickFrenzyMeter() const { return frenzyMeter.get(); }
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
    // The middle of a component on screen; zero without it.
    static engine::Vector2<float> centreOf(engine::Component* component);
    void setItemOpacity(engine::Component* item, float opacity);
    void fireEventsAt(const std::string& names, engine::Component* at);

    RefPtr<CoinScale> coinScale;
    RefPtr<engine::Component> menuButton;
    RefPtr<TextItem> scoreText;
    RefPtr<TextItem> goalText;
    RefPtr<GenericScreen> layout;
    RefPtr<engine::Container> underHud;
    RefPtr<engine::Component> crown;
    RefPtr<engine::Component> grill;
    RefPtr<ClickFrenzyMeter> frenzyMeter;
    int shownScore = 0;
    std::string levelStateName;
    float scoreMultiplier = 1.0f;
    bool crownPending = false;
};
