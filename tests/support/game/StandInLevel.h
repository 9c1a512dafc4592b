// A normal level for board tests until the real level exists: a scriptable,
// recording INormalGameLevel and IGameLevel over an optional board. It keeps
// the level's cell registries (the turn set, energy cells and krakens in
// identity order), settles the board the way the level does (recompute, board
// update, at most four more tries at dt 0.00001, then the path images), runs
// the energy passes, hands completed paths to unlock processors, takes the
// board's turns on request, arms frenzy-rewarded cells as the frenzy
// cool-down does, records what cells, pots and pools ask of it, and answers
// settable flags for the states a test puts it in.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/game/board/PathLengthMeter.h"
#include "source/game/board/PathWalk.h"
#include "source/game/gamelevel/IGameLevel.h"
#include "source/game/gamelevel/INormalGameLevel.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class Gameboard;

namespace testsupport {

class StandInLevel : public engine::Object,
                     public IGameLevel,
                     public INormalGameLevel,
                     public sigslot::HasSlots {
public:
    // The time step of the tries after the frame's own board update.
    static constexpr float kSettleStep = 0.00001f;
    static constexpr int kSettleTries = 4;

    struct SpawnRequest {
        std::string cellClass;
        std::string pathClass;
        std::string pathSpec;
    };
    struct ThrownCoin {
        std::string type;
        int value;
        engine::Vector2<float> start;
    };

    StandInLevel();
    ~StandInLevel() override;

    // --- scripting ---------------------------------------------------------------------
    // The board the level plays on (counted; null for none).
    void setBoard(Gameboard* board);
    Gameboard* getBoard() const { return board_; }
    // The level's meter (counted; null for none), as the level makes it
    // from its class.
    void setPathLengthMeter(PathLengthMeter* meter) { pathMeter_ = meter; }
    // One frame of the level's settling: recompute when the board changed,
    // update the board with dt, try at most four more times at 0.00001 while
    // the mark keeps being set, refresh the path images when anything
    // changed, and log when the board did not come to rest.
    void settle(float dt);
    bool isBoardChanged() const { return boardChanged; }
    // Sets the board fade and emits boardFadeChanged.
    void setBoardFade(float fade);
    // Registers a cell the test made itself, as spawnCell does.
    void addCell(IGameCell* cell);
    // A turn of the board: the turn count rises and every registered cell
    // takes its turn, in creation order.
    void takeTurn();
    // Asks for a turn, as an unlocked network does: an update takes it once
    // the board is steady (no pending cell, no running unlock processor, no
    // change mark).
    void requestTurn() { turnRequested = true; }
    // The frenzy cool-down's arming: every frenzy-rewarded cell gets a
    // reward finish delay of up to 0.1 s and is armed to finish; the set of
    // frenzy-rewarded cells is emptied.
    void armFrenzyRewards();

    // --- IGameLevel ------------------------------------------------------------------------
    GenericScreen* getLevelScreen() override { return levelScreen; }
    // The frame of a level in play: the board settles, the meter runs.
    void update(float dt) override;
    void onMouseDown(const engine::Vector2<int>&, int) override {}
    void onMouseMove(const engine::Vector2<int>&) override {}
    void onMouseWheel(const engine::Vector2<int>&, int) override {}
    void notifyState() override {}
    void attachHud(IVornhelmHud*) override {}
    void detachHud(IVornhelmHud*) override {}
    std::string getBuildingTierName() override { return {}; }
    float getBoardFade() override { return boardFade; }
    void setBoardFadeTarget(float target) override { setBoardFade(target); }
    void notifyGameState() override {}
    INormalGameLevel* asNormalLevel() override { return this; }
    IBonusGameLevel* asBonusLevel() override { return nullptr; }
    ISceneObject* asSceneObject() override { return nullptr; }
    std::string getLevelText() override { return {}; }
    void startLevel(ILevelHost*) override {}
    bool isFinished() override { return finished; }
    bool isPlayOver() override { return playOver; }
    bool isNormalLevel() override { return true; }
    bool isSucceeded() override { return false; }
    std::string getPostLevelLayout() override { return {}; }
    std::string getExtraText() override { return {}; }
    std::string getExtraText2() override { return {}; }
    std::string getExtraText3() override { return {}; }
    bool countsCoins() override { return true; }
    bool isTimed() override { return false; }
    std::string getMidasIdleState() override { return "normalidle"; }
    void dropPendingMusic() override {}
    float getPlayTime() override { return 0.0f; }
    bool isFadedIn() override { return boardFade >= 1.0f; }
    bool isBoardQuiet() override { return !boardChanged && busyObjects.empty(); }
    void setBusyObject(const void* object, bool busy) override;
    bool allowsPause() override { return true; }
    void selfDestruct() override {}
    std::string getStatsLine() override { return {}; }
    int64_t getStartTime() override { return 0; }
    void getBuildingFunding(std::string&, std::string&, std::string&, int&) override {}
    bool isPlaying() override { return !clickFrenzy && !playOver; }
    void addFadedComponent(engine::Component* component) override { fadedComponents.insert(component); }
    void removeFadedComponent(engine::Component* component) override { fadedComponents.erase(component); }
    void getProhibitedTooltips(std::vector<std::string>&) override {}

    // --- INormalGameLevel --------------------------------------------------------------------
    engine::Vector2<float> getMiddlePotPosition() override;
    ITooltipFocus* getMiddlePot() override;
    void requestTimeCellPass() override {}
    bool addPrivateDataItem(const std::string&, IBaseDataItem*) override { return false; }
    GameLevelClass* onNetworkUnlocked() override
    {
        ++networkUnlocks;
        return nullptr;
    }
    AutoCellLimiterClass* getLimiter(const std::string&, int, const std::string&) override { return nullptr; }
    void releaseAllCells() override;
    CellSpawningPool* getSpawningPool(const std::string& name) override;
    CellSpawningPool* getOrCreateSpawningPool(const std::string& name, const std::string& poolClass) override;
    void announceCell(IGameCell* cell) override { announcedCells.push_back(cell); }
    bool hasPendingCells() override { return !pendingCells.empty(); }
    void setCellPending(IGameCell* cell, bool pending) override;
    Direction& getDefaultDirection(Direction& out) override { return out = Direction::down; }
    IGameCell* spawnLimitedCell(const std::string& cellClass, const std::string& pathClass,
                                const std::string& pathSpec, bool ignoreCooldowns) override;
    IGameCell* spawnCell(const std::string& cellClass, const std::string& pathClass,
                         const std::string& pathSpec) override;
    void onCellGoingAway(IGameCell* cell) override;
    void markBoardChanged(const std::string& reason) override;
    void setCellUnlockProcessor(IGameCell* cell, IUnlockProcessor* processor) override;
    void clearCellUnlockProcessor(IGameCell* cell) override { unlockProcessors.erase(cell); }
    void dropCellPaths(IGameCell* cell) override;
    IUnlockProcessor* getCellUnlockProcessor(IGameCell* cell) override;
    void advancePathMeter() override;
    std::string& limitCellClass(std::string& out, const std::string& wanted, bool ignoreCooldowns) override;
    void playPathMeterSound() override
    {
        if (pathMeter_)
            pathMeter_->replayDing();
    }
    int pickRandomPots(int count, std::vector<IPot*>& out, PotPredicate predicate, void* argument) override;
    std::string& limitCellClassIgnoringCooldowns(std::string& out, const std::string& wanted) override
    {
        return limitCellClass(out, wanted, true);
    }
    void collectSpawningPools(std::vector<CellSpawningPool*>& out) override;
    void registerSpawnPot(IPot* pot) override;
    int countCellsOfClass(CellClass* cellClass) override;
    IGameCell* spawnEndpointCell(const std::string&, const std::vector<std::string>&) override { return nullptr; }
    IGameLevel* asGameLevel() override { return this; }
    void setPathLimiting(bool enabled) override { pathLimiting = enabled; }
    bool allowsCellActivity() override { return true; }
    // The watchers are the meter's singers.
    void addPathMeterWatch(const void* object) override;
    void removePathMeterWatch(const void* object) override;
    void notifyAllCells() override;
    void growStar() override { ++starGrows; }
    PathLengthMeter* getPathLengthMeter() override { return pathMeter_.get(); }
    void throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start) override;
    bool isClickFrenzy() override { return clickFrenzy; }
    void onFrenzyCellRewarded(IGameCell* cell) override { frenzyRewardedCells.insert(cell); }
    bool removeKraken(IGameCell* cell) override { return krakens.erase(cell) > 0; }
    bool areUnlockProcessorsIdle() override { return true; }
    int getTurnCount() override { return turnCount; }
    void incrementTally() override { ++tally; }
    int getTally() override { return tally; }
    engine::Component* getFrenzyBacking() override { return nullptr; }
    engine::Component* getNormalBacking() override { return nullptr; }
    void addClassCount(const std::string& cellClass) override { ++classCounts[cellClass]; }
    void removeClassCount(const std::string& cellClass) override;
    void refreshPathImages() override;
    void recomputePaths() override;
    float takeTimeSinceMark() override { return 0.0f; }
    void refreshBoardCells() override;
    void resetBoardBounds() override {}
    bool isSpawningAllowed() override { return spawningAllowed; }
    bool isTooltipHeld() override { return tooltipHeld; }
    void onPotRemoved(IPot* pot) override;
    bool canShowPotTooltips() override { return potTooltipsAllowed; }
    void setPotTooltipDone(bool done, IPot* pot) override { potTooltipsDone.push_back({done, pot}); }

    // --- settable answers ---------------------------------------------------------------------
    GenericScreen* levelScreen = nullptr;  // the level's layout; not counted
    bool clickFrenzy = false;
    bool spawningAllowed = true;
    // While false spawnCell records the request and makes no cell.
    bool cellMaking = true;
    bool tooltipHeld = false;
    bool potTooltipsAllowed = true;
    bool playOver = false;
    bool finished = false;
    bool pathLimiting = true;
    // Lower-cased class name -> the class it is limited to ("" refuses it).
    std::map<std::string, std::string> classLimits;

    // --- records -------------------------------------------------------------------------------
    bool boardChanged = false;
    float boardFade = 1.0f;
    std::vector<std::string> changeReasons;      // markBoardChanged
    int recomputes = 0;
    int imageRefreshes = 0;
    int settleFailures = 0;                      // frames that did not come to rest
    GameCellSet cells;                           // the turn set: every registered cell
    GameCellSet energyCells;
    GameCellSet krakens;
    GameCellSet pendingCells;
    GameCellSet frenzyRewardedCells;
    std::vector<IGameCell*> announcedCells;
    std::set<const void*> busyObjects;
    std::set<const void*> pathMeterWatches;
    std::set<engine::Component*> fadedComponents;
    std::map<std::string, std::vector<IPot*>> potsByTag;  // in registration order
    std::map<IGameCell*, RefPtr<IUnlockProcessor>, IdentityLess> unlockProcessors;
    std::vector<std::pair<bool, IPot*>> potTooltipsDone;
    // What the level heard of pots, in order: ("register" or "remove", pot).
    std::vector<std::pair<std::string, IPot*>> potEvents;
    std::map<std::string, int> classCounts;
    std::vector<SpawnRequest> spawnRequests;     // every spawnCell, after limiting
    std::vector<ThrownCoin> coinsToScale;        // coins no kraken took
    std::vector<PathSegmentList> completedNetworks;
    // The running unlock processors, in creation order; each is updated once
    // a frame and dropped, with its cell records, when it has nothing left.
    std::vector<RefPtr<IUnlockProcessor>> activeProcessors;
    int processorsFinished = 0;                  // finished signals heard
    int pathMeterAdvances = 0;
    int networkUnlocks = 0;
    int starGrows = 0;
    int tally = 0;
    int turnCount = 0;
    bool turnRequested = false;

private:
    // Hands the path to the processor recorded for one of its cells, else to
    // a new one of the class its energy cells name ("default" when neither).
    void onNetworkCompleted(PathSegmentList& path);
    RefPtr<IUnlockProcessor> makeUnlockProcessor(const PathSegmentList& path);
    void onProcessorFinished() { ++processorsFinished; }
    void updateUnlockProcessors(float dt);
    // Calls the operation on every energy cell, in identity order.
    template <class F>
    void forEachEnergyCell(F operation);

    Gameboard* board_ = nullptr;  // counted
    RefPtr<PathLengthMeter> pathMeter_;
};

} // namespace testsupport
