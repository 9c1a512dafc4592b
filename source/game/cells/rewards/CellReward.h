// One cell's reward: its own image layers and two timelines of actions. In
// the preparing phase it starts the actions leading up to the payout, in the
// giving phase those that pay out (coins, stars, lightning, time), each group
// at its delay; it is done preparing once the preparing timeline has started
// and its actions have finished, and finished once the giving phase has.
#pragma once

#include "engine/RefPtr.h"
#include "engine/StaticStateMachine.h"
#include "source/data/CellRewardClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/cells/rewards/CellRewardAction.h"
#include "source/game/cells/rewards/CellRewardBase.h"

#include <memory>
#include <vector>

class CellImageLayerStack;

class CellReward : public CellRewardBase, public VornhelmClassInstance<CellRewardClass> {
public:
    class CellRewardState;
    class CellRewardInitState;
    class CellRewardPreparingState;
    class CellRewardGivingState;
    class CellDoneRewardState;

    explicit CellReward(CellRewardClass* rewardClass);
    ~CellReward() override;

    bool update(float seconds) override;
    void build() override;
    void start() override;
    void give() override;
    bool isDone() override;

    CellImageLayerStack* getLayerStack() const { return layerStack_.get(); }

private:
    // One phase's timeline: its cursor, its time and its running actions.
    struct Phase {
        const CellRewardClass::Timeline* timeline = nullptr;
        CellRewardClass::Timeline::const_iterator cursor;
        float elapsed = 0.0f;
        std::vector<RefPtr<CellRewardAction>> running;  // in the order started

        bool exhausted() const { return cursor == timeline->end(); }
    };

    // The phase begins with the timeline and starts what is due at once.
    void beginPhase(Phase& phase, const CellRewardClass::Timeline& timeline, const char* viewMode);
    // Starts every action whose delay has come; whether a delay remains.
    bool runDueActions(Phase& phase);
    void updateActions(Phase& phase, float seconds);
    void showState(const std::string& mode);

    RefPtr<CellImageLayerStack> layerStack_;
    Phase preparing_;
    Phase giving_;
    std::unique_ptr<CellRewardInitState> init_;
    std::unique_ptr<CellRewardPreparingState> preparingState_;
    std::unique_ptr<CellRewardGivingState> givingState_;
    std::unique_ptr<CellDoneRewardState> done_;
    StaticStateMachine<CellReward> machine_;
};
