// One bonus level: the short arcade round a chapter plays between its normal
// levels. Its screen shows the titles, the pot and the counts; a thingy
// sequence throws thingies that the player clicks into the pot; the level runs
// from its intro through ready-set-go and play to the status (success, and
// the gold pops of a perfect round) and fades out. Made by BonusLevelClass,
// hosted by a chapter (ILevelHost) and reached through IGameLevel and
// IBonusGameLevel.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/IBonusGameLevel.h"
#include "source/game/IFadingLevel.h"
#include "source/game/IGameLevel.h"
#include "source/tools/SceneObjectMixin.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
struct UpdateContext;
}
class BonusLevelThingySequence;
class ILevelHost;
class IVornhelmHud;

class BonusLevel : public sigslot::HasSlots,
                   public engine::Object,
                   public VornhelmClassInstance<BonusLevelClass>,
                   public SceneObjectMixin,
                   public virtual IGameLevel,
                   public virtual IBonusGameLevel,
                   public IFadingLevel {
public:
    // The base of every bonus-level state: the state template's operations,
    // then the level's queries and the skip.
    class BonusLevelState : public StaticState<BonusLevel> {
    public:
        virtual bool isFinished() { return false; }
        virtual bool isPlayOver() { return false; }
        virtual void onSkip() {}
        // The name the level logs on entering the state.
        virtual const char* getName() const = 0;
    };
    // The states (BonusLevelStates.h).
    class LevelIntroState;
    class LevelFadeInState;
    class BonusLevelReadySetGoState;
    class BonusLevelPlayingState;
    class BonusLevelStatusState;
    class LevelFadeOutState;
    class BonusLevelDoneState;
    class SelfDestructState;

    // Where ready, set and go are fired.
    static constexpr float kMessageX = 500.0f;
    static constexpr float kMessageY = 300.0f;
    // The skip: the sequence's clock runs this much faster and the clicked
    // count jumps to kSkipClickedCount.
    static constexpr float kSkipTimeMultiplier = 100.0f;
    static constexpr int kSkipClickedCount = 40;
    // The building darkening layer the level switches while it plays.
    static constexpr const char* kDarkenLayer = "buildingdarken";
    // The cursor state the level asks for while the HUD holds it.
    static constexpr const char* kCursorState = "bonuslevel";

    explicit BonusLevel(BonusLevelClass* levelClass);
    ~BonusLevel() override;
    BonusLevel(const BonusLevel&) = delete;
    BonusLevel& operator=(const BonusLevel&) = delete;

    // --- IGameLevel -----------------------------------------------------------------------
    GenericScreen* getLevelScreen() override { return screen.get(); }
    void update(float dt) override;
    // Clicks reach the thingies through the sequence's own mouse signals.
    void onMouseDown(const engine::Vector2<int>& /*point*/, int /*button*/) override {}
    void onMouseMove(const engine::Vector2<int>& /*point*/) override {}
    void onMouseWheel(const engine::Vector2<int>& /*point*/, int /*delta*/) override {}
    void notifyState() override;
    void attachHud(IVornhelmHud* hud) override;
    void detachHud(IVornhelmHud* hud) override;
    std::string getBuildingTierName() override { return dataClass->buildingTierName; }
    float getBoardFade() override { return fade; }
    void setBoardFadeTarget(float target) override { fadeTarget = target; }
    void notifyGameState() override;
    INormalGameLevel* asNormalLevel() override { return nullptr; }
    IBonusGameLevel* asBonusLevel() override { return this; }
    ISceneObject* asSceneObject() override { return this; }
    std::string getLevelText() override { return dataClass->levelIntro; }
    void startLevel(ILevelHost* host) override;
    bool isFinished() override;
    bool isPlayOver() override;
    bool isNormalLevel() override { return false; }
    bool isSucceeded() override;
    std::string getPostLevelLayout() override { return dataClass->succeedOutro; }
    std::string getExtraText() override { return dataClass->failOutro; }
    std::string getExtraText2() override { return {}; }
    std::string getExtraText3() override { return {}; }
    bool countsCoins() override { return true; }
    bool isTimed() override { return false; }
    std::string getMidasIdleState() override { return "bonusidle"; }
    void dropPendingMusic() override { musicDelay = 0.001f; }
    float getPlayTime() override { return playTime; }
    bool isFadedIn() override { return fade >= 1.0f; }
    bool isBoardQuiet() override { return busyObjects.empty(); }
    void setBusyObject(const void* object, bool busy) override;
    bool allowsPause() override { return true; }
    void selfDestruct() override;
    void endFadeNow() override;
    // The sequence's clicked and total counts ("%d\t%d"), then the sequence
    // goes; "0\t0" without a sequence (before play, or asked again).
    std::string getStatsLine() override;
    int64_t getStartTime() override { return startTime; }
    // Only the tier name: the other outputs keep their values.
    void getBuildingFunding(std::string& tierName, std::string& rankName, std::string& worldPointName,
                            int& worldPoints) override;
    bool isPlaying() override { return false; }
    void addFadedComponent(engine::Component* component) override;
    void removeFadedComponent(engine::Component* component) override;
    void getProhibitedTooltips(std::vector<std::string>& /*out*/) override {}

    // --- IBonusGameLevel ------------------------------------------------------------------
    std::string getPotAttachName() override { return dataClass->potAttach; }
    std::string getClickedTextAttachName() override { return dataClass->clickedTextAttach; }
    std::string getPotEffectName() override { return dataClass->potFx; }
    std::string getNastyPotEffectName() override { return dataClass->nastyPotFx; }
    IGameLevel* asGameLevel() override { return this; }
    void fireEventsAt(const engine::Vector2<float>& point) override;
    bool isInPlayArea(const engine::Vector2<float>& point) override;

    // --- what the states and tests use ------------------------------------------------------
    // Changes state and logs "STATE bonuslevel <name>: <state>".
    void changeState(BonusLevelState* state);
    BonusLevelState* getCurrentState() const;
    // The level's item name ("bonus1").
    std::string getLevelName() const { return dataClass->levelName; }
    ILevelHost* getHost() const { return host; }
    // The level's host; one that can go first (the chapter, when the game
    // ends while this level still fades out) is forgotten as it goes.
    void setHost(ILevelHost* host);
    void onHostGone() { host = nullptr; }
    // The HUD given to attachHud, else the game's.
    IVornhelmHud* getHud() const;
    BonusLevelThingySequence* getSequence() const { return sequence.get(); }
    // Sets the fade at once: the level's own item, then the faded components
    // (a component only the list still holds is marked for deletion and
    // dropped).
    void setFade(float value);
    // The named item of the screen (component, else group), or null.
    engine::Component* findScreenItem(const std::string& name) const;
    // Shows or hides a screen item (visible bit and input); nothing when the
    // screen lacks it.
    void showScreenItem(const std::string& name, bool visible);
    // A point of the level screen (its layout's coordinates, as fixed
    // screen positions are given) in the scene's coordinates up to the
    // camera, where events are fired.
    engine::Vector2<float> screenPoint(float x, float y) const;
    // The component's position summed up to the first coordinate root;
    // (0, 0) for null.
    static engine::Vector2<float> absolutePosition(const engine::Component* component);
    // Fires the names through the game manager at the point, no points.
    static void fireAt(const std::string& names, const engine::Vector2<float>& point);
    // The scene's building darkening on or off (nothing without a scene).
    static void setBuildingDarken(bool on);
    // One step of the fade towards its target, at most |dt / "fadetime"|.
    void stepFade(float dt);
    // The engine's update while the level destroys itself, and its frame.
    void onSelfDestructUpdate(engine::UpdateContext* context);
    void onSelfDestructFrame(float dt);

    // --- members, in declaration order ------------------------------------------------------
    ILevelHost* host = nullptr;  // not counted
    RefPtr<GenericScreen> screen;
    float clickedResult = 0.0f;
    RefPtr<TextItem> thingiesLeftText;
    float musicDelay = 0.0f;
    std::string musicName;
    float playTime = 0.0f;
    float fadeTarget = 0.0f;
    float fade = 0.0f;
    int64_t startTime = 0;
    std::vector<RefPtr<engine::Component>> fadedComponents;
    std::set<const void*> busyObjects;
    std::unique_ptr<LevelIntroState> introState;
    std::unique_ptr<LevelFadeInState> fadeInState;
    std::unique_ptr<BonusLevelReadySetGoState> readySetGoState;
    RefPtr<BonusLevelThingySequence> sequence;
    std::unique_ptr<BonusLevelPlayingState> playingState;
    std::unique_ptr<BonusLevelStatusState> statusState;
    std::unique_ptr<LevelFadeOutState> fadeOutState;
    std::unique_ptr<BonusLevelDoneState> doneState;
    std::unique_ptr<SelfDestructState> selfDestructState;
    StaticStateMachine<BonusLevel> stateMachine;

    // Not in the level's table: the HUD (attachHud to detachHud), the
    // reference selfDestruct holds, and whether play began without a
    // sequence (the round then ends at once, failed).
    IVornhelmHud* hud = nullptr;  // not counted
    RefPtr<BonusLevel> selfReference;
    bool sequenceMissing = false;
};
