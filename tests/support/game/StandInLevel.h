// A stand-in normal level for the tests of the board and the cells that need
// a level behind a cell but not the real one: it answers every level question
// as a level without a state does (finished, play over, cells may act) and
// nothing else, keeps the cells it is given for its broadcast to every cell,
// hands out the path-length meter a test sets, and records the components
// that fade with its board.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/PathLengthMeter.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// Answers every level and normal-level question with a fixed value or does nothing, except for
// faded components, the cell broadcast and the path meter.
class StandInLevel final : public engine::Object, public IGameLevel, public INormalGameLevel {
public:
    // IGameLevel
    GenericScreen* getLevelScreen() override { return nullptr; }
    // Does nothing; a test drives cells and the board directly.
    void update(float) override {}
    void onMouseDown(const engine::Vector2<int>&, int) override {}
    void onMouseMove(const engine::Vector2<int>&) override {}
    void onMouseWheel(const engine::Vector2<int>&, int) override {}
    void notifyState() override {}
    void attachHud(IVornhelmHud*) override {}
    void detachHud(IVornhelmHud*) override {}
    std::string getBuildingTierName() override { return {}; }
    // Always 0, and setBoardFadeTarget below stores nothing.
    float getBoardFade() override { return 0; }
    void setBoardFadeTarget(float) override {}
    void notifyGameState() override {}
    INormalGameLevel* asNormalLevel() override { return this; }
    IBonusGameLevel* asBonusLevel() override { return nullptr; }
    ISceneObject* asSceneObject() override { return nullptr; }
    std::string getLevelText() override { return {}; }
    void startLevel(ILevelHost*) override {}
    // Finished and play over, yet not succeeded, so code waiting for a level end proceeds without
    // a win.
    bool isFinished() override { return true; }
    bool isPlayOver() override { return true; }
    bool isNormalLevel() override { return true; }
    bool isSucceeded() override { return false; }
    std::string getPostLevelLayout() override { return {}; }
    std::string getExtraText() override { return {}; }
    std::string getExtraText2() override { return {}; }
    std::string getExtraText3() override { return {}; }
    // Coins count, but throwCoin below drops them.
    bool countsCoins() override { return true; }
    bool isTimed() override { return false; }
    std::string getMidasIdleState() override { return {}; }
    void dropPendingMusic() override {}
    float getPlayTime() override { return 0; }
    bool isFadedIn() override { return false; }
    bool isBoardQuiet() override { return false; }
    // Busy marks are not kept, so isBoardQuiet stays false regardless.
    void setBusyObject(const void*, bool) override {}
    bool allowsPause() override { return true; }
    void selfDestruct() override {}
    std::string getStatsLine() override { return {}; }
    int64_t getStartTime() override { return 0; }
    void getBuildingFunding(std::string&, std::string&, std::string&, int&) override {}
    bool isPlaying() override { return false; }
    // A set, so adding a component twice keeps it once and one removal drops it.
    void addFadedComponent(engine::Component* component) override { fadedComponents.insert(component); }
    void removeFadedComponent(engine::Component* component) override { fadedComponents.erase(component); }
    void getProhibitedTooltips(std::vector<std::string>&) override {}
    // INormalGameLevel
    engine::Vector2<float> getMiddlePotPosition() override { return {}; }
    ITooltipFocus* getMiddlePot() override { return nullptr; }
    void requestTimeCellPass() override {}
    bool addPrivateDataItem(const std::string&, IBaseDataItem*) override { return false; }
    GameLevelClass* onNetworkUnlocked() override { return nullptr; }
    AutoCellLimiterClass* getLimiter(const std::string&, int, const std::string&) override { return nullptr; }
    void releaseAllCells() override {}
    // No pools are found or made; callers get null.
    CellSpawningPool* getSpawningPool(const std::string&) override { return nullptr; }
    CellSpawningPool* getOrCreateSpawningPool(const std::string&, const std::string&) override { return nullptr; }
    void announceCell(IGameCell*) override {}
    // Never reports pending cells, and setCellPending keeps none.
    bool hasPendingCells() override { return false; }
    void setCellPending(IGameCell*, bool) override {}
    // Returns out as the caller passed it.
    Direction& getDefaultDirection(Direction& out) override { return out; }
    // Spawning always gives null, though isSpawningAllowed answers true.
    IGameCell* spawnLimitedCell(const std::string&, const std::string&, const std::string&, bool) override { return nullptr; }
    IGameCell* spawnCell(const std::string&, const std::string&, const std::string&) override { return nullptr; }
    void onCellGoingAway(IGameCell*) override {}
    void markBoardChanged(const std::string&) override {}
    void setCellUnlockProcessor(IGameCell*, IUnlockProcessor*) override {}
    void clearCellUnlockProcessor(IGameCell*) override {}
    void dropCellPaths(IGameCell*) override {}
    IUnlockProcessor* getCellUnlockProcessor(IGameCell*) override { return nullptr; }
    void advancePathMeter() override {}
    // Returns out unchanged, so the caller's prior contents are the answer.
    std::string& limitCellClass(std::string& out, const std::string&, bool) override { return out; }
    void playPathMeterSound() override {}
    // Picks no pots and leaves the vector untouched.
    int pickRandomPots(int, std::vector<IPot*>&, PotPredicate, void*) override { return 0; }
    std::string& limitCellClassIgnoringCooldowns(std::string& out, const std::string&) override { return out; }
    void collectSpawningPools(std::vector<CellSpawningPool*>&) override {}
    void registerSpawnPot(IPot*) override {}
    int countCellsOfClass(CellClass*) override { return 0; }
    IGameCell* spawnEndpointCell(const std::string&, const std::vector<std::string>&) override { return nullptr; }
    IGameLevel* asGameLevel() override { return this; }
    void setPathLimiting(bool) override {}
    // Cells may always act.
    bool allowsCellActivity() override { return true; }
    void addPathMeterWatch(const void*) override {}
    void removePathMeterWatch(const void*) override {}
    void notifyAllCells() override
    {
        // Iterates a copy, so a cell whose broadcast changes cells does not break the loop; each
        // cell listed twice is reached twice.
        for (IGameCell* cell : std::vector<IGameCell*>(cells))
            cell->onLevelBroadcast();
    }
    void growStar() override {}
    // Null until a test sets pathMeter.
    PathLengthMeter* getPathLengthMeter() override { return pathMeter.get(); }
    void throwCoin(const std::string&, int, const engine::Vector2<float>&) override {}
    bool isClickFrenzy() override { return false; }
    void onFrenzyCellRewarded(IGameCell*) override {}
    bool removeKraken(IGameCell*) override { return false; }
    // Never idle, so code waiting for idle processors keeps waiting.
    bool areUnlockProcessorsIdle() override { return false; }
    // The turn count stays 0; no turns are taken.
    int getTurnCount() override { return 0; }
    void incrementTally() override {}
    int getTally() override { return 0; }
    engine::Component* getFrenzyBacking() override { return nullptr; }
    engine::Component* getNormalBacking() override { return nullptr; }
    void addClassCount(const std::string&) override {}
    void removeClassCount(const std::string&) override {}
    void refreshPathImages() override {}
    void recomputePaths() override {}
    float takeTimeSinceMark() override { return 0; }
    void refreshBoardCells() override {}
    void resetBoardBounds() override {}
    bool isSpawningAllowed() override { return true; }
    bool isTooltipHeld() override { return false; }
    void onPotRemoved(IPot*) override {}
    bool canShowPotTooltips() override { return false; }
    void setPotTooltipDone(bool, IPot*) override {}

    // The cells notifyAllCells reaches, in order.
    std::vector<IGameCell*> cells;
    // Set by a test; the level holds a counted reference.
    RefPtr<PathLengthMeter> pathMeter;
    // The components registered through addFadedComponent, for tests to check.
    std::set<engine::Component*> fadedComponents;
};

} // namespace testsupport
