// Turns completed paths into rewards: collects the paths completed together
// for a grace time while their cells preview, then unlocks them (statistics,
// tag events, one sparkle per path from the first path's start), times each
// cell's reward as the sparkles pass, and when every reward is given fires
// the tally, pops the network's cells with one sound and reports finished.
// One processor serves one unlock run.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/data/NameCounts.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/game/board/IdentityTag.h"
#include "source/game/board/PathWalk.h"
#include "source/tools/SceneObjectMixin.h"

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class IPathHost;
class UnlockSparkle;

class UnlockProcessor : public VornhelmClassInstance<UnlockProcessorClass>,
                        public IUnlockProcessor,
                        public SceneObjectMixin,
                        public sigslot::HasSlots,
                        public engine::Object {
public:
    class UnlockProcessorState;
    class InitState;
    class CollectingPathsState;
    class UnlockingNetworkState;
    class GivingRewardsState;
    class DeadState;

    // Paths in lexicographic identity order, a proper prefix first.
    struct PathLess {
        bool operator()(const PathSegmentList& a, const PathSegmentList& b) const;
    };
    using PathSet = std::set<PathSegmentList, PathLess>;
    using SegmentSet = std::set<ICellPathSegment*, IdentityLess>;

    explicit UnlockProcessor(UnlockProcessorClass* processorClass);
    ~UnlockProcessor() override;

    // --- IUnlockProcessor ----------------------------------------------------------------
    bool update(float seconds) override;
    void addNetwork(const PathSegmentList& path) override;
    void setLevel(INormalGameLevel* level) override { level_ = level; }
    void cancel() override;
    bool adoptCell(IGameCell* source, IGameCell* cell) override;
    std::string getPreviewImageClass() override;
    std::string getSparkleImageClass() override;
    std::string getRewardColour() override;
    bool isCollecting() override;
    bool allowsMidasEvents() override;
    void addPoints(int points) override { tallyPoints_ += points; }
    sigslot::signal0& getFinishedSignal() override { return finished_; }
    std::string getPopSound() override;
    void takeRewardedCell(IGameCell* cell) override;

    // --- what the sparkles call ----------------------------------------------------------
    virtual void onSparkleEnteredSegment(ICellPathSegment* segment, UnlockSparkle* sparkle);
    virtual void onSparkleReachedSegment(ICellPathSegment* segment, UnlockSparkle* sparkle, bool counted);
    virtual void onSparkleExitedSegment(ICellPathSegment* segment, UnlockSparkle* sparkle);
    virtual void onSparkleLeftBehind(ICellPathSegment* segment, UnlockSparkle* sparkle);
    ICellPathSegment* nextSegmentFor(UnlockSparkle* sparkle);
    // Takes one entry of the sparkle out of the live sparkles.
    void removeLiveSparkle(UnlockSparkle* sparkle);

    std::string getStateName() const override;

    // For tests.
    const PathSet& getNetworks() const { return networks_; }
    int getPathLength() const { return static_cast<int>(countedCells_.size()); }
    int getTallyPoints() const { return tallyPoints_; }
    const NameCounts& getTagCounts() const { return tagCounts_; }
    size_t getLiveSparkleCount() const { return liveSparkles_.size(); }
    UnlockSparkle* getLiveSparkle(size_t index) const;

private:
    friend class UnlockProcessorState;
    UnlockProcessorState* currentState() const;
    void changeState(UnlockProcessorState* state);

    // The energy cell at the start of the first collected path, or null.
    class IEnergyCell* firstEnergyCell() const;
    void collect(const PathSegmentList& path);
    void beginUnlock();
    void launchSparkle(const PathSegmentList& path);
    bool tickSparkles(float seconds);
    void scheduleRewardFinish(ICellPathSegment* segment, UnlockSparkle* sparkle);
    void fireTagEvent(const std::string& tag, IGameCell* cell);
    void beginGiving();
    void finish();
    // Passes a notice to every cell adopted by the segment's host cell, in
    // adoption order, with that cell's path host; cells that left the board
    // are skipped.
    template <typename Notice>
    void noticeAdopted(ICellPathSegment* segment, Notice notice);
    // Passes a notice to the segment's host and to the cells its cell
    // adopted that have a segment (an active one with activeOnly); nothing
    // once the cell has left the board.
    void passNotice(ICellPathSegment* segment, void (IPathHost::*notice)(IUnlockProcessor*), bool activeOnly);
    // Runs a path's sparkle notices at once, in path order, for a class that
    // names no sparkle.
    void runPathWithoutSparkle(const PathSegmentList& path);
    // Keeps the path's segments and their cells, or the cell, alive for the run.
    void hold(const PathSegmentList& path);
    void hold(IGameCell* cell);
    // The segment's host cell while it is still on the board, else null.
    static IGameCell* boardCellOf(ICellPathSegment* segment);
    static bool isOnBoard(IGameCell* cell);

    PathSet networks_;
    std::map<ICellPathSegment*, PathSet, IdentityLess> pathsByFirstSegment_;
    SegmentSet pathEnds_;
    SegmentSet networkSegments_;
    std::vector<IGameCell*> cellsAwaitingFinish_;
    std::map<UnlockSparkle*, float> sparkleReached_;
    std::map<UnlockSparkle*, float> sparkleLength_;
    std::vector<std::string> queuedSounds_;
    std::map<IGameCell*, std::vector<IGameCell*>, IdentityLess> adoptedCells_;
    std::multiset<RefPtr<UnlockSparkle>> liveSparkles_;
    // The path each sparkle follows and its next position there.
    std::map<UnlockSparkle*, std::pair<PathSegmentList, size_t>> sparkleCursors_;
    INormalGameLevel* level_ = nullptr;
    NameCounts tagCounts_;
    engine::Vector2<float> positionSum_;
    int positionCount_ = 0;
    int tallyPoints_ = 0;
    size_t nextTagEvent_ = 0;
    int tagEventPoints_ = 0;
    int tagEventStep_ = 0;
    std::vector<std::string> firedTags_;
    std::vector<IGameCell*> countedCells_;
    std::vector<IGameCell*> taggedCells_;
    // Lifetimes, time bombs and minotaurs may pop network cells mid-run: the
    // processor keeps every segment and cell it names counted until it dies.
    std::vector<RefPtr<ICellPathSegment>> heldSegments_;
    std::vector<RefPtr<IGameCell>> heldCells_;
    sigslot::signal0 finished_;
    // Grace timer, unlock data.
    float graceTimer_ = 0.0f;
    bool comboEmotePlaying_ = false;
    std::vector<IGameCell*> rewardCells_;
    float preRewardTimer_ = 0.0f;
    std::unique_ptr<InitState> initState_;
    std::unique_ptr<CollectingPathsState> collectingState_;
    std::unique_ptr<UnlockingNetworkState> unlockingState_;
    std::unique_ptr<GivingRewardsState> givingState_;
    std::unique_ptr<DeadState> deadState_;
    StaticStateMachine<UnlockProcessor> stateMachine_;
};
