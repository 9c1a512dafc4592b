// One playable normal level: a board of pots in a screen layout, the
// registries of the cells on it, its timers and fades, the unlock processors
// of its completed networks and the state machine that runs it from intro to
// end. Made by GameLevelClass, hosted by a chapter (ILevelHost) and reached
// by everyone else through IGameLevel and INormalGameLevel.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/AutoCellLimiterClass.h"
#include "source/data/DataSet.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/game/board/IdentityTag.h"
#include "source/game/board/PathLengthMeter.h"
#include "source/game/board/PathWalk.h"
#include "source/game/ILevelHost.h"
#include "source/game/gamelevel/AutoCellLimiter.h"
#include "source/game/gamelevel/AutoCellSpawner.h"
#include "source/game/IFadingLevel.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/gamelevel/LevelUnlockProcessors.h"
#include "source/tools/SceneObjectMixin.h"
#include "ui/GenericScreen.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
struct UpdateContext;
}
class CellClass;
class IVornhelmHud;

class GameLevel : public sigslot::HasSlots,
                  public engine::Object,
                  public VornhelmClassInstance<GameLevelClass>,
                  public SceneObjectMixin,
                  public virtual IGameLevel,
                  public virtual INormalGameLevel,
                  public IFadingLevel {
public:
    // The base of every level state: the state template's operations, then
    // the level's queries and input, with their defaults.
    class LevelState : public StaticState<GameLevel> {
    public:
        virtual bool isPlaying() { return false; }
        virtual bool allowsPause() { return true; }
        virtual bool isClickFrenzy() { return false; }
        virtual void onMouseDown(const engine::Vector2<int>& /*point*/, int /*button*/) {}
        virtual void onMouseMove(const engine::Vector2<int>& /*point*/) {}
        virtual void onMouseWheel(const engine::Vector2<int>& /*point*/, int /*delta*/) {}
        virtual void endPlay() {}
        virtual bool isFinished() { return false; }
        virtual bool isPlayOver() { return false; }
        virtual bool allowsCellActivity() { return true; }
        // The name the level logs on entering the state ("STATE level l1a: Play").
        virtual const char* getName() const = 0;
    };
    // The states, one a file (GameLevelStates.h includes them all).
    class LevelInitState;
    class LevelIntroState;
    class LevelPlayState;
    class LevelClickFrenzyState;
    class LevelClickFrenzyCooldownState;
    class LevelCoolDownState;
    class LevelTimeCountState;
    class LevelJackpotCountState;
    class LevelCountMoneyState;
    class LevelDoneState;
    class SelfDestructState;

    // The board area, in screen coordinates.
    struct Bounds {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        bool isEmpty() const { return (right - left) * (bottom - top) <= 0.0f; }
    };
    // Seconds between the board settle tries after the frame's own update,
    // and how many tries a frame makes.
    static constexpr float kSettleStep = 0.00001f;
    static constexpr int kSettleTries = 4;
    // The private dataset's name.
    static constexpr const char* kPrivateDataSetName = "__levelprivate";

    explicit GameLevel(GameLevelClass* levelClass);
    ~GameLevel() override;
    GameLevel(const GameLevel&) = delete;
    GameLevel& operator=(const GameLevel&) = delete;

    // The level's own operations.
    // A completed network from an energy cell: hands it to an unlock processor.
    virtual void onNetworkCompleted(PathSegmentList& path);
    // The board area: the "subtractbounds" group moved to the board cells'
    // place on screen; stored and returned.
    virtual Bounds computeBoardBounds();

    // --- IGameLevel -----------------------------------------------------------------------
    GenericScreen* getLevelScreen() override { return levelScreen.get(); }
    void update(float dt) override;
    void onMouseDown(const engine::Vector2<int>& point, int button) override;
    void onMouseMove(const engine::Vector2<int>& point) override;
    void onMouseWheel(const engine::Vector2<int>& point, int delta) override;
    void notifyState() override {}
    void attachHud(IVornhelmHud* hud) override;
    void detachHud(IVornhelmHud* hud) override;
    std::string getBuildingTierName() override;
    float getBoardFade() override { return levelScreen ? boardFade : 0.0f; }
    void setBoardFadeTarget(float target) override { fadeTarget = target; }
    void notifyGameState() override;
    INormalGameLevel* asNormalLevel() override { return this; }
    IBonusGameLevel* asBonusLevel() override { return nullptr; }
    ISceneObject* asSceneObject() override { return this; }
    std::string getLevelText() override { return {}; }
    void startLevel(ILevelHost* host) override;
    // The level's host; one that can go first (the chapter, when the game
    // ends while this level still fades out) is forgotten as it goes.
    void setHost(ILevelHost* host);
    void onHostGone();
    bool isFinished() override;
    bool isPlayOver() override;
    bool isNormalLevel() override { return true; }
    bool isSucceeded() override { return succeeded; }
    std::string getPostLevelLayout() override;
    std::string getExtraText() override { return {}; }
    std::string getExtraText2() override { return {}; }
    std::string getExtraText3() override { return {}; }
    bool countsCoins() override { return true; }
    bool isTimed() override;
    std::string getMidasIdleState() override { return "normalidle"; }
    void dropPendingMusic() override;
    float getPlayTime() override { return elapsed; }
    bool isFadedIn() override { return boardFade >= 1.0f; }
    bool isBoardQuiet() override;
    void setBusyObject(const void* object, bool busy) override;
    bool allowsPause() override;
    void selfDestruct() override;
    void endFadeNow() override;
    std::string getStatsLine() override;
    int64_t getStartTime() override { return startTime; }
    void getBuildingFunding(std::string& tierName, std::string& rankName, std::string& worldPointName,
                            int& worldPoints) override;
    bool isPlaying() override;
    void addFadedComponent(engine::Component* component) override;
    void removeFadedComponent(engine::Component* component) override;
    void getProhibitedTooltips(std::vector<std::string>& out) override;

    // --- INormalGameLevel -------------------------------------------------------------------
    engine::Vector2<float> getMiddlePotPosition() override;
    ITooltipFocus* getMiddlePot() override;
    void requestTimeCellPass() override { timeCellPassRequested = true; }
    bool addPrivateDataItem(const std::string& key, IBaseDataItem* item) override;
    GameLevelClass* onNetworkUnlocked() override;
    AutoCellLimiterClass* getLimiter(const std::string& className, int limit, const std::string& convertTo) override;
    void releaseAllCells() override;
    CellSpawningPool* getSpawningPool(const std::string& name) override;
    CellSpawningPool* getOrCreateSpawningPool(const std::string& name, const std::string& poolClass) override;
    void announceCell(IGameCell* cell) override;
    bool hasPendingCells() override { return !pendingCells.empty(); }
    void setCellPending(IGameCell* cell, bool pending) override;
    Direction& getDefaultDirection(Direction& out) override;
    IGameCell* spawnLimitedCell(const std::string& cellClass, const std::string& pathClass,
                                const std::string& pathSpec, bool ignoreCooldowns) override;
    IGameCell* spawnCell(const std::string& cellClass, const std::string& pathClass,
                         const std::string& pathSpec) override;
    void onCellGoingAway(IGameCell* cell) override;
    void markBoardChanged(const std::string& reason) override;
    void setCellUnlockProcessor(IGameCell* cell, IUnlockProcessor* processor) override;
    void clearCellUnlockProcessor(IGameCell* cell) override;
    void dropCellPaths(IGameCell* cell) override;
    IUnlockProcessor* getCellUnlockProcessor(IGameCell* cell) override;
    void advancePathMeter() override;
    std::string& limitCellClass(std::string& out, const std::string& wanted, bool ignoreCooldowns) override;
    void playPathMeterSound() override;
    int pickRandomPots(int count, std::vector<IPot*>& out, PotPredicate predicate, void* argument) override;
    std::string& limitCellClassIgnoringCooldowns(std::string& out, const std::string& wanted) override;
    void collectSpawningPools(std::vector<CellSpawningPool*>& out) override;
    void registerSpawnPot(IPot* pot) override;
    int countCellsOfClass(CellClass* cellClass) override;
    IGameCell* spawnEndpointCell(const std::string& endpointClass, const std::vector<std::string>& spawnTags) override;
    IGameLevel* asGameLevel() override { return this; }
    void setPathLimiting(bool enabled) override { limitingSuspended = !enabled; }
    bool allowsCellActivity() override;
    void addPathMeterWatch(const void* object) override;
    void removePathMeterWatch(const void* object) override;
    void notifyAllCells() override;
    void growStar() override;
    PathLengthMeter* getPathLengthMeter() override { return pathMeter.get(); }
    void throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start) override;
    bool isClickFrenzy() override;
    void onFrenzyCellRewarded(IGameCell* cell) override;
    bool removeKraken(IGameCell* cell) override;
    bool areUnlockProcessorsIdle() override;
    int getTurnCount() override { return turnCount; }
    void incrementTally() override { ++tally; }
    int getTally() override { return tally; }
    engine::Component* getFrenzyBacking() override;
    engine::Component* getNormalBacking() override;
    void addClassCount(const std::string& cellClass) override;
    void removeClassCount(const std::string& cellClass) override;
    void refreshPathImages() override;
    void recomputePaths() override;
    float takeTimeSinceMark() override;
    void refreshBoardCells() override;
    void resetBoardBounds() override;
    bool isSpawningAllowed() override { return allowsCellActivity(); }
    bool isTooltipHeld() override { return !isPlaying(); }
    void onPotRemoved(IPot* pot) override;
    bool canShowPotTooltips() override { return isPlaying() && !isClickFrenzy(); }
    void setPotTooltipDone(bool done, IPot* pot) override { setBusyObject(pot, !done); }

    // --- what the states and tests use -----------------------------------------------------
    // Sets the board fade at once: alpha of the board and "boardfadegroup",
    // the background cut-out, boardFadeChanged, the end fade-out's building
    // darkness, then every faded component.
    void setBoardFade(float fade);
    // Registers a cell in the level's registries (spawnCell does it for the
    // cells it makes).
    void registerCell(IGameCell* cell);
    // One frame's settling of the board: recompute when marked (when
    // recomputeFirst), update the board with dt, then at most kSettleTries
    // tries at kSettleStep while the mark keeps being set; refresh the path
    // images when anything changed (when refreshImages); log when the board
    // did not come to rest. Answers whether it came to rest.
    bool settleBoard(float dt, bool recomputeFirst, bool refreshImages);
    // Ticks the active unlock processors and drops those that are done.
    void tickUnlockProcessors(float dt);
    // A processor's finished signal: its network is unlocked.
    void onProcessorFinished() { onNetworkUnlocked(); }
    // Changes state and logs "STATE level <name>: <state>".
    void changeState(LevelState* state);
    LevelState* getCurrentState() const;
    // The HUD given to attachHud (null before or after).
    IVornhelmHud* getHud() const { return hud; }
    // The HUD given to attachHud, else the game's: the chapter lets the
    // level go from the HUD at its end, while the level still fades out and
    // turns the timer back.
    IVornhelmHud* getGameHud() const;
    ILevelHost* getHost() const { return host; }
    Gameboard* getBoard() const { return board.get(); }
    // The named item of the level screen, or null.
    engine::Component* findScreenItem(const std::string& name) const;
    // Shows or hides a screen item (visible bit and input) at an alpha.
    void showScreenItem(const std::string& name, bool visible, float alpha);
    // The level's item name ("l1a").
    std::string getLevelName() const;
    // After a post-level state (previous; null starts over) the next one:
    // a failed level fades out to Done; a won one runs the time count (timed
    // levels), the jackpot count (untimed game modes with the chest), then
    // fades out through the money count to Done, each at most once. With
    // nothing left the level stays without a state.
    void choosePostLevelState(LevelState* previous);
    // --- spawning (GameLevelSpawning.cpp) ----------------------------------------------------
    // Play's endpoint step: the missing endpoints up to "desiredendpoints"
    // on the tagged pots, then a partner for every lonely endpoint rank, and
    // the first-spawn tooltip.
    void spawnEndpoints();
    // A board that has gone without a network for long gets its endpoints
    // elsewhere: every idle endpoint that is not indestructible fades into a
    // plain cell of the board's paths, and play's endpoint step places new
    // ones on the tagged pots. Answers how many endpoints went.
    int moveEndpoints();
    // Play's special-pool step with the frame's time.
    void updateSpecialPool(float dt);
    // The pot a new cell of the class goes to among the pots filed under the
    // tags: away from the class's "spawnavoidclasses" as far as can be (3
    // pots, then 2, 1, 0). Null when no tagged pot holds a switchable cell.
    IPot* chooseTargetPot(const std::string& cellClass, const std::vector<std::string>& spawnTags);
    // A path ID for the path spec; with limit, one the level's path-ID limits
    // allow (50 further draws, then "fallbackpathid"). The cell about to take
    // the ID is not counted against the limits.
    PathID takePathID(const std::string& pathSpec, bool limit, IGameCell* newcomer = nullptr);
    // Whether the level's limit on the path ID (in any rotation) is reached.
    bool isPathIDLimited(const PathID& id, IGameCell* newcomer = nullptr);
    // The level that selfDestruct keeps alive, connected to the engine's
    // update until its fade-out ends.
    void onSelfDestructFrame(float dt);
    // The engine's update while the level destroys itself.
    void onSelfDestructUpdate(engine::UpdateContext* context);

    // --- members, in declaration order ------------------------------------------------------
    bool timeCellPassRequested = false;
    bool firstSpawnTooltipShown = false;
    CellClass* timeCellClass = nullptr;  // not counted
    ILevelHost* host = nullptr;          // not counted
    RefPtr<GenericScreen> levelScreen;
    RefPtr<Gameboard> board;
    // The limiter of the endpoints ("desiredendpoints", then "normal"),
    // made at start and walked last.
    RefPtr<AutoCellLimiter> defaultLimiter;
    GameCellSet timeCells;
    GameCellSet allCells;
    GameCellSet pathCells;
    GameCellSet energyCells;
    GameCellSet krakens;
    std::vector<GameCellSet> energyCellsByRank;
    std::map<CellClass*, GameCellSet> cellsByClass;
    std::map<std::string, std::vector<IPot*>> spawnTagMap;
    bool limitingSuspended = false;
    bool succeeded = false;
    int turnCount = 0;
    RefPtr<CellSpawningPool> specialPool;
    float specialCountdown = 0.0f;
    GameCellSet pendingCells;
    std::map<CellClass*, int> cooldownCounters;
    std::map<CellClass*, int> cooldownLengths;
    RefPtr<PathLengthMeter> pathMeter;
    RefPtr<GenericScreen> playTipScreen;
    // The running unlock processors and the cells each one owns.
    LevelUnlockProcessors unlockProcessors;
    std::set<const void*> busyObjects;
    GameCellSet frenzyRewardedCells;
    float quietDelay = 0.05f;
    bool chestTapPending = false;
    bool boardChanged = false;
    GameCellSet announcedCells;
    std::string musicName;
    float musicDelay = -1.0f;
    float elapsed = 0.0f;
    int tally = 0;
    bool boundsApplied = false;
    Bounds boardBounds;
    std::map<CellClass*, int> classCounts;
    float fadeTarget = 0.0f;
    float boardFade = 0.0f;
    float timeMark = 0.0f;
    int jackpotCount = 0;
    int64_t startTime = 0;
    // The rank record the money count reached.
    ILevelHost::RankRecord buildingFunding;
    std::vector<RefPtr<engine::Component>> fadedComponents;
    std::map<std::string, RefPtr<AutoCellLimiterClass>> limitersByName;
    // The usable spawners of the level's class, updated in play.
    std::vector<RefPtr<AutoCellSpawner>> spawners;
    // The limiters a spawn request walks, in the order they were made (the
    // "celllimiter"s of the level's class first).
    std::vector<RefPtr<AutoCellLimiter>> limiters;
    RefPtr<DataSet> privateDataSet;
    bool boardQuiet = false;
    std::set<LevelState*> finishedStates;
    bool fadingOut = false;
    std::unique_ptr<LevelInitState> initState;
    std::unique_ptr<LevelIntroState> introState;
    std::unique_ptr<LevelPlayState> playState;
    std::unique_ptr<LevelClickFrenzyState> clickFrenzyState;
    std::unique_ptr<LevelClickFrenzyCooldownState> clickFrenzyCooldownState;
    std::unique_ptr<LevelCoolDownState> coolDownState;
    std::unique_ptr<LevelTimeCountState> timeCountState;
    std::unique_ptr<LevelJackpotCountState> jackpotCountState;
    std::map<int, int> coinCounts;
    std::unique_ptr<LevelCountMoneyState> countMoneyState;
    std::unique_ptr<LevelDoneState> doneState;
    std::unique_ptr<SelfDestructState> selfDestructState;
    StaticStateMachine<GameLevel> stateMachine;

    // Not in the level's table: the HUD (attachHud to detachHud), the
    // reference selfDestruct holds, and the chest-tap handler's connection.
    IVornhelmHud* hud = nullptr;  // not counted
    RefPtr<GameLevel> selfReference;
    // The names at which a limiting walk met a cycle, each logged once.
    std::set<std::string> limitCycleNames;

private:
    // The frame's time-cell pass: idle time cells become bonus cells.
    void runTimeCellPass();
    // The chest-tap handler of the "chesttapped" message.
    void onChestTapped();
    // Frenzy meter signals.
    void onFrenzyStarted();
    void onFrenzyEnded();
    // The camera rests on "land".
    bool isCameraOnLand() const;
    // Removes the cell from every registry (no notices to the cell).
    void unregisterCell(IGameCell* cell);
    // A partner of the same rank for the lonely endpoint of that rank: the
    // new cell, or null.
    IGameCell* partnerLonelyEndpoint(IGameCell* lonely, int rank);
    // A new cell of the class (path "normal", "default") fades in over the
    // old one in its pot; null when the old cell has no host pot or no cell
    // is made.
    IGameCell* replaceCell(IGameCell* old, const std::string& cellClass);
    // The new cell fades in over the pot's contents; a cell the pot does not
    // take leaves the level again (and goes). Answers whether it was taken.
    bool placeNewCell(IPot* pot, IGameCell* cell);
};
