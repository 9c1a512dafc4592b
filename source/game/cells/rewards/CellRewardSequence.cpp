/*
 * Drives a sequence through four machine states: init after construction and build, preparing
 * after start, giving after give, then done. Preparing spawns one child per elapsed
 * prepareTimeStep until size children exist. Giving gives one child per actionTimeStep from the
 * last made to the first. Giving moves to done once every child is given and finished, and marks
 * the sequence finished as it leaves. Each update ticks the children before the current state.
 */
#include "source/game/cells/rewards/CellRewardSequence.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/StaticState.h"
#include "source/game/board/IGameCell.h"
#include "source/game/cells/rewards/FindReward.h"
#include "source/tools/ISceneObject.h"

#include <algorithm>

// isDone defaults to false, so init reads as not done.
class CellRewardSequence::CellRewardSequenceState : public StaticState<CellRewardSequence> {
public:
    virtual bool isDone() { return false; }
};

class CellRewardSequence::CellRewardSequenceInitState : public CellRewardSequenceState {};

// Done answers true: the sequence has given everything it had.
class CellRewardSequence::CellDoneRewardState : public CellRewardSequenceState {
public:
    bool isDone() override { return true; }
};

class CellRewardSequence::CellRewardSequencePreparingState : public CellRewardSequenceState {
public:
    void enter() override
    {
        CellRewardSequence* s = getOwner();
        s->nameCursor_ = 0;
        s->stepTimer_ = s->dataClass->prepareTimeStep;
        // The timer already holds a full step, so this spawns the first child the moment the
        // sequence starts.
        update(0.0f);
    }
    void update(float seconds) override
    {
        CellRewardSequence* s = getOwner();
        const float step = s->dataClass->prepareTimeStep;
        s->stepTimer_ += seconds;
        if (s->stepTimer_ < step)
            return;
        // One child per whole step banked: with a step of 0.5 and 1.2 s banked it spawns two and
        // keeps 0.2. A step of 0 spawns every child in one call, since 0 <= 0 holds until the size
        // check returns.
        do {
            if (static_cast<int>(s->children_.size()) >= s->getSize() || s->dataClass->sequence.empty())
                return;
            s->spawnChild();
            s->stepTimer_ -= step;
        } while (step <= s->stepTimer_);
    }
    bool isDone() override
    {
        CellRewardSequence* s = getOwner();
        // Not done while children are still to be made, whatever the made ones report.
        if (static_cast<int>(s->children_.size()) < s->getSize())
            return false;
        return std::all_of(s->children_.begin(), s->children_.end(),
                           [](const RefPtr<ICellReward>& child) { return child->isDone(); });
    }
};

class CellRewardSequence::CellRewardSequenceGivingState : public CellRewardSequenceState {
public:
    void enter() override
    {
        CellRewardSequence* s = getOwner();
        s->stepTimer_ = s->dataClass->actionTimeStep;
        // Giving starts from the last child made; with no children the index is -1 and nothing is
        // given.
        s->giveIndex_ = static_cast<int>(s->children_.size()) - 1;
    }
    void update(float seconds) override
    {
        CellRewardSequence* s = getOwner();
        const float step = s->dataClass->actionTimeStep;
        s->stepTimer_ += seconds;
        // Read before this frame's gives, so the move to done comes at least one update after the
        // last give; with no children it comes at the first update.
        const bool allGiven = s->giveIndex_ < 0;
        // Banked time must exceed a step; since the timer starts at one step, the first give comes
        // on the first update with any positive time.
        while (step < s->stepTimer_ && s->giveIndex_ >= 0) {
            s->children_[static_cast<std::size_t>(s->giveIndex_)]->give();
            --s->giveIndex_;
            s->stepTimer_ -= step;
        }
        if (allGiven && std::all_of(s->children_.begin(), s->children_.end(),
                                    [](const RefPtr<ICellReward>& child) { return child->isFinished(); }))
            s->machine_.changeState(s->done_.get());
    }
    // Leaving giving sets the flag that update returns.
    void exit() override { getOwner()->finished_ = true; }
    // A sequence counts as done from the moment giving begins, before any child is given.
    bool isDone() override { return true; }
};


// machine_ is declared after the four states, so they exist when it enters init.
CellRewardSequence::CellRewardSequence(CellRewardSequenceClass* sequenceClass)
    : VornhelmClassInstance<CellRewardSequenceClass>(sequenceClass),
      init_(std::make_unique<CellRewardSequenceInitState>()),
      preparing_(std::make_unique<CellRewardSequencePreparingState>()),
      giving_(std::make_unique<CellRewardSequenceGivingState>()),
      done_(std::make_unique<CellDoneRewardState>()),
      machine_(this)
{
    machine_.changeState(init_.get());
}

CellRewardSequence::~CellRewardSequence() = default;

int CellRewardSequence::getSize() const
{
    // The loader gives "size" the number of names when it is not written;
    // a written 0 (or less) makes no child.
    return std::max(dataClass->size, 0);
}

void CellRewardSequence::removeFromScene()
{
    for (const RefPtr<ICellReward>& child : children_)
        child->removeFromScene();
}

bool CellRewardSequence::update(float seconds)
{
    // With a count, a reference keeps the sequence alive through this frame in case a child or
    // state lets go of it.
    const RefPtr<CellRewardSequence> keep = getRefCount() > 0 ? this : nullptr;
    // A copy, so a child's update that changes children_ cannot upset the loop; a child spawned by
    // the state below gets its first update next frame.
    const std::vector<RefPtr<ICellReward>> children = children_;
    for (const RefPtr<ICellReward>& child : children)
        child->update(seconds);
    if (StaticState<CellRewardSequence>* state = machine_.getCurrentState())
        state->update(seconds);
    return isFinished();
}

void CellRewardSequence::build()
{
    machine_.changeState(init_.get());
}

void CellRewardSequence::start()
{
    machine_.changeState(preparing_.get());
}

void CellRewardSequence::give()
{
    machine_.changeState(giving_.get());
}

bool CellRewardSequence::isDone()
{
    // Every state this class hands the machine is a CellRewardSequenceState, which the cast
    // assumes; no current state reads as not done.
    auto* state = static_cast<CellRewardSequenceState*>(machine_.getCurrentState());
    return state && state->isDone();
}

namespace {

float drawFrom(const std::pair<float, float>& range)
{
    // Uniform draw: r runs from 0 to 1, so a range of (-10, 10) with r 0.25 gives -5.
    const float r = static_cast<float>(engine::rand()) * (1.0f / static_cast<float>(engine::kRandMax));
    return range.first + r * (range.second - range.first);
}

} // namespace

void CellRewardSequence::spawnChild()
{
    if (dataClass->sequence.empty())
        return;
    // With size 5 over names a and b, the children are a, b, a, b, a.
    const std::string& childName = dataClass->sequence[nameCursor_];
    RefPtr<ICellReward> child = findReward(childName);
    // One line per reward the sequence pays, as a cell's own payouts are logged.
    if (engine::Engine* engine = engine::getEngine())
        engine->log("REWARD SEQUENCE PAYS %s\n", childName.c_str());
    // Layer set, build and cell are given before start.
    child->setExtra(isExtra_);
    child->build();
    child->setCell(cell_);
    ISceneObject* scene = child->asSceneObject();
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        if (scene)
            item->addChild(scene->getSceneItem());
    engine::Vector2<float> place{0.0f, 0.0f};
    // Each offset is added to the origin the previous child wrote, so children walk away step by
    // step; without an origin the child sits at (0, 0), which is then written as the cell's
    // origin.
    if (cell_ && !cell_->isRewardOriginUnset()) {
        place = cell_->getRewardOrigin();
        place.x += drawFrom(dataClass->stepOffsetX);
        place.y += drawFrom(dataClass->stepOffsetY);
    }
    if (cell_)
        cell_->setRewardOrigin(place.x, place.y);
    if (scene)
        scene->setPosition(place);
    child->start();
    children_.push_back(child);
    nameCursor_ = (nameCursor_ + 1) % dataClass->sequence.size();
}
