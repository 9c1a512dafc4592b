/*
 * Keeps a level's unlock processors running and records which processor owns which cell. A
 * completed path network goes to the processor that already owns one of its cells, or else to a
 * new one built from the processor class named by a cell class. Ownership is recorded both ways:
 * owners_ maps a cell to its processor and ownedCells_ maps a processor to its set of cells, and
 * setOwner, clearOwner and forgetProcessor keep the two maps in step. tick updates a copy of the
 * active list. Finished processors lose their cell records and are erased from the list after the
 * loop.
 */
#include "source/game/gamelevel/LevelUnlockProcessors.h"

#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IPathHost.h"

#include <algorithm>

namespace {

// The game cell that a segment's host stands for; null when any step is missing.
IGameCell* cellOf(ICellPathSegment* segment)
{
    IPathHost* host = segment ? segment->getHost() : nullptr;
    return host ? host->asGameCell() : nullptr;
}

// Empty when the segment, its cell or its cell class is missing, or when the class names no
// processor.
std::string processorNameOf(ICellPathSegment* segment)
{
    IGameCell* cell = cellOf(segment);
    CellClass* cellClass = cell ? cell->getCellClass() : nullptr;
    return cellClass ? cellClass->unlockProcessor : std::string();
}

} // namespace

std::string LevelUnlockProcessors::processorClassFor(const PathSegmentList& path)
{
    if (path.empty())
        return "default";
    std::string name = processorNameOf(path.front());
    // The last segment is asked only when the first names no processor, so a middle segment's
    // class is never used.
    if (name.empty())
        name = processorNameOf(path.back());
    return name.empty() ? std::string("default") : name;
}

IUnlockProcessor* LevelUnlockProcessors::ownerOf(const PathSegmentList& path) const
{
    // A path that touches cells of two processors goes to whichever owns the cell that comes first
    // in the path.
    for (ICellPathSegment* segment : path)
        if (IUnlockProcessor* owner = getOwner(cellOf(segment)))
            return owner;
    return nullptr;
}

IUnlockProcessor* LevelUnlockProcessors::handOver(const PathSegmentList& path, INormalGameLevel* level,
                                                  const MadeHook& made)
{
    if (path.empty())
        return nullptr;
    // Held for the call: a hook or the processor may let go of the others.
    RefPtr<IUnlockProcessor> processor = ownerOf(path);
    if (!processor) {
        processor = instantiateClassRefAs<IUnlockProcessor, UnlockProcessorClass>(processorClassFor(path));
        if (!processor)
            return nullptr;
        // A new processor gets the level and is shown to the hook before add and addNetwork, so
        // the hook sees it before it takes any network.
        processor->setLevel(level);
        if (made)
            made(processor.get());
        add(processor.get());
    }
    processor->addNetwork(path);
    return processor.get();
}

void LevelUnlockProcessors::add(IUnlockProcessor* processor)
{
    // A null processor is ignored.
    if (processor)
        active_.push_back(processor);
}

bool LevelUnlockProcessors::tick(float seconds)
{
    if (active_.empty())
        return false;
    // The copy holds a reference to each processor and keeps the loop intact even if an update
    // changes active_.
    const std::vector<RefPtr<IUnlockProcessor>> ticking = active_;
    for (const RefPtr<IUnlockProcessor>& processor : ticking) {
        if (!processor->update(seconds))
            continue;
        // A done processor loses its cell records at once, but leaves active_ only after every
        // processor has ticked.
        finished_.push_back(processor);
        forgetProcessor(processor.get());
    }
    for (const RefPtr<IUnlockProcessor>& done : finished_)
        std::erase(active_, done);
    finished_.clear();
    // True only when something was active at the start and nothing is left; an empty list answers
    // false.
    return active_.empty();
}

bool LevelUnlockProcessors::areIdle() const
{
    // True for an empty list.
    return std::all_of(active_.begin(), active_.end(),
                       [](const RefPtr<IUnlockProcessor>& processor) { return processor->allowsMidasEvents(); });
}

void LevelUnlockProcessors::setOwner(IGameCell* cell, IUnlockProcessor* processor)
{
    if (!cell)
        return;
    // Clearing first takes the cell out of its earlier owner's set; a null processor leaves the
    // cell unowned.
    clearOwner(cell);
    if (!processor)
        return;
    owners_[cell] = processor;
    ownedCells_[processor].insert(cell);
}

void LevelUnlockProcessors::clearOwner(IGameCell* cell)
{
    const auto it = owners_.find(cell);
    if (it == owners_.end())
        return;
    const auto owned = ownedCells_.find(it->second.get());
    if (owned != ownedCells_.end()) {
        owned->second.erase(cell);
        // The entry goes with its last cell, so ownedCells_ never keeps an empty set.
        if (owned->second.empty())
            ownedCells_.erase(owned);
    }
    owners_.erase(it);
}

IUnlockProcessor* LevelUnlockProcessors::getOwner(IGameCell* cell) const
{
    if (!cell)
        return nullptr;
    const auto it = owners_.find(cell);
    return it != owners_.end() ? it->second.get() : nullptr;
}

GameCellSet LevelUnlockProcessors::getOwnedCells(IUnlockProcessor* processor) const
{
    const auto it = ownedCells_.find(processor);
    // A copy, so the caller may change ownership while walking it.
    return it != ownedCells_.end() ? it->second : GameCellSet();
}

void LevelUnlockProcessors::dropCellPaths(IGameCell* cell)
{
    // Held: the cancel may end the processor's last other reference.
    if (RefPtr<IUnlockProcessor> owner = getOwner(cell))
        owner->cancel();
}

void LevelUnlockProcessors::forgetProcessor(IUnlockProcessor* processor)
{
    const auto owned = ownedCells_.find(processor);
    if (owned == ownedCells_.end())
        return;
    // The set is copied before its entry is erased. A cell's record is dropped only while it still
    // names this processor.
    const GameCellSet cells = owned->second;
    ownedCells_.erase(owned);
    for (IGameCell* cell : cells) {
        const auto it = owners_.find(cell);
        if (it != owners_.end() && it->second.get() == processor)
            owners_.erase(it);
    }
}

void LevelUnlockProcessors::clear()
{
    // Moved out first: a processor's destruction may call back into the level.
    std::vector<RefPtr<IUnlockProcessor>> active = std::move(active_);
    // The owners map is moved out as well, so its processors are released only when these locals
    // go, after every member is empty.
    std::map<IGameCell*, RefPtr<IUnlockProcessor>, IdentityLess> owners = std::move(owners_);
    // A moved-from container is valid but not surely empty, so each one is cleared.
    active_.clear();
    owners_.clear();
    ownedCells_.clear();
    finished_.clear();
}
