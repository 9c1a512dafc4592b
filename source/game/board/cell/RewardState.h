// The cell paying its reward: it shows the sparkle crossing, makes the reward
// its class names for the colour (or its override) in the "reward" layer,
// runs it, gives it when armed and the finish delay runs out, and then hands
// itself to the unlock processor, which decides its end. Without a processor
// it pops (or, indestructible, is reset) once the end delay runs out.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/board/cell/GameCellState.h"

#include <functional>

class ICellReward;

class CBaseCell::RewardState : public CBaseCell::GameCellState {
public:
    // The time the cell waits for a processor before it ends by itself.
    static constexpr float kEndDelay = 30.0f;

    // Makes the reward of a name (null when none results). The rewards sit
    // above the cell base, so their registration fills this at start.
    using RewardFinder = std::function<RefPtr<ICellReward>(const std::string& name)>;
    // Installs the finder and returns the one it replaces.
    static RewardFinder setRewardFinder(RewardFinder finder);

    RewardState();
    ~RewardState() override;

    void enter() override;
    void exit() override;
    void update(float seconds) override;
    bool isInReward() override { return true; }
    bool isAwaitingReward() override { return true; }
    bool isBusy() override { return true; }
    std::string getDebugName() override { return "Reward"; }
    bool canPreview() override { return false; }
    bool canInterrupt() override { return false; }
    void armRewardFinish() override { armed_ = true; }
    bool isRewardSequenceDone() override;
    void setRewardEndDelay(float seconds) override { endDelay_ = seconds; }

    // Starts the reward's payout, with its sounds and images.
    void giveReward();
    ICellReward* getReward() const { return reward_.get(); }
    bool isArmed() const { return armed_; }
    float getEndDelay() const { return endDelay_; }

private:
    // The reward's name: the cell's own, else its class's for the colour.
    std::string rewardName() const;
    // Makes and starts the named reward in the cell's reward layer.
    void startReward(const std::string& name);

    RefPtr<ICellReward> reward_;
    bool armed_ = false;
    bool given_ = false;  // the reward was given in this stay
    float endDelay_ = kEndDelay;
};
