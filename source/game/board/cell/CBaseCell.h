// The common base of every cell kind: the tile a pot holds, which the player
// turns, which falls into emptied pots, shows three chained stacks of image
// layers (under the path, the path, over the path), lights up under the
// mouse, pops with an effect or gives way to its replacement. It answers the
// cell's three faces (IGameCell, IPotContents, ITooltipFocus) and runs the
// cell's state machine; the states are its nested classes.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticStateMachine.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/board/Direction.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/tools/LayeredSceneObjectMixin.h"

#include <memory>
#include <set>
#include <string>

class CellClass;
class CellImageLayerStack;
class ICellPathSegment;
class IVornhelmTooltip;

class CBaseCell : public engine::Object,
                  public VornhelmClassInstance<CellClass>,
                  public LayeredSceneObjectMixin,
                  public sigslot::HasSlots,
                  public IGameCell,
                  public IPotContents,
                  public ITooltipFocus {
public:
    class GameCellState;
    class InactiveState;
    class IdleState;
    class RotatingState;
    class FallingState;
    class CondemnedState;
    class TimeBombState;
    class PreviewingState;
    class SparkleWaitingState;
    class RewardState;
    class FadeSwitchingState;

    using PathChangedSignal = sigslot::signal2<IGameCell*, ICellPathSegment*>;

    static constexpr int kLayerCount = 3;
    // Layer 0 under the path, 1 the path, 2 over the path.
    static constexpr int kPathLayer = 1;
    // The scale of the highlighted layers under the mouse.
    static constexpr float kHoverScale = 1.05f;

    explicit CBaseCell(CellClass* cellClass);
    ~CBaseCell() override;

    // --- IGameCell ------------------------------------------------------------------------
    CellClass* getCellClass() override { return dataClass; }
    void condemn() override;
    void pop() override;
    const Direction& getOrientation() override { return orientation_; }
    bool setImageCondition(const std::string& name, bool on) override;
    IPathHost* asPathHost() override { return nullptr; }
    IPotContents* asPotContents() override { return this; }
    IEnergyCell* asEnergyCell() override { return nullptr; }
    IKrakenCell* asKrakenCell() override { return nullptr; }
    ILayeredSceneObject* asLayeredSceneObject() override { return this; }
    bool isEnergySourceOf(const std::string&) override { return false; }
    void startPreview(IUnlockProcessor* processor) override;
    void endPreview() override;
    void sparkle() override;
    bool isAwaitingReward() override;
    uint64_t getIdentityTag() const override { return identityTag_; }
    bool canSwitch() override;
    bool isIdle() override;
    void onClick(bool rightButton) override;
    void becomeIdle() override { changeState("idle"); }
    void becomeInactive() override { changeState("inactive"); }
    bool isPreviewing() override;
    bool canPreview() override;
    void setClashing(bool clashing, bool low) override;
    bool joinUnlockProcessor(IUnlockProcessor* processor) override;
    IUnlockProcessor* getUnlockProcessor() override;
    void startReward(const std::string& colour) override;
    void popWithoutEffect() override;
    void setRewardFinishDelay(float seconds) override { rewardFinishDelay_ = seconds; }
    void armRewardFinish() override;
    void advancePathMeter() override;
    bool advancesPathMeter() override;
    bool isUnsettled() override { return !settled_; }
    bool isRewardSequenceDone() override;
    void notifyStateHook(void* argument) override;
    void takeTurn() override {}
    void onLevelBroadcast() override {}
    void playSounds(const std::string& eventName) override;
    void zapWithLightning(const std::string& colour) override;
    void forgetLevel() override;
    INormalGameLevel* getLevel() override;
    std::string getCloneSpawn() override;
    bool isIndestructible() override;
    ITooltipFocus* asTooltipFocus() override { return this; }
    bool isLightningZapped() override { return lightningZapped_; }
    bool canBeCrushedByMinotaur() override;
    bool canFall() override;
    void startTimeBomb(float minimum, float maximum) override;
    void switchOnLevelDone(float delay, float speed) override;
    void scheduleLevelDoneSwitch(float delay) override;
    const engine::Vector2<float>& getRewardOrigin() override { return rewardOrigin_; }
    void setRewardOrigin(float x, float y) override;
    bool isRewardOriginUnset() override { return rewardOriginUnset_; }
    void skipLevelUnregister() override { skipLevelUnregister_ = true; }
    void setRewardEndDelay(float seconds) override;
    void endSpawnSickness() override {}
    void markCrushedByMinotaur() override { crushedByMinotaur_ = true; }
    void setHeld(bool held) override { held_ = held ? 1 : 0; }
    bool canBeZappedByMedusa() override;
    std::string getDebugName() override;
    std::string getStateName() override;
    bool countsInPathLength() override;
    void setSettleBlocker(const void* blocker, bool add) override;

    // --- IPotContents -----------------------------------------------------------------------
    bool isFixed() override;
    void fall(const Direction& direction) override;
    bool isFalling() override;
    void attachToPot() override;
    void detachFromPot() override;
    void update(float seconds) override;
    void updateImageState() override {}
    void click(bool rightButton) override;
    void onMouseOver() override;
    void onMouseOut() override;
    void onMouseWheel(int notches) override;
    IPot* getPot() override { return pot_; }
    void setPot(IPot* pot) override { pot_ = pot; }
    void fadeSwitchFrom(IPotContents* old, float speed) override;
    bool isFadeSwitching() override;
    bool isLevelDoneSwitchComplete() override { return levelDoneSwitchComplete_; }
    bool isSettled(int depth) override;
    void collectNetworkCells(GameCellSet&) override {}
    bool isIdleAndAlone() override;
    bool isMouseOver() override { return mouseOver_; }

    // --- ITooltipFocus -----------------------------------------------------------------------
    void setTooltip(IVornhelmTooltip* tooltip) override;
    void onTooltipShown(IVornhelmTooltip*) override {}
    void clearTooltip(IVornhelmTooltip* tooltip) override;
    engine::Vector2<float>& getTooltipPosition(engine::Vector2<float>& out) override;
    bool acceptsTooltip(IVornhelmTooltip*) override { return true; }

    // --- the cell's own operations, overridable by the kinds ------------------------------
    virtual void emitPathChanged();
    virtual void showExplodeEffect();
    virtual void resetToNormal();
    virtual std::string getRewardName() { return rewardNameOverride_; }
    virtual void interruptState(const std::string& colour);
    virtual bool isHoldingHover();
    virtual bool canFallToward(const Direction& direction);
    virtual void playLayerSounds(const std::string& eventName);
    virtual void findLayerSounds(const std::string& eventName);
    // Hooks the states call at fixed points; empty here.
    virtual void onEnterIdle() {}
    virtual void onLeaveIdle() {}
    virtual void onRotationStart() {}
    // The finished turn in sides; a pathed cell turns its path by it.
    virtual void rotatePath(const Direction&) {}
    virtual void onRotationEnd() {}
    virtual void onFallStart() {}
    virtual void onFallEnd() {}
    virtual void onPreviewStart() {}
    virtual void onPreviewEnd() {}
    virtual void onSparkleWaitStart() {}
    virtual void onSparkleWaitFirstUpdate() {}
    virtual void onSparkleWaitSecondUpdate() {}
    virtual void onSparkleWaitEnd() {}
    virtual void onRewardStart() {}
    virtual void onRewardEnd() {}
    virtual void onCondemned() {}
    virtual void onCondemnEnd() {}
    virtual void onFadeSwitchStart() {}
    virtual void onFadeSwitchEnd() {}
    virtual void reservedHook1() {}
    virtual void reservedHook2() {}
    // The state of that name, or null: "idle", "rotate", "falling",
    // "condemned", "inactive", "preview", "sparklewaiting", "reward" and
    // "fadeswitch".
    virtual GameCellState* getStateByName(const std::string& name);
    // The state of that name made current (exited and entered again when it
    // is current already); null, and no change, for another name.
    virtual GameCellState* changeState(const std::string& name);

    // The class that replaces the cell when it pops, with its path class and
    // path tags; see the reward and the pandora cell.
    void setSwitchTarget(const std::string& cellClass, const std::string& pathClass,
                         const std::string& pathTags);
    // Requests (on) or withdraws the cursor states of a cell under the mouse.
    void notifyCursor(bool on);

    GameCellState* getCurrentState() const;
    CellImageLayerStack* getImageStack() const { return imageStack_.get(); }
    PathChangedSignal pathChanged;

    // For the kinds and tests.
    float getAge() const { return age_; }
    float getLifetime() const { return lifetime_; }
    float getRotateSpeed() const { return rotateSpeed_; }
    bool isMouseOverSet() const { return mouseOver_; }
    bool isLevelRegistrationPending() const { return needsLevelRegistration_; }
    const std::string& getSwitchTargetClass() const { return switchTargetClass_; }
    const std::string& getPopSoundEvent() const { return popSoundEvent_; }
    const std::string& getRewardColour() const { return rewardColour_; }
    const std::string& getEnergizeColour() const { return energizeColour_; }
    void setEnergizeColourName(const std::string& colour) { energizeColour_ = colour; }
    bool isKeepRotating() const { return keepRotating_; }
    void setKeepRotating(bool keep) { keepRotating_ = keep; }
    bool isPathMeterAdvanced() const { return pathMeterAdvanced_; }
    IVornhelmTooltip* getTooltip() const { return tooltip_.get(); }

protected:
    // The orientation as the states commit it.
    void setOrientation(const Direction& orientation) { orientation_ = orientation; }
    // Enters a state without going through the names (condemn, the time bomb).
    void enterState(GameCellState* state);
    // The level, when the game manager has a current normal level (the
    // rotation count goes there).
    static INormalGameLevel* currentNormalLevel();

    INormalGameLevel* level_ = nullptr;  // not counted
    bool rewardOriginUnset_ = true;
    engine::Vector2<float> rewardOrigin_;
    bool skipLevelUnregister_ = false;
    std::string rewardNameOverride_;
    bool crushedByMinotaur_ = false;
    std::string popSoundEvent_ = "pop";
    std::string switchTargetClass_;
    std::string switchTargetPathClass_;
    std::string switchTargetPathTags_;
    std::set<const void*> settleBlockers_;
    bool statsCounted_ = false;
    bool needsLevelRegistration_ = true;
    bool imageDirty_ = true;
    int held_ = 0;
    int settleCountdown_ = 1;
    bool sparkleCrossed_ = false;
    float age_ = 0.0f;
    float lifetime_;
    bool settled_ = true;
    const uint64_t identityTag_;
    IPot* pot_ = nullptr;  // not counted
    Direction orientation_ = Direction::up;
    RefPtr<CellImageLayerStack> imageStack_;
    std::string rewardColour_;
    std::string energizeColour_;
    std::string previewImageClass_;
    std::string sparkleImageClass_;
    std::string previewImageState_;
    bool clashing_ = false;
    bool clashLow_ = false;
    bool clashShown_ = false;
    bool pathMeterAdvanced_ = false;
    bool levelReleased_ = false;
    bool extraReward_ = false;
    bool mouseOver_ = false;
    std::string zapCondition_;
    bool lightningZapped_ = false;
    bool keepRotating_ = false;
    bool levelDoneSpreadPending_ = false;
    std::string levelDoneEvent_;
    float levelDoneDelay_ = 0.0f;
    bool levelDoneSwitchComplete_ = false;
    bool levelDoneSwitchScheduled_ = false;
    float rotateSpeed_;
    RefPtr<IVornhelmTooltip> tooltip_;
    float rewardFinishDelay_ = 0.0f;
    RefPtr<IGameCell> fadePartner_;
    float fadeSpeed_ = 1.0f;
    std::unique_ptr<InactiveState> inactiveState_;
    std::unique_ptr<IdleState> idleState_;
    std::unique_ptr<RotatingState> rotatingState_;
    std::unique_ptr<FallingState> fallingState_;
    std::unique_ptr<CondemnedState> condemnedState_;
    std::unique_ptr<TimeBombState> timeBombState_;
    std::unique_ptr<PreviewingState> previewingState_;
    std::unique_ptr<SparkleWaitingState> sparkleWaitingState_;
    std::unique_ptr<RewardState> rewardState_;
    std::unique_ptr<FadeSwitchingState> fadeSwitchingState_;
    StaticStateMachine<CBaseCell> stateMachine_;

    // A reference to the cell for the length of a call that may make its pot
    // let go of it (null while nobody holds the cell, so it is not freed).
    RefPtr<CBaseCell> selfReference();

private:
    // The current state's answer to the query, or the given one without a
    // state.
    bool askState(bool (GameCellState::*query)(), bool withoutState) const;
    // The cell's (layer 0 or 2) scene item highlighted under the mouse.
    void highlightLayer(int layer, bool on);
    // Unregisters from the level (the cached one, else the game manager's).
    void unregisterFromLevel();
};
