/*
 * Runs a cell reward through a four-state machine: init on construction, preparing on start,
 * giving on give, and done once the giving timeline is used up and its actions have finished. Both
 * phases work the same way. beginPhase resets the phase's clock and cursor and starts the actions
 * due at once. Each update then moves the clock on, starts every group whose delay has come and
 * updates the running actions, dropping those that report they are finished.
 */
#include "source/game/cells/rewards/CellReward.h"

#include "engine/Container.h"
#include "engine/FatalError.h"
#include "engine/StaticState.h"
#include "source/data/CellRewardActionClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/cells/CellImageLayerStack.h"

#include <algorithm>

// The states answer isDone; the others only switch phases.
class CellReward::CellRewardState : public StaticState<CellReward> {
public:
    // Init keeps this default, so a reward that has not started is never done.
    virtual bool isDone() { return false; }
};

class CellReward::CellRewardInitState : public CellRewardState {};

class CellReward::CellDoneRewardState : public CellRewardState {
public:
    bool isDone() override { return true; }
};

class CellReward::CellRewardPreparingState : public CellRewardState {
public:
    void enter() override
    {
        CellReward* r = getOwner();
        playSounds(r->dataClass->prepareSounds);
        // The prepare sounds start before any action due at time zero.
        r->beginPhase(r->preparing_, r->dataClass->prepareActions, "preparing");
    }
    void update(float seconds) override
    {
        CellReward* r = getOwner();
        // The clock moves on before dispatch, so a group with a delay of 0.5 starts on the first
        // update whose summed time reaches 0.5.
        r->preparing_.elapsed += seconds;
        r->runDueActions(r->preparing_);
        r->updateActions(r->preparing_, seconds);
    }
    bool isDone() override
    {
        const Phase& phase = getOwner()->preparing_;
        // This only reports readiness: preparing never moves on by itself, and give must be called
        // to leave it.
        return phase.running.empty() && phase.exhausted();
    }
};

class CellReward::CellRewardGivingState : public CellRewardState {
public:
    void enter() override
    {
        CellReward* r = getOwner();
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        // The score event fires once, on entering giving, at the reward's centre.
        if (manager && !r->dataClass->scoreEvent.empty())
            manager->fireEvents(r->dataClass->scoreEvent, r->getCenter(), 0, "");
        playSounds(r->dataClass->giveSounds);
        r->beginPhase(r->giving_, r->dataClass->giveActions, "giving");
    }
    void update(float seconds) override
    {
        CellReward* r = getOwner();
        r->giving_.elapsed += seconds;
        const bool more = r->runDueActions(r->giving_);
        r->updateActions(r->giving_, seconds);
        // The phase moves to done only when no group is left to start and none is still running,
        // so one long-running action holds it open.
        if (!more && r->giving_.running.empty())
            r->machine_.changeState(r->done_.get());
    }
    // Only leaving giving sets finished_, and from giving the machine moves only to done.
    void exit() override { getOwner()->finished_ = true; }
    // Giving counts as done from its first frame, while its actions still run.
    bool isDone() override { return true; }
};


CellReward::CellReward(CellRewardClass* rewardClass)
    : VornhelmClassInstance<CellRewardClass>(rewardClass),
      init_(std::make_unique<CellRewardInitState>()),
      preparingState_(std::make_unique<CellRewardPreparingState>()),
      givingState_(std::make_unique<CellRewardGivingState>()),
      done_(std::make_unique<CellDoneRewardState>()),
      machine_(this)
{
    // Both cursors start at the end of their timeline, so exhausted() has a valid end to compare
    // against and reads true until beginPhase moves the cursor.
    preparing_.timeline = &rewardClass->prepareActions;
    preparing_.cursor = preparing_.timeline->end();
    giving_.timeline = &rewardClass->giveActions;
    giving_.cursor = giving_.timeline->end();
    // Starting in init keeps isDone false until start or give.
    machine_.changeState(init_.get());
}

CellReward::~CellReward() = default;

void CellReward::build()
{
    layerStack_ = new CellImageLayerStack;
    layerStack_->addLayers(dataClass->layerOrder, dataClass->layers);
    // The stack's scene item is attached only when this reward's own scene item is a container.
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->addChild(layerStack_->getSceneItem());
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // The stats are counted once for each build, with a weight of 1.
    if (manager && !dataClass->gameStats.empty())
        manager->updateStats(std::vector<std::string>(dataClass->gameStats.begin(), dataClass->gameStats.end()),
                             1.0f);
}

void CellReward::start()
{
    machine_.changeState(preparingState_.get());
}

void CellReward::give()
{
    machine_.changeState(givingState_.get());
}

bool CellReward::isDone()
{
    auto* state = static_cast<CellRewardState*>(machine_.getCurrentState());
    return state && state->isDone();
}

bool CellReward::update(float seconds)
{
    // A reward that nothing references yet is not wrapped; only one that is already held is kept
    // alive for this call.
    const RefPtr<CellReward> keep = getRefCount() > 0 ? this : nullptr;
    if (layerStack_)
        layerStack_->update(seconds);
    if (StaticState<CellReward>* state = machine_.getCurrentState())
        state->update(seconds);
    // Returns whether the reward has finished, not whether its state reports done.
    return isFinished();
}

void CellReward::showState(const std::string& mode)
{
    if (layerStack_)
        layerStack_->setImageStateFromThree(getLayerSetName(), "reward", mode);
}

void CellReward::beginPhase(Phase& phase, const CellRewardClass::Timeline& timeline, const char* viewMode)
{
    showState(viewMode);
    phase.timeline = &timeline;
    phase.elapsed = 0.0f;
    // The cursor walks forward from the first group and runDueActions stops at the first group not
    // yet due, so the timeline is read in its own order of delays.
    phase.cursor = timeline.begin();
    runDueActions(phase);
}

bool CellReward::runDueActions(Phase& phase)
{
    // One call can start several groups when a long frame passes more than one delay: elapsed
    // jumping from 0 to 1.0 starts the groups at 0.2 and 0.8 together.
    while (!phase.exhausted() && phase.cursor->first <= phase.elapsed) {
        for (const RefPtr<CellRewardActionClass>& entry : phase.cursor->second) {
            RefPtr<CellRewardAction> action = createRewardAction(*entry);
            // An action type that cannot be created is fatal, not skipped.
            if (!action)
                engine::fatalError("COULD NOT CREATE REWARD ACTION \"%s\"", entry->action.c_str());
            action->setCell(cell_);
            action->setReward(this);
            // The action is added to running before its start is called.
            phase.running.push_back(action);
            action->start();
            const std::string viewMode = entry->params.getString("viewmode", "");
            // A non-empty viewmode switches the reward's layers, and the last entry started wins.
            if (!viewMode.empty())
                showState(viewMode);
        }
        ++phase.cursor;
    }
    return !phase.exhausted();
}

void CellReward::updateActions(Phase& phase, float seconds)
{
    // Loops over a copy, so erasing finished actions from the phase does not disturb the loop.
    const std::vector<RefPtr<CellRewardAction>> running = phase.running;
    for (const RefPtr<CellRewardAction>& action : running)
        if (action->update(seconds)) {
            action->finish();
            // Erases by value, so every entry holding this action is removed.
            std::erase(phase.running, action);
        }
}
