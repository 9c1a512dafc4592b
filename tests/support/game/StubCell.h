// A cell for board tests, made through the cell class's factory slot: it
// carries one StubSegment, takes paths through IDynamicPathHost, and can act
// as an energy cell (colour, network signal, the four energy passes) or a
// kraken (whether it takes coins, the coins it took). It records what the
// pot, the level and the board ask of it, and its idle, fixed, settled and
// level-done answers can be set; the energy passes, clicks and turns
// also go to a shared journal when one is set.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/board/IDynamicPathHost.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IKrakenCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/tools/LayeredSceneObjectMixin.h"
#include "tests/support/game/StubSegment.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// Declared here only as a pointer type for the data class.
class CellClass;

namespace testsupport {

class StubCell : public engine::Object,
                 public VornhelmClassInstance<CellClass>,
                 public IGameCell,
                 public IPotContents,
                 public IPathHost,
                 public IDynamicPathHost,
                 public IEnergyCell,
                 public IKrakenCell,
                 public ITooltipFocus,
                 public LayeredSceneObjectMixin {
public:
    // What the stub answers as: the switches for its interface casts and its colour and name.
    struct Kind {
        // Names the segment, the debug name and the journal entries.
        std::string name = "cell";
        bool energy = false;         // answers asEnergyCell
        bool kraken = false;         // answers asKrakenCell
        bool dynamicPath = true;     // answers asDynamicPathHost
        bool indestructible = false;
        // Compared in isEnergySourceOf and returned as the unlock colour.
        std::string unlockColour = "red";
    };

    StubCell(CellClass* cellClass, Kind kind);
    ~StubCell() override;

    // --- IGameCell ------------------------------------------------------------------------
    CellClass* getCellClass() override { return dataClass; }
    void condemn() override { note("condemn"); }
    void pop() override { ++pops; }
    const Direction& getOrientation() override { return orientation; }
    bool setImageCondition(const std::string& condition, bool on) override;
    IPathHost* asPathHost() override { return this; }
    IPotContents* asPotContents() override { return this; }
    // Null unless the kind is energy, so the level files it as an energy cell only then.
    IEnergyCell* asEnergyCell() override { return kind.energy ? this : nullptr; }
    IKrakenCell* asKrakenCell() override { return kind.kraken ? this : nullptr; }
    ILayeredSceneObject* asLayeredSceneObject() override { return this; }
    // True only for an energy cell asked for exactly its unlock colour.
    bool isEnergySourceOf(const std::string& colour) override { return kind.energy && colour == kind.unlockColour; }
    void startPreview(IUnlockProcessor*) override {}
    void endPreview() override {}
    void sparkle() override {}
    bool isAwaitingReward() override { return awaitingReward; }
    uint64_t getIdentityTag() const override { return identityTag; }
    bool canSwitch() override { return true; }
    bool isIdle() override { return idle; }
    // Every click is kept in order, right button as true; click below comes here too.
    void onClick(bool rightButton) override { clicks.push_back(rightButton); }
    void becomeIdle() override {}
    void becomeInactive() override {}
    bool isPreviewing() override { return false; }
    bool canPreview() override { return true; }
    void setClashing(bool, bool) override {}
    bool joinUnlockProcessor(IUnlockProcessor*) override { return false; }
    IUnlockProcessor* getUnlockProcessor() override { return nullptr; }
    void startReward(const std::string&) override {}
    void popWithoutEffect() override { ++pops; }
    void setRewardFinishDelay(float seconds) override { rewardFinishDelays.push_back(seconds); }
    void armRewardFinish() override { ++rewardFinishesArmed; }
    void advancePathMeter() override {}
    bool advancesPathMeter() override { return false; }
    bool isUnsettled() override { return false; }
    bool isRewardSequenceDone() override { return true; }
    void notifyStateHook(void*) override {}
    // Turns only leave a note, so tests read their order from calls or the journal.
    void takeTurn() override { note("turn"); }
    void onLevelBroadcast() override { ++broadcasts; }
    void playSounds(const std::string& eventName) override { sounds.push_back(eventName); }
    void zapWithLightning(const std::string&) override {}
    // After this the destructor falls back to the game's current level.
    void forgetLevel() override { level = nullptr; }
    INormalGameLevel* getLevel() override { return level; }
    std::string getCloneSpawn() override { return {}; }
    bool isIndestructible() override { return kind.indestructible; }
    ITooltipFocus* asTooltipFocus() override { return this; }
    bool isLightningZapped() override { return false; }
    bool canBeCrushedByMinotaur() override { return true; }
    bool canFall() override { return true; }
    void startTimeBomb(float, float) override {}
    void switchOnLevelDone(float delay, float speed) override { levelDoneSwitches.push_back({delay, speed}); }
    void scheduleLevelDoneSwitch(float) override {}
    const engine::Vector2<float>& getRewardOrigin() override { return rewardOrigin; }
    void setRewardOrigin(float x, float y) override { rewardOrigin = {x, y}; }
    bool isRewardOriginUnset() override { return false; }
    // The destructor then skips onCellGoingAway.
    void skipLevelUnregister() override { skipUnregister = true; }
    void setRewardEndDelay(float seconds) override { rewardEndDelays.push_back(seconds); }
    void endSpawnSickness() override { ++spawnSicknessEnded; }
    void markCrushedByMinotaur() override {}
    void setHeld(bool h) override { held = h; }
    bool canBeZappedByMedusa() override { return true; }
    std::string getDebugName() override { return kind.name; }
    // "Idle" while idle, else "busy".
    std::string getStateName() override { return idle ? "Idle" : "busy"; }
    bool countsInPathLength() override { return true; }
    // A set, so adding a blocker twice keeps it once and one removal drops it.
    void setSettleBlocker(const void* blocker, bool add) override
    {
        if (add)
            settleBlockers.insert(blocker);
        else
            settleBlockers.erase(blocker);
    }

    // --- IPotContents ------------------------------------------------------------------------
    bool isFixed() override { return fixed; }
    void fall(const Direction& direction) override { falls.push_back(direction); }
    bool isFalling() override { return false; }
    void attachToPot() override { ++attaches; }
    void detachFromPot() override { ++detaches; }
    void update(float seconds) override;
    void updateImageState() override { ++imageStateUpdates; }
    void click(bool rightButton) override { onClick(rightButton); }
    void onMouseOver() override { note("over"); }
    void onMouseOut() override { note("out"); }
    void onMouseWheel(int notches) override { wheel += notches; }
    IPot* getPot() override { return pot; }
    void setPot(IPot* p) override { pot = p; }
    IGameCell* asGameCell() override { return this; }
    void fadeSwitchFrom(IPotContents* old, float speed) override { fadeSwitches.push_back({old, speed}); }
    bool isFadeSwitching() override { return false; }
    bool isLevelDoneSwitchComplete() override { return levelDoneSwitchComplete; }
    // Every depth asked is logged before the set answer is given.
    bool isSettled(int depth) override
    {
        settledDepths.push_back(depth);
        return settled;
    }
    void collectNetworkCells(GameCellSet&) override {}
    bool isIdleAndAlone() override { return true; }
    bool isMouseOver() override { return false; }

    // --- IPathHost ----------------------------------------------------------------------------
    ICellPathSegment* getActiveSegment() override { return segment->active ? segment.get() : nullptr; }
    ICellPathSegment* getSegment() override { return segment.get(); }
    void setEnergizeColour(const std::string& colour) override { energizeColour = colour; }
    IPathHost* getNeighbourPathHost(const Direction&) override { return nullptr; }
    Direction getPathRotation() override { return orientation; }
    void onNetworkChange(IPathHost*, const PathSegmentList&) override {}
    void onSparkleEntered(IUnlockProcessor*) override {}
    void onSparkleCrossed(IUnlockProcessor*) override {}
    void onSparkleExited(IUnlockProcessor*) override {}
    void onSparklePassed(IUnlockProcessor*) override {}
    void refreshEndpointImages() override {}
    engine::Component* getPathImageLayer() override { return nullptr; }
    engine::Component* getSparkleImageLayer() override { return nullptr; }
    // Null when the kind turns dynamic paths off, which makes the level's spawnCell skip setting a
    // path.
    IDynamicPathHost* asDynamicPathHost() override { return kind.dynamicPath ? this : nullptr; }
    void markImageDirty() override {}

    // --- IDynamicPathHost ---------------------------------------------------------------------
    void setPath(const PathID& id, const std::string& pathClass) override;
    // A normal path is a path with class "normal".
    void setNormalPath(const PathID& id) override { setPath(id, "normal"); }
    void refreshPath() override {}

    // --- IEnergyCell ---------------------------------------------------------------------------
    const std::string& getPreviewPathImageClass() override { return previewImageClass; }
    std::string getSparklePathImageClass() override { return "sparkle"; }
    // Always "default", so the level looks up the default processor class for this cell.
    std::string getUnlockProcessorName() override { return "default"; }
    std::string getUnlockColour() override { return kind.unlockColour; }
    // The level connects to this signal in addCell; a test emits it to complete a network.
    NetworkSignal& getNetworkSignal() override { return networkCompleted; }
    void requestSearch() override {}
    void searchNetworks() override { note("search"); }
    void collectEnergized(PathSegmentSet& segments) override;
    void rewalkEnergy() override { note("rewalk"); }
    void finishEnergy(PathSegmentSet& segments) override;
    void undoEnergy() override { note("undo"); }

    // --- IKrakenCell: takes the next coinsWanted coins --------------------------------------
    bool wantsCoin() override;
    void suckCoin(engine::Component* coin) override;

    // --- ITooltipFocus (a tooltip at the cell is taken and dropped) --------------------------
    void setTooltip(IVornhelmTooltip*) override {}
    void onTooltipShown(IVornhelmTooltip*) override {}
    void clearTooltip(IVornhelmTooltip*) override {}
    engine::Vector2<float>& getTooltipPosition(engine::Vector2<float>& out) override { return out; }
    bool acceptsTooltip(IVornhelmTooltip*) override { return true; }

    Kind kind;
    // Fixed at construction from nextIdentityTag.
    const uint64_t identityTag;
    // Counted, so it lives as long as the cell or anything else holding it.
    RefPtr<StubSegment> segment;
    Direction orientation = Direction::up;
    // Set by a test; used by the destructor to unregister.
    INormalGameLevel* level = nullptr;
    IPot* pot = nullptr;
    // Each setPath adds one pair, the ID as text.
    std::vector<std::pair<std::string, std::string>> paths;  // (path ID, path class) given
    std::vector<bool> clicks;
    std::vector<std::string> sounds;       // every sound event played, in order
    std::set<std::string> imageConditions;
    std::vector<float> rewardFinishDelays;  // every reward finish delay given
    int rewardFinishesArmed = 0;
    std::vector<float> rewardEndDelays;     // every reward end delay given
    std::string energizeColour;
    std::string previewImageClass = "preview";
    engine::Vector2<float> rewardOrigin;
    NetworkSignal networkCompleted;
    bool held = false;
    // The answers the pot and the level read.
    bool idle = true;
    bool awaitingReward = false;
    bool fixed = false;
    // What isSettled answers, whatever the depth.
    bool settled = true;
    bool levelDoneSwitchComplete = false;
    std::vector<std::pair<float, float>> levelDoneSwitches;  // (delay, speed) of each switchOnLevelDone
    std::vector<Direction> falls;              // every fall, with its direction
    std::vector<std::pair<IPotContents*, float>> fadeSwitches;  // (old contents, speed)
    std::vector<int> settledDepths;            // every settled test's depth
    std::set<const void*> settleBlockers;
    int imageStateUpdates = 0;
    int wheel = 0;
    // Set by skipLevelUnregister when the level has already dropped the cell.
    bool skipUnregister = false;
    int pops = 0;
    int attaches = 0;
    int detaches = 0;
    int updates = 0;
    int broadcasts = 0;
    int spawnSicknessEnded = 0;
    // Each accepted coin lowers it; at zero or below no coin is taken.
    int coinsWanted = 0;            // how many offered coins the kraken takes
    std::vector<RefPtr<engine::Component>> coins;  // the coin images taken
    // Stays -1 until the first finish pass.
    int lastFinishSize = -1;        // the shared set's size at the last finish pass
    std::vector<std::string> calls;       // "turn", "undo", "rewalk", "collect", "finish", "search", ...
    // Not owned; may be shared by several cells to see their calls interleaved.
    std::vector<std::string>* journal = nullptr;  // the same with the name appended

private:
    // Adds to calls and, when set, to the journal.
    void note(const std::string& call);
};

} // namespace testsupport
