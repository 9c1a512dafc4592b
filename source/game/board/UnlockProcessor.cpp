/*
 * Runs one unlock through a fixed set of states owned by the processor: Init, then
 * CollectingPaths, then UnlockingNetwork, then GivingRewards, then Dead, with cancel taking
 * CollectingPaths straight to Dead. Each public call forwards to the current state, and each state
 * answers only the calls that matter in its phase. update first plays any queued sounds and then
 * ticks the state. Its result is true when the processor has nothing more to do. While unlocking,
 * the sparkles pull segments through nextSegmentFor and report back through the onSparkle methods,
 * which time each cell's reward and pass notices to adopted cells.
 */
#include "source/game/board/UnlockProcessor.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/PathImageClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/UnlockSparkle.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ILayeredSceneObject.h"

#include <algorithm>

// Default answers for every state: Midas events allowed, nothing collected, cancel and adoption
// ignored, no segment handed out, and a tick that reports not done.
class UnlockProcessor::UnlockProcessorState : public StaticState<UnlockProcessor> {
public:
    virtual bool allowsMidasEvents() { return true; }
    virtual bool isCollecting() { return false; }
    virtual bool isCollectingPaths() { return false; }
    virtual void addNetwork(const PathSegmentList&) {}
    virtual void cancel() {}
    virtual std::string getName() { return "BASE!"; }
    virtual ICellPathSegment* nextSegmentFor(UnlockSparkle*) { return nullptr; }
    virtual bool adoptCell(IGameCell*, IGameCell*) { return false; }
    virtual bool tickState(float) { return false; }

protected:
    UnlockProcessor* processor() const { return getOwner(); }
};

// Counts as collecting so the first completed path is offered here; the first addNetwork moves on
// to CollectingPaths.
class UnlockProcessor::InitState : public UnlockProcessorState {
public:
    bool isCollecting() override { return true; }
    void addNetwork(const PathSegmentList& path) override;
    std::string getName() override { return "Init"; }
};

class UnlockProcessor::CollectingPathsState : public UnlockProcessorState {
public:
    // Queues the preview sounds and starts the grace timer; collect repeats both for every new
    // path, so each path restarts the grace time.
    void enter() override
    {
        UnlockProcessor* p = processor();
        p->queuedSounds_.assign(p->dataClass->previewSounds.begin(), p->dataClass->previewSounds.end());
        p->graceTimer_ = p->dataClass->loopCompleteGraceTime;
    }
    bool isCollecting() override { return true; }
    bool isCollectingPaths() override { return true; }
    void addNetwork(const PathSegmentList& path) override { processor()->collect(path); }
    void cancel() override;
    std::string getName() override { return "CollectingPaths"; }
    bool tickState(float seconds) override;
};

class UnlockProcessor::UnlockingNetworkState : public UnlockProcessorState {
public:
    void enter() override { processor()->beginUnlock(); }
    // A combo emote chosen in beginUnlock holds back Midas events for the rest of this state.
    bool allowsMidasEvents() override { return !processor()->comboEmotePlaying_; }
    std::string getName() override { return "UnlockingNetwork"; }
    // Each sparkle's cursor is a (path, index) pair. A path of 3 segments hands out segments 0, 1
    // and 2, then null, as does an unknown sparkle.
    ICellPathSegment* nextSegmentFor(UnlockSparkle* sparkle) override
    {
        auto& cursors = processor()->sparkleCursors_;
        const auto it = cursors.find(sparkle);
        if (it == cursors.end() || it->second.second >= it->second.first.size())
            return nullptr;
        return it->second.first[it->second.second++];
    }
    // Adoption works only in this state and only for a cell that agrees to join. The cell is kept
    // alive, listed under its source cell for notices and popping, and waited on as a reward cell.
    bool adoptCell(IGameCell* source, IGameCell* cell) override
    {
        UnlockProcessor* p = processor();
        if (!cell || !cell->joinUnlockProcessor(p))
            return false;
        p->hold(cell);
        p->adoptedCells_[source].push_back(cell);
        p->rewardCells_.push_back(cell);
        return true;
    }
    bool tickState(float seconds) override;
};

class UnlockProcessor::GivingRewardsState : public UnlockProcessorState {
public:
    void enter() override { processor()->beginGiving(); }
    std::string getName() override { return "GivingRewards"; }
    // Waits until takeRewardedCell has removed every cell still on the board, then finishes;
    // finish moves to Dead before true is returned.
    bool tickState(float) override
    {
        UnlockProcessor* p = processor();
        // A cell popped mid-run never hands itself back.
        auto& waiting = p->cellsAwaitingFinish_;
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [](IGameCell* cell) { return !isOnBoard(cell); }),
                      waiting.end());
        if (!waiting.empty())
            return false;
        p->finish();
        return true;
    }
};

class UnlockProcessor::DeadState : public UnlockProcessorState {
public:
    std::string getName() override { return "Dead"; }
    bool tickState(float) override { return true; }
};

// The state is changed first so CollectingPaths::enter runs, then the path goes to the new state,
// which collects it.
void UnlockProcessor::InitState::addNetwork(const PathSegmentList& path)
{
    UnlockProcessor* p = processor();
    p->changeState(p->collectingState_.get());
    p->currentState()->addNetwork(path);
}

void UnlockProcessor::CollectingPathsState::cancel()
{
    UnlockProcessor* p = processor();
    // Holds a reference so the processor stays alive to the end of this call, whatever ending the
    // previews or the state change does with other references.
    const RefPtr<UnlockProcessor> keep = p;
    for (const PathSegmentList& path : p->networks_)
        for (ICellPathSegment* segment : path)
            segment->endPreview();
    p->networks_.clear();
    p->changeState(p->deadState_.get());
}

// Nothing collected means nothing to do. Otherwise the timer counts down. For example, a grace of
// 0.5 with ticks of 0.3 reaches 0.2 and then -0.1, which starts the unlock. A grace of exactly 0
// unlocks on the first tick.
bool UnlockProcessor::CollectingPathsState::tickState(float seconds)
{
    UnlockProcessor* p = processor();
    if (p->networks_.empty())
        return true;
    if (p->graceTimer_ < 0.0f)
        return false;  // a negative grace time holds the preview until a cancel
    p->graceTimer_ -= seconds;
    if (p->graceTimer_ < 0.0f)
        p->changeState(p->unlockingState_.get());
    return false;
}

// Waits in order for every sparkle to finish, then for the pre-reward delay, then for every reward
// cell still on the board to finish its reward sequence.
bool UnlockProcessor::UnlockingNetworkState::tickState(float seconds)
{
    UnlockProcessor* p = processor();
    if (p->networks_.empty())
        return true;
    if (p->tickSparkles(seconds))
        return false;
    if (p->preRewardTimer_ > 0.0f) {
        p->preRewardTimer_ -= seconds;
        return false;
    }
    for (IGameCell* cell : p->rewardCells_)
        if (isOnBoard(cell) && !cell->isRewardSequenceDone())
            return false;
    p->changeState(p->givingState_.get());
    return false;
}

// Compares segment by segment by identity; when one path is a prefix of the other, the shorter
// sorts first.
bool UnlockProcessor::PathLess::operator()(const PathSegmentList& a, const PathSegmentList& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), IdentityLess());
}

// The states are built before stateMachine_ because they are declared before it, so Init can be
// entered at once.
UnlockProcessor::UnlockProcessor(UnlockProcessorClass* processorClass)
    : VornhelmClassInstance<UnlockProcessorClass>(processorClass),
      initState_(std::make_unique<InitState>()),
      collectingState_(std::make_unique<CollectingPathsState>()),
      unlockingState_(std::make_unique<UnlockingNetworkState>()),
      givingState_(std::make_unique<GivingRewardsState>()),
      deadState_(std::make_unique<DeadState>()),
      stateMachine_(this)
{
    stateMachine_.changeState(initState_.get());
}

UnlockProcessor::~UnlockProcessor() = default;

UnlockProcessor::UnlockProcessorState* UnlockProcessor::currentState() const
{
    return static_cast<UnlockProcessorState*>(stateMachine_.getCurrentState());
}

void UnlockProcessor::changeState(UnlockProcessorState* state)
{
    stateMachine_.changeState(state);
}

std::string UnlockProcessor::getStateName() const
{
    UnlockProcessorState* state = currentState();
    return state ? state->getName() : "none";
}

// The sounds are moved out and the queue is cleared before playing, so the queue is empty whatever
// the move leaves behind.
bool UnlockProcessor::update(float seconds)
{
    if (!queuedSounds_.empty()) {
        const std::vector<std::string> sounds = std::move(queuedSounds_);
        queuedSounds_.clear();
        playSounds(sounds);
    }
    UnlockProcessorState* state = currentState();
    return state ? state->tickState(seconds) : false;
}

void UnlockProcessor::addNetwork(const PathSegmentList& path)
{
    if (UnlockProcessorState* state = currentState())
        state->addNetwork(path);
}

void UnlockProcessor::cancel()
{
    if (UnlockProcessorState* state = currentState())
        state->cancel();
}

bool UnlockProcessor::adoptCell(IGameCell* source, IGameCell* cell)
{
    UnlockProcessorState* state = currentState();
    return state ? state->adoptCell(source, cell) : false;
}

bool UnlockProcessor::isCollecting()
{
    UnlockProcessorState* state = currentState();
    return state ? state->isCollecting() : false;
}

bool UnlockProcessor::allowsMidasEvents()
{
    UnlockProcessorState* state = currentState();
    // With no state, Midas events are allowed, as in the base state.
    return state ? state->allowsMidasEvents() : true;
}

ICellPathSegment* UnlockProcessor::nextSegmentFor(UnlockSparkle* sparkle)
{
    UnlockProcessorState* state = currentState();
    return state ? state->nextSegmentFor(sparkle) : nullptr;
}

IEnergyCell* UnlockProcessor::firstEnergyCell() const
{
    // The first path in PathSet order, through its first segment's host; null when the host is not
    // an energy cell.
    if (networks_.empty() || networks_.begin()->empty())
        return nullptr;
    IPathHost* host = networks_.begin()->front()->getHost();
    IGameCell* cell = host ? host->asGameCell() : nullptr;
    return cell ? cell->asEnergyCell() : nullptr;
}

std::string UnlockProcessor::getPreviewImageClass()
{
    IEnergyCell* cell = firstEnergyCell();
    return cell ? cell->getPreviewPathImageClass() : std::string();
}

std::string UnlockProcessor::getSparkleImageClass()
{
    IEnergyCell* cell = firstEnergyCell();
    return cell ? cell->getSparklePathImageClass() : std::string();
}

std::string UnlockProcessor::getRewardColour()
{
    // The colour comes from the data item named by the preview image class; it is empty when there
    // is no energy cell or no such item.
    const PathImageClass* imageClass = findDataItemAs<PathImageClass>(getPreviewImageClass());
    return imageClass ? imageClass->energizeColour : std::string();
}

void UnlockProcessor::takeRewardedCell(IGameCell* cell)
{
    // Removes every entry for the cell; a cell that was never awaited is ignored.
    cellsAwaitingFinish_.erase(std::remove(cellsAwaitingFinish_.begin(), cellsAwaitingFinish_.end(), cell),
                               cellsAwaitingFinish_.end());
}

// Stores a path once, whichever way round it was reported. A path is turned so its front is no
// greater by identity than its back: [C, B, A] with A before C becomes [A, B, C]. A path already
// held is ignored, so it neither restarts the grace time nor previews again.
void UnlockProcessor::collect(const PathSegmentList& given)
{
    if (given.empty())
        return;
    PathSegmentList path = given;
    if (IdentityLess()(path.back(), path.front()))
        std::reverse(path.begin(), path.end());
    if (networks_.count(path))
        return;
    queuedSounds_.assign(dataClass->previewSounds.begin(), dataClass->previewSounds.end());
    graceTimer_ = dataClass->loopCompleteGraceTime;
    networks_.insert(path);
    hold(path);
    for (ICellPathSegment* segment : path) {
        if (auto* object = dynamic_cast<SceneObjectMixin*>(segment->asSceneObject())) {
            // Scene-object centres are summed here and averaged in finish to place the tally
            // splat.
            positionSum_ = positionSum_ + object->getCenter();
            ++positionCount_;
        }
        IPathHost* host = segment->getHost();
        IGameCell* cell = host ? host->asGameCell() : nullptr;
        // taggedCells_ makes sure a cell shared by several paths adds its path tags to tagCounts_
        // only once.
        if (cell && std::find(taggedCells_.begin(), taggedCells_.end(), cell) == taggedCells_.end()) {
            if (const CellClass* cellClass = cell->getCellClass())
                countNames(cellClass->pathTags, tagCounts_);
            taggedCells_.push_back(cell);
        }
        segment->startPreview(this);
    }
    // Paths are indexed by their first segment so beginUnlock can launch sparkles from one start;
    // both ends go into pathEnds_ for the endpoint bonus.
    pathsByFirstSegment_[path.front()].insert(path);
    pathEnds_.insert(path.front());
    pathEnds_.insert(path.back());
}

namespace {

IGameCell* cellOf(ICellPathSegment* segment)
{
    IPathHost* host = segment ? segment->getHost() : nullptr;
    return host ? host->asGameCell() : nullptr;
}

float draw(const UnlockProcessorClass::Range& range)
{
    // Maps engine::rand() linearly onto the range: 0 gives range.first and 32767 gives
    // range.second. For example, (2, 4) with 16383.5 gives 3.
    return range.first + static_cast<float>(engine::rand()) * (1.0f / 32767.0f) * (range.second - range.first);
}

} // namespace

void UnlockProcessor::beginUnlock()
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    comboEmotePlaying_ = false;
    // Only the first emote with any trigger met by the tag counts is used, even when it has no
    // Midas event. The break stops the search there.
    for (const UnlockProcessorClass::ComboEmote& emote : dataClass->comboEmotes) {
        const bool met = std::any_of(emote.triggers.begin(), emote.triggers.end(),
                                     [&](const auto& trigger) { return fitsCountLimits(trigger, tagCounts_); });
        if (!met)
            continue;
        if (!emote.midasEvent.empty()) {
            if (manager)
                manager->updateStats(std::vector<std::string>(emote.gameStats.begin(), emote.gameStats.end()), 1.0f);
            if (IVornhelmHud* hud = manager ? manager->getHud() : nullptr)
                hud->queueEvent(emote.midasEvent);
            comboEmotePlaying_ = true;
        }
        break;
    }
    // The delay runs in UnlockingNetwork's tick after the sparkles are done.
    preRewardTimer_ = dataClass->preRewardDelay;
    queuedSounds_.assign(dataClass->pathLockedInSounds.begin(), dataClass->pathLockedInSounds.end());
    // networkSegments_ is a set, so a segment shared by paths sparkles and is rewarded once;
    // countedCells_ gives the path length for stats and the pop sound.
    for (const PathSegmentList& path : networks_)
        for (ICellPathSegment* segment : path) {
            networkSegments_.insert(segment);
            IGameCell* cell = cellOf(segment);
            if (cell && cell->countsInPathLength())
                countedCells_.push_back(cell);
        }
    // Every segment starts sparkling before any segment is asked to pop its unused endpoints.
    for (ICellPathSegment* segment : networkSegments_)
        segment->sparkle();
    for (ICellPathSegment* segment : networkSegments_) {
        segment->requestPopUnusedEndpoints();
        if (IGameCell* cell = cellOf(segment))
            rewardCells_.push_back(cell);
    }
    // networks_ is not empty here, since CollectingPaths unlocks only after a path arrives.
    // Sparkles run only along the paths that start at the first path's first segment, and a copy
    // of that set is iterated.
    ICellPathSegment* first = networks_.begin()->front();
    const PathSet paths = pathsByFirstSegment_[first];
    for (const PathSegmentList& path : paths)
        launchSparkle(path);
    // The shared start is not an end, so the rest count toward the bonus. With paths A..B and
    // A..C, {A, B, C} becomes {B, C}, and the index is min(3, last index).
    pathEnds_.erase(first);
    if (manager && !dataClass->pathGameStats.empty())
        manager->updateStats(std::vector<std::string>(dataClass->pathGameStats.begin(), dataClass->pathGameStats.end()),
                             static_cast<float>(countedCells_.size()));
    const std::vector<int>& bonuses = dataClass->endpointBonuses;
    if (!bonuses.empty())
        tallyPoints_ += bonuses[std::min(pathEnds_.size() + 1, bonuses.size() - 1)];
}

void UnlockProcessor::launchSparkle(const PathSegmentList& path)
{
    if (dataClass->sparkles.empty()) {
        runPathWithoutSparkle(path);
        return;
    }
    // Each parameter is drawn separately from its own range in the picked description.
    const RefPtr<UnlockProcessorClass::SparkleDesc> desc = dataClass->sparkles.pick();
    const float maxSpeed = draw(desc->maxSpeed);
    const float accelDelay = draw(desc->accelDelay);
    const float accel = draw(desc->accel);
    const float delay = draw(desc->delay);
    const float speed = draw(desc->speed);
    RefPtr<UnlockSparkle> sparkle =
        new UnlockSparkle(this, desc->img, desc->fx, speed, delay, desc->fireSound, accel, accelDelay, maxSpeed);
    // liveSparkles_ holds the owning reference; the raw pointer keys the cursor and the progress
    // maps. The path length is the denominator of reward progress.
    liveSparkles_.insert(sparkle);
    sparkleCursors_[sparkle.get()] = {path, 0};
    sparkleLength_[sparkle.get()] = static_cast<float>(path.size());
}

void UnlockProcessor::runPathWithoutSparkle(const PathSegmentList& path)
{
    // Uses the null sparkle key, restarting its progress at 0 for each path, and gives the notices
    // in the order a running sparkle gives them: exit and entry at the crossing, reach, then leave
    // behind. The last segment gets its exit and left-behind after the loop.
    if (engine::Engine* e = engine::getEngine())
        e->log("WARNING: an unlock processor class has no sparkle; its paths are rewarded at once\n");
    // The notices a sparkle would give, in its order, under no sparkle's key.
    sparkleReached_[nullptr] = 0.0f;
    sparkleLength_[nullptr] = static_cast<float>(path.size());
    ICellPathSegment* previous = nullptr;
    for (ICellPathSegment* segment : path) {
        onSparkleExitedSegment(previous, nullptr);
        onSparkleEnteredSegment(segment, nullptr);
        onSparkleReachedSegment(segment, nullptr, true);
        onSparkleLeftBehind(previous, nullptr);
        previous = segment;
    }
    onSparkleExitedSegment(previous, nullptr);
    onSparkleLeftBehind(previous, nullptr);
}

bool UnlockProcessor::tickSparkles(float seconds)
{
    // A copy is ticked because sparkles remove themselves from liveSparkles_ during tick; the
    // copy's references keep each one alive through its own tick.
    const std::vector<RefPtr<UnlockSparkle>> ticking(liveSparkles_.begin(), liveSparkles_.end());
    for (const RefPtr<UnlockSparkle>& sparkle : ticking)
        sparkle->tick(seconds);  // a finished sparkle takes itself out (removeLiveSparkle)
    return !liveSparkles_.empty();
}

UnlockSparkle* UnlockProcessor::getLiveSparkle(size_t index) const
{
    // Indexes the multiset's order, which follows the RefPtr ordering rather than launch order.
    if (index >= liveSparkles_.size())
        return nullptr;
    return std::next(liveSparkles_.begin(), static_cast<std::ptrdiff_t>(index))->get();
}

void UnlockProcessor::removeLiveSparkle(UnlockSparkle* sparkle)
{
    // Erases a single entry, so a sparkle stored twice keeps one.
    for (auto it = liveSparkles_.begin(); it != liveSparkles_.end(); ++it)
        if (it->get() == sparkle) {
            liveSparkles_.erase(it);
            return;
        }
}

void UnlockProcessor::hold(const PathSegmentList& path)
{
    for (ICellPathSegment* segment : path) {
        // References are appended without deduplication; they last until the processor is
        // destroyed.
        heldSegments_.push_back(segment);
        hold(cellOf(segment));
    }
}

void UnlockProcessor::hold(IGameCell* cell)
{
    if (cell)
        heldCells_.push_back(cell);
}

bool UnlockProcessor::isOnBoard(IGameCell* cell)
{
    // A cell counts as on the board while it is pot contents that still has a pot.
    IPotContents* contents = cell ? cell->asPotContents() : nullptr;
    return contents && contents->getPot();
}

IGameCell* UnlockProcessor::boardCellOf(ICellPathSegment* segment)
{
    // The cell answers through its segment's host, so a cell on the board has one.
    IGameCell* cell = cellOf(segment);
    return isOnBoard(cell) ? cell : nullptr;
}

template <typename Notice>
void UnlockProcessor::noticeAdopted(ICellPathSegment* segment, Notice notice)
{
    IGameCell* cell = cellOf(segment);
    const auto found = cell ? adoptedCells_.find(cell) : adoptedCells_.end();
    if (found == adoptedCells_.end())
        return;
    // Iterates a copy because adoptCell appends to this same list while notices are passed.
    for (IGameCell* adopted : std::vector<IGameCell*>(found->second))
        if (IPathHost* host = isOnBoard(adopted) ? adopted->asPathHost() : nullptr)
            notice(host);
}

void UnlockProcessor::passNotice(ICellPathSegment* segment, void (IPathHost::*notice)(IUnlockProcessor*),
                                 bool activeOnly)
{
    // A non-null board cell implies the segment has a host, so the dereference below has one.
    if (!boardCellOf(segment))
        return;
    (segment->getHost()->*notice)(this);
    noticeAdopted(segment, [&](IPathHost* host) {
        if (activeOnly ? host->getActiveSegment() : host->getSegment())
            (host->*notice)(this);
    });
}

void UnlockProcessor::onSparkleEnteredSegment(ICellPathSegment* segment, UnlockSparkle*)
{
    passNotice(segment, &IPathHost::onSparkleEntered, false);
}

void UnlockProcessor::onSparkleReachedSegment(ICellPathSegment* segment, UnlockSparkle* sparkle, bool counted)
{
    // Notices stop once the cell has left the board.
    IGameCell* cell = boardCellOf(segment);
    if (!cell)
        return;
    segment->getHost()->onSparkleCrossed(this);
    if (const CellClass* cellClass = cell->getCellClass())
        for (const std::string& tag : cellClass->pathTags)
            fireTagEvent(tag, cell);
    // Only the sparkle's own segment advances its progress. Adopted cells below are reached with
    // counted false and share the same progress.
    if (counted)
        sparkleReached_[sparkle] += 1.0f;
    scheduleRewardFinish(segment, sparkle);
    noticeAdopted(segment, [this, sparkle](IPathHost* host) {
        if (ICellPathSegment* own = host->getSegment())
            onSparkleReachedSegment(own, sparkle, false);
    });
}

void UnlockProcessor::onSparkleExitedSegment(ICellPathSegment* segment, UnlockSparkle*)
{
    passNotice(segment, &IPathHost::onSparkleExited, true);
}

void UnlockProcessor::onSparkleLeftBehind(ICellPathSegment* segment, UnlockSparkle*)
{
    passNotice(segment, &IPathHost::onSparklePassed, true);
}

// Schedules each cell once. The delay is interpolated by progress: with rewardDelayRange (0.2,
// 1.0), length 4 and 2 reached, progress 0.5 gives 0.6 + 0.01 = 0.61 seconds.
void UnlockProcessor::scheduleRewardFinish(ICellPathSegment* segment, UnlockSparkle* sparkle)
{
    IGameCell* cell = cellOf(segment);
    if (!cell || std::find(cellsAwaitingFinish_.begin(), cellsAwaitingFinish_.end(), cell) != cellsAwaitingFinish_.end())
        return;
    const float length = sparkleLength_[sparkle];
    const float progress = length > 0.0f ? sparkleReached_[sparkle] / length : 0.0f;
    const auto& [lo, hi] = dataClass->rewardDelayRange;
    cell->setRewardFinishDelay(lo + progress * (hi - lo) + 0.01f);
    cellsAwaitingFinish_.push_back(cell);
}

// Events are matched in order and each tag fires at most once. Until the list is used up, only the
// next event's tags match, and the step is its rise in points. For example, points 10 then 25 give
// step 10 and then 15. After that, each new tag in the last event adds the last step: 40, 55 and
// so on.
void UnlockProcessor::fireTagEvent(const std::string& tag, IGameCell* cell)
{
    const auto& events = dataClass->tagEvents;
    if (tag.empty() || events.empty())
        return;
    if (std::find(firedTags_.begin(), firedTags_.end(), tag) != firedTags_.end())
        return;
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    ILayeredSceneObject* object = cell->asLayeredSceneObject();
    const engine::Vector2<float> centre = object ? object->getCenter() : engine::Vector2<float>();
    if (nextTagEvent_ >= events.size()) {
        const auto& last = events.back();
        if (!last.tags.count(tag))
            return;
        firedTags_.push_back(tag);
        tagEventPoints_ += tagEventStep_;
        if (manager)
            manager->fireEvents(last.splat, centre, tagEventPoints_, "");
        return;
    }
    const auto& event = events[nextTagEvent_];
    if (!event.tags.count(tag))
        return;
    ++nextTagEvent_;
    firedTags_.push_back(tag);
    tagEventStep_ = event.points - tagEventPoints_;
    tagEventPoints_ = event.points;
    if (manager)
        manager->fireEvents(event.splat, centre, event.points, "");
}

void UnlockProcessor::beginGiving()
{
    // The level is notified first, then every awaiting cell is armed, iterating a copy so the loop
    // is unaffected if the list changes meanwhile.
    if (level_)
        level_->notifyAllCells();
    queuedSounds_.assign(dataClass->rewardSounds.begin(), dataClass->rewardSounds.end());
    for (IGameCell* cell : std::vector<IGameCell*>(cellsAwaitingFinish_))
        cell->armRewardFinish();
}

void UnlockProcessor::finish()
{
    // Keeps the processor alive through the signal and the state change.
    const RefPtr<UnlockProcessor> keep = this;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        // The tally splat sits at the average segment centre, or at the origin when no centre was
        // summed.
        const float scale = positionCount_ > 0 ? 1.0f / static_cast<float>(positionCount_) : 0.0f;
        manager->fireEvents(dataClass->tallySplat,
                            engine::Vector2<float>(positionSum_.x * scale, scale * positionSum_.y), tallyPoints_, "");
    }
    for (ICellPathSegment* segment : networkSegments_) {
        IGameCell* cell = cellOf(segment);
        if (!cell)
            continue;
        // The adopted list is copied before any popping, then each adopted cell still on the board
        // is popped with its source.
        const std::vector<IGameCell*> adopted = adoptedCells_[cell];
        if (isOnBoard(cell))
            cell->popWithoutEffect();
        for (IGameCell* other : adopted)
            if (isOnBoard(other))
                other->popWithoutEffect();
    }
    if (IVornhelmApp* app = getVornhelmApp())
        app->playSound(getPopSound(), 1.0f, 1.0f);
    finished_.emit();
    changeState(deadState_.get());
}

std::string UnlockProcessor::getPopSound()
{
    // Keys are path lengths, and the entry with the greatest key not above the length is chosen;
    // with keys 0, 5, 10 a length of 7 picks 5. A length below every key takes the first entry.
    const auto& sounds = dataClass->lengthPopSounds;
    if (sounds.empty())
        return "pop";
    const int length = static_cast<int>(countedCells_.size());
    auto it = sounds.upper_bound(length);
    if (it == sounds.begin())
        return it->second;
    return std::prev(it)->second;
}
