// A cell as the level, the paths, the unlock processors and the rewards see
// it: its class and orientation, clicks and states, previews and rewards,
// creature turns, image conditions and its links to the level. Every cell
// kind implements it; its identity tag orders the level's cell sets.
#pragma once

#include "engine/Interface.h"
#include "engine/Vector2.h"
#include "source/game/board/Direction.h"

#include <cstdint>
#include <string>

class CellClass;
class IEnergyCell;
class IKrakenCell;
class ILayeredSceneObject;
class INormalGameLevel;
class IPathHost;
class IPotContents;
class ITooltipFocus;
class IUnlockProcessor;

class IGameCell : public virtual engine::Interface {
public:
    virtual CellClass* getCellClass() = 0;
    // Does nothing in every kind.
    virtual void emptyHook() {}
    virtual void condemn() = 0;
    virtual void pop() = 0;
    virtual const Direction& getOrientation() = 0;
    virtual bool setImageCondition(const std::string& name, bool on) = 0;
    virtual IPathHost* asPathHost() = 0;
    virtual IPotContents* asPotContents() = 0;
    virtual IEnergyCell* asEnergyCell() = 0;
    virtual IKrakenCell* asKrakenCell() = 0;
    virtual ILayeredSceneObject* asLayeredSceneObject() = 0;
    virtual bool isEnergySourceOf(const std::string& colour) = 0;
    virtual void startPreview(IUnlockProcessor* processor) = 0;
    virtual void endPreview() = 0;
    virtual void sparkle() = 0;
    virtual bool isAwaitingReward() = 0;
    // The cell's place in identity order (nextIdentityTag at construction).
    virtual uint64_t getIdentityTag() const = 0;
    virtual bool canSwitch() = 0;
    virtual bool isIdle() = 0;
    // false: the left button, true: the right one.
    virtual void onClick(bool rightButton) = 0;
    virtual void becomeIdle() = 0;
    virtual void becomeInactive() = 0;
    virtual bool isPreviewing() = 0;
    virtual bool canPreview() = 0;
    virtual void setClashing(bool clashing, bool low) = 0;
    virtual bool joinUnlockProcessor(IUnlockProcessor* processor) = 0;
    virtual IUnlockProcessor* getUnlockProcessor() = 0;
    virtual void startReward(const std::string& colour) = 0;
    virtual void popWithoutEffect() = 0;
    virtual void setRewardFinishDelay(float seconds) = 0;
    virtual void armRewardFinish() = 0;
    virtual void advancePathMeter() = 0;
    virtual bool advancesPathMeter() = 0;
    virtual bool isUnsettled() = 0;
    virtual bool isRewardSequenceDone() = 0;
    virtual void notifyStateHook(void* argument) = 0;
    virtual void takeTurn() = 0;
    virtual void onLevelBroadcast() = 0;
    virtual void playSounds(const std::string& eventName) = 0;
    virtual void zapWithLightning(const std::string& colour) = 0;
    virtual void forgetLevel() = 0;
    virtual INormalGameLevel* getLevel() = 0;
    virtual std::string getCloneSpawn() = 0;
    virtual bool isIndestructible() = 0;
    virtual ITooltipFocus* asTooltipFocus() = 0;
    virtual bool isLightningZapped() = 0;
    virtual bool canBeCrushedByMinotaur() = 0;
    virtual bool canFall() = 0;
    // Seconds drawn from the range [minimum, maximum].
    virtual void startTimeBomb(float minimum, float maximum) = 0;
    virtual void switchOnLevelDone(float delay, float speed) = 0;
    virtual void scheduleLevelDoneSwitch(float delay) = 0;
    virtual const engine::Vector2<float>& getRewardOrigin() = 0;
    virtual void setRewardOrigin(float x, float y) = 0;
    virtual bool isRewardOriginUnset() = 0;
    virtual void skipLevelUnregister() = 0;
    virtual void setRewardEndDelay(float seconds) = 0;
    virtual void endSpawnSickness() = 0;
    virtual void markCrushedByMinotaur() = 0;
    virtual void setHeld(bool held) = 0;
    virtual bool canBeZappedByMedusa() = 0;
    virtual std::string getDebugName() = 0;
    virtual bool countsInPathLength() = 0;
    // While any blocker is registered the cell is not settled (not counted).
    virtual void setSettleBlocker(const void* blocker, bool add) = 0;
    // The name of the cell's state ("Idle", "Reward", ...), for reports of a
    // board that cannot go on; "none" before the cell has a state.
    virtual std::string getStateName() = 0;

protected:
    ~IGameCell() = default;
};
