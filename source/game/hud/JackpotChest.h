// The HUD's jackpot chest of untimed games: it shows a level's jackpots, can
// be frozen over and chipped free by taps, pops its lock and opens when the
// level counts its jackpots, and is lost (it jumps and falls off the screen,
// and the level's time cells turn bonus) when the jackpots run out. All its
// pictures are items of the HUD layout under "jackpotgroup".
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "source/game/VornhelmScoringEvent.h"

#include <memory>

namespace engine {
class Component;
}
class AnimatedImage;
class GenericScreen;

class JackpotChest : public engine::Object {
public:
    // The base of the chest's states, with the three queries the HUD and the
    // level ask of the current one.
    class JackpotChestState : public StaticState<JackpotChest> {
    public:
        virtual bool isIdle() const { return false; }
        virtual bool isOpen() const { return false; }
        virtual bool isLost() const { return false; }
    };
    class IdleState;
    class OpeningState;
    class OpenState;
    class DisablingState;
    class DisabledState;
    class ResettingState;

    // The bottom of the screen: a falling chest that reaches it is gone.
    static constexpr float kFallEndY = 750.0f;

    JackpotChest();
    ~JackpotChest() override;
    JackpotChest(const JackpotChest&) = delete;
    JackpotChest& operator=(const JackpotChest&) = delete;

    // Takes the chest's items from the HUD layout; the layout must have
    // "jackpotgroup", "chestlock", "chestfreeze" and an animated "chestanim"
    // (init stops with a fatal error naming the first one missing).
    void init(GenericScreen* layout);
    void update(float seconds);

    // A level attaches: the chest thaws quietly and fades back in.
    void reset();
    // The level's jackpot counting: the ice breaks, the lock pops and the
    // chest opens (from any state).
    void open();
    // Fires "chestlockpop" at the lock once and keeps the scoring event it
    // started as the lock pop.
    void popLock();
    // The jackpots ran out: the chest jumps and falls away for the level.
    void lose();
    void setFrozen(bool frozen, bool withEffect, bool force);
    // One tap on a frozen chest: one break less; the last one ends the
    // freeze with its effect.
    void chipIce();
    // The lock pop's event is finished at once and let go, and the chest
    // fades out (the jackpot counting is done).
    void dropLockPop();

    JackpotChestState* getCurrentState() const;
    bool isIdle() const;
    bool isOpen() const;
    bool isLost() const;

    bool isEnabled() const { return enabled; }
    void setEnabled(bool on) { enabled = on; }
    bool isFrozen() const { return frozen; }
    int getBreaksLeft() const { return breaksLeft; }
    bool wasTapped() const { return tapped; }
    void markTapped() { tapped = true; }
    bool isTooltipShown() const { return tooltipShown; }
    bool hasLockPop() const { return lockPopped; }
    // The scoring event the lock pop started, or null.
    VornhelmScoringEvent* getLockPopEvent() const { return lockPopEvent.get(); }
    void setVisibilityTarget(float target) { visibilityTarget = target; }
    float getVisibilityTarget() const { return visibilityTarget; }
    engine::Component* getGroup() const { return group.get(); }
    engine::Component* getLock() const { return lock.get(); }
    engine::Component* getFreezeOverlay() const { return freezeOverlay.get(); }
    AnimatedImage* getAnimation() const { return animation.get(); }
    const engine::Vector2<float>& getHomePosition() const { return homePosition; }

private:
    void changeState(JackpotChestState* state);
    void endFreeze(bool withEffect);
    // A lost chest's level finds "bonuscell" wherever it asks for
    // "timecell", and turns its time cells over.
    void substituteTimeCells();
    void offerTooltip();

    bool lockPopped = false;
    RefPtr<VornhelmScoringEvent> lockPopEvent;
    bool enabled = false;
    bool tooltipShown = false;
    engine::Vector2<float> homePosition;
    RefPtr<engine::Component> group;
    RefPtr<engine::Component> glow;
    RefPtr<engine::Component> lock;
    RefPtr<engine::Component> freezeOverlay;
    RefPtr<AnimatedImage> animation;
    float visibilityTarget = 0.0f;
    bool tapped = false;
    float freezeOpacityTarget = 0.0f;
    bool frozen = false;
    int breaksLeft = 0;

    std::unique_ptr<IdleState> idleState;
    std::unique_ptr<OpeningState> openingState;
    std::unique_ptr<OpenState> openState;
    std::unique_ptr<DisablingState> disablingState;
    std::unique_ptr<DisabledState> disabledState;
    std::unique_ptr<ResettingState> resettingState;
    StaticStateMachine<JackpotChest> stateMachine;
};
