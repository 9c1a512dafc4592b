/*
 * Runs one cell's reward once the sparkle reaches it. Enter counts the class's stats once per
 * cell, sets the crossed images and makes the named reward through one shared finder. Update runs
 * the reward and gives it when armed and the cell's finish delay is spent. Once the reward has
 * finished, update hands the cell to the unlock processor, or, with none, pops or resets it after
 * the end delay. Exit gives a reward that had not finished and clears the name override.
 */
#include "source/game/board/cell/RewardState.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/game/board/PathID.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/ICellReward.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ISceneObject.h"

#include <utility>
#include <vector>

namespace {

const char* layerSetOf(bool extra)
{
    return extra ? "extra" : "primary";
}

CBaseCell::RewardState::RewardFinder& rewardFinder()
{
    // One finder serves every cell; until setRewardFinder installs one it is empty, and any named
    // reward then ends in the fatal error.
    static CBaseCell::RewardState::RewardFinder finder;
    return finder;
}

} // namespace

CBaseCell::RewardState::RewardFinder CBaseCell::RewardState::setRewardFinder(RewardFinder finder)
{
    return std::exchange(rewardFinder(), std::move(finder));
}

CBaseCell::RewardState::RewardState() = default;
CBaseCell::RewardState::~RewardState() = default;

void CBaseCell::RewardState::enter()
{
    CBaseCell* c = cell();
    // statsCounted_ lives on the cell, so a cell that comes back to this state is not counted
    // again.
    if (!c->statsCounted_) {
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
            const std::vector<std::string> stats(c->dataClass->gameStats.begin(), c->dataClass->gameStats.end());
            if (!stats.empty())
                manager->updateStats(stats, 1.0f);
        }
        c->statsCounted_ = true;
    }
    c->setSwitchTarget("", "normal", "default");
    endDelay_ = kEndDelay;
    if (!c->zapCondition_.empty())
        c->setImageCondition(c->zapCondition_, false);
    c->imageStack_->setCondition("crossed", true);
    c->imageStack_->setImageStateFromFour(layerSetOf(c->extraReward_), c->rewardColour_, "sparklecrossed",
                                          "prereward", false);
    if (INormalGameLevel* level = c->getLevel())
        level->setCellPending(c, true);
    c->onRewardStart();
    armed_ = false;
    given_ = false;
    startReward(rewardName());
}

std::string CBaseCell::RewardState::rewardName() const
{
    CBaseCell* c = cell();
    // A non-empty name from the cell wins over the class's colour table.
    std::string name = c->getRewardName();
    if (!name.empty())
        return name;
    const auto& rewards = c->dataClass->colourRewards;
    auto found = rewards.find(c->energizeColour_);
    // Once the sparkle's path look covers the energiser's, the segment no
    // longer reports the network's colour: the colour the unlock processor
    // gave the cell at its preview names the reward then.
    if (found == rewards.end())
        found = rewards.find(c->rewardColour_);
    // No entry for either colour: an empty name, which startReward treats as no reward.
    if (found == rewards.end())
        return {};
    return c->extraReward_ ? found->second.extraReward : found->second.reward;
}

void CBaseCell::RewardState::startReward(const std::string& name)
{
    CBaseCell* c = cell();
    engine::Component* layer = c->imageStack_->findLayer("reward");
    // Falls back to the cell's third layer item; the layer is shown even when no reward is made.
    if (!layer)
        layer = c->getLayerItem(2);
    if (layer) {
        layer->setVisible(true);
        layer->setAlpha(1.0f);
    }
    if (reward_) {
        reward_->removeFromScene();
        reward_ = nullptr;
    }
    // With no reward, reward_ stays null: update goes straight to the processor or the end delay,
    // and the sequence counts as done.
    if (name.empty() || name == "__noreward")
        return;
    if (rewardFinder())
        reward_ = rewardFinder()(name);
    if (!reward_)
        engine::fatalError("Could not spawn reward \"%s\"", name.c_str());
    // One line per payout, so that a log shows what play paid.
    if (engine::Engine* engine = engine::getEngine())
        engine->log("CELL %s PAYS REWARD %s\n", c->dataClass->name.c_str(), name.c_str());
    reward_->setExtra(c->extraReward_);
    reward_->build();
    reward_->setCell(c);
    // The reward's scene item is attached only when the layer is a container.
    if (auto* container = dynamic_cast<engine::Container*>(layer))
        if (ISceneObject* object = reward_->asSceneObject())
            container->addChild(object->getSceneItem());
    reward_->start();
    if (c->extraReward_)
        if (IPathHost* host = c->asPathHost())
            if (ICellPathSegment* segment = host->getActiveSegment())
                segment->setPathID(PathID(""));
}

void CBaseCell::RewardState::giveReward()
{
    if (!reward_)
        return;
    CBaseCell* c = cell();
    // Set before give, so update does not give this reward again.
    given_ = true;
    reward_->give();
    c->playSounds("onreward");
    c->imageStack_->setImageStateFromFour(layerSetOf(c->extraReward_), c->rewardColour_, "sparklecrossed",
                                          "postreward", true);
}

void CBaseCell::RewardState::update(float seconds)
{
    CBaseCell* c = cell();
    if (reward_) {
        reward_->update(seconds);
        // An armed reward is given once its finish delay has run out; a
        // delay drawn as 0 has run out at once (it once left the reward
        // waiting, and its cell holding the board busy, for ever).
        if (armed_ && !given_) {
            // Example: a delay of 0.5 s with 0.2 s frames gives the reward on the third update,
            // leaving -1 to mark the delay spent.
            if (c->rewardFinishDelay_ > 0.0f)
                c->rewardFinishDelay_ -= seconds;
            if (c->rewardFinishDelay_ <= 0.0f) {
                c->rewardFinishDelay_ = -1.0f;
                giveReward();
            }
        }
    }
    if (reward_ && !reward_->isFinished())
        return;
    if (IUnlockProcessor* processor = c->getUnlockProcessor()) {
        // This runs on every update that gets here while a processor exists; the processor decides
        // what happens to the cell.
        processor->takeRewardedCell(c);
        return;
    }
    // Counted only without a processor: 30 s on entry, or whatever setRewardEndDelay set.
    endDelay_ -= seconds;
    if (endDelay_ >= 0.0f)
        return;
    // Reset before the pop or reset, so a cell that stays in this state waits a full delay again.
    endDelay_ = kEndDelay;
    // The pop may make the pot let go of the cell.
    RefPtr<CBaseCell> keep = c->selfReference();
    if (c->isIndestructible())
        c->resetToNormal();
    else
        c->pop();
}

bool CBaseCell::RewardState::isRewardSequenceDone()
{
    return !reward_ || reward_->isDone();
}

void CBaseCell::RewardState::exit()
{
    CBaseCell* c = cell();
    // An unfinished reward is given on leaving, so a stay cut short still pays it.
    if (reward_ && !reward_->isFinished())
        giveReward();
    c->rewardNameOverride_.clear();
    c->onRewardEnd();
}
