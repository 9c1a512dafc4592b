// The unlock processors a level keeps running: the active ones in the order
// they were made, which processor owns which cell and which cells each one
// owns. A completed network goes to the processor that already owns one of
// its cells, else to a new one made from the data; the level ticks them every
// frame and drops a processor, with its cell records, the tick it is done.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/game/board/IdentityTag.h"
#include "source/game/board/PathWalk.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class INormalGameLevel;

class LevelUnlockProcessors {
public:
    // Called with every processor made for a network, before it takes the
    // network (the level connects to its finished signal there).
    using MadeHook = std::function<void(IUnlockProcessor* processor)>;

    LevelUnlockProcessors() = default;
    LevelUnlockProcessors(const LevelUnlockProcessors&) = delete;
    LevelUnlockProcessors& operator=(const LevelUnlockProcessors&) = delete;

    // The processor class a new network's processor is made of: the
    // "unlockprocessor" of the first segment's cell class, else the last
    // segment's, else "default".
    static std::string processorClassFor(const PathSegmentList& path);

    // The first processor recorded for a cell of the path, in path order.
    IUnlockProcessor* ownerOf(const PathSegmentList& path) const;
    // Hands a completed network to its owner (ownerOf) or to a new processor
    // of processorClassFor, given the level, passed to made and kept active.
    // A missing or mistyped processor class is reported by the data lookup;
    // while reports are suppressed the network is dropped (null). An empty
    // path does nothing.
    IUnlockProcessor* handOver(const PathSegmentList& path, INormalGameLevel* level, const MadeHook& made);
    // Keeps a processor active (counted), after the ones already there.
    void add(IUnlockProcessor* processor);

    // Ticks every active processor once, in order, over a copy of the list;
    // a processor whose tick answers done leaves the list with the records
    // of its cells. True when this tick ended the last active processor.
    bool tick(float seconds);
    bool hasActive() const { return !active_.empty(); }
    const std::vector<RefPtr<IUnlockProcessor>>& getActive() const { return active_; }
    // No active processor keeps the commenting character waiting.
    bool areIdle() const;

    // Records the processor as the cell's owner; a cell has one owner, so an
    // earlier owner loses the cell.
    void setOwner(IGameCell* cell, IUnlockProcessor* processor);
    // Forgets the cell's owner; nothing for a cell without one.
    void clearOwner(IGameCell* cell);
    IUnlockProcessor* getOwner(IGameCell* cell) const;
    // The cells a processor owns (empty for an unknown one).
    GameCellSet getOwnedCells(IUnlockProcessor* processor) const;
    // The cell's path left the board: its owner, if any, cancels.
    void dropCellPaths(IGameCell* cell);

    // Lets go of every processor and record.
    void clear();

private:
    // Forgets the records of every cell the processor owns.
    void forgetProcessor(IUnlockProcessor* processor);

    std::vector<RefPtr<IUnlockProcessor>> active_;
    std::vector<RefPtr<IUnlockProcessor>> finished_;  // filled and emptied within one tick
    std::map<IGameCell*, RefPtr<IUnlockProcessor>, IdentityLess> owners_;
    std::map<IUnlockProcessor*, GameCellSet> ownedCells_;
};
