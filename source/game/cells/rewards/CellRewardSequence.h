// Several rewards run on one cell one after another: while preparing it makes
// a child reward per step, cycling through its names, each a random step away
// from the one before around the cell's reward origin; while giving it gives
// them one per step, the last made first, and is finished once every child
// has finished.
#pragma once

#include "engine/RefPtr.h"
#include "engine/StaticStateMachine.h"
#include "source/data/CellRewardSequenceClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/cells/rewards/CellRewardBase.h"

#include <cstddef>
#include <memory>
#include <vector>

class CellRewardSequence : public CellRewardBase, public VornhelmClassInstance<CellRewardSequenceClass> {
public:
    class CellRewardSequenceState;
    class CellRewardSequenceInitState;
    class CellRewardSequencePreparingState;
    class CellRewardSequenceGivingState;
    class CellDoneRewardState;

    explicit CellRewardSequence(CellRewardSequenceClass* sequenceClass);
    ~CellRewardSequence() override;

    void removeFromScene() override;
    bool update(float seconds) override;
    void build() override;
    void start() override;
    void give() override;
    bool isDone() override;

    const std::vector<RefPtr<ICellReward>>& getChildren() const { return children_; }
    // How many children it makes: "size" (which the loader sets to the
    // number of names when it is not written); never below 0.
    int getSize() const;

private:
    void spawnChild();

    std::vector<RefPtr<ICellReward>> children_;
    std::size_t nameCursor_ = 0;
    float stepTimer_ = 0.0f;
    int giveIndex_ = -1;
    std::unique_ptr<CellRewardSequenceInitState> init_;
    std::unique_ptr<CellRewardSequencePreparingState> preparing_;
    std::unique_ptr<CellRewardSequenceGivingState> giving_;
    std::unique_ptr<CellDoneRewardState> done_;
    StaticStateMachine<CellRewardSequence> machine_;
};
