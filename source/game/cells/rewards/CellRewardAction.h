// One piece of a reward's payout, started by the reward's timeline: made by
// its type word (createRewardAction, through the makers of
// RewardActionWords), given the reward's cell and the reward, started once,
// updated each frame until it answers finished, then finished.
// The actions here do their work in start and finish at their first update.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"

class CellRewardActionClass;
class ICellReward;
class IGameCell;

namespace engine {
class Params;
}

class CellRewardAction : public engine::Object {
public:
    explicit CellRewardAction(const engine::Params& params) : params_(params) {}
    ~CellRewardAction() override = default;

    virtual void start() = 0;
    // True when the action is over.
    virtual bool update(float) { return true; }
    virtual void finish() {}

    void setCell(IGameCell* cell) { cell_ = cell; }
    void setReward(ICellReward* reward) { reward_ = reward; }
    const engine::Params& getParams() const { return params_; }

protected:
    const engine::Params& params_;  // the entry's, not owned
    IGameCell* cell_ = nullptr;       // not counted
    ICellReward* reward_ = nullptr;   // not counted
};

// Fills the maker of every word of RewardActionWords with its action kind
// ("popcoin", "lightning", "frenzylightning", "star", "time"); a word of the
// table left without a maker is a fatal error here. Run by
// registerRewardFactories.
void registerRewardActionMakers();

// The action of the entry's "action" word (exact), made by that word's maker,
// or null for a word outside the table.
RefPtr<CellRewardAction> createRewardAction(const CellRewardActionClass& entry);
