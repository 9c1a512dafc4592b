// A level with a board, as its pots, cells, paths, rewards, spawners and the
// HUD reach it: spawning and limiting cells, the cell registries, the
// board-changed mark and the energy passes, unlock-processor records, the
// path-length meter, coins for the krakens and the coin scale, spawning pools
// and pot sets.
#pragma once

#include "engine/Interface.h"
#include "engine/Vector2.h"

#include <string>
#include <vector>

namespace engine {
class Component;
}
class AutoCellLimiterClass;
class CellClass;
class CellSpawningPool;
class Direction;
class GameLevelClass;
class IBaseDataItem;
class IGameCell;
class IGameLevel;
class IPot;
class ITooltipFocus;
class IUnlockProcessor;
class PathLengthMeter;

class INormalGameLevel : public virtual engine::Interface {
public:
    // A test of one pot with the caller's argument.
    using PotPredicate = bool (*)(IPot* pot, void* argument);

    virtual engine::Vector2<float> getMiddlePotPosition() = 0;
    virtual ITooltipFocus* getMiddlePot() = 0;
    virtual void requestTimeCellPass() = 0;
    virtual bool addPrivateDataItem(const std::string& key, IBaseDataItem* item) = 0;
    virtual GameLevelClass* onNetworkUnlocked() = 0;
    virtual AutoCellLimiterClass* getLimiter(const std::string& className, int limit,
                                             const std::string& convertTo) = 0;
    virtual void releaseAllCells() = 0;
    // Fatal when the board has no such pool.
    virtual CellSpawningPool* getSpawningPool(const std::string& name) = 0;
    virtual CellSpawningPool* getOrCreateSpawningPool(const std::string& name, const std::string& poolClass) = 0;
    virtual void announceCell(IGameCell* cell) = 0;
    virtual bool hasPendingCells() = 0;
    virtual void setCellPending(IGameCell* cell, bool pending) = 0;
    // Copies the direction cells fall in (down) into the argument.
    virtual Direction& getDefaultDirection(Direction& out) = 0;
    // The class limited (unless limiting is suspended), then spawnCell; null
    // when the limited class is empty.
    virtual IGameCell* spawnLimitedCell(const std::string& cellClass, const std::string& pathClass,
                                        const std::string& pathSpec, bool ignoreCooldowns) = 0;
    // A new registered cell of the class; a path spec gives it a path.
    virtual IGameCell* spawnCell(const std::string& cellClass, const std::string& pathClass,
                                 const std::string& pathSpec) = 0;
    virtual void onCellGoingAway(IGameCell* cell) = 0;
    // Sets the board-changed mark; the reason is only a debug note.
    virtual void markBoardChanged(const std::string& reason) = 0;
    virtual void setCellUnlockProcessor(IGameCell* cell, IUnlockProcessor* processor) = 0;
    virtual void clearCellUnlockProcessor(IGameCell* cell) = 0;
    // Cancels the cell's unlock processor, when one is recorded.
    virtual void dropCellPaths(IGameCell* cell) = 0;
    virtual IUnlockProcessor* getCellUnlockProcessor(IGameCell* cell) = 0;
    virtual void advancePathMeter() = 0;
    // The class the limits make of the wanted one, written into out.
    virtual std::string& limitCellClass(std::string& out, const std::string& wanted, bool ignoreCooldowns) = 0;
    virtual void playPathMeterSound() = 0;
    // Appends up to count pots that pass the predicate (all with none),
    // drawn without repetition; returns how many were appended.
    virtual int pickRandomPots(int count, std::vector<IPot*>& out, PotPredicate predicate, void* argument) = 0;
    virtual std::string& limitCellClassIgnoringCooldowns(std::string& out, const std::string& wanted) = 0;
    virtual void collectSpawningPools(std::vector<CellSpawningPool*>& out) = 0;
    // Files the pot under "__any" and each of its spawn tags.
    virtual void registerSpawnPot(IPot* pot) = 0;
    virtual int countCellsOfClass(CellClass* cellClass) = 0;
    virtual IGameCell* spawnEndpointCell(const std::string& endpointClass,
                                         const std::vector<std::string>& spawnTags) = 0;
    virtual IGameLevel* asGameLevel() = 0;
    // false suspends the limiting of cell classes and path IDs.
    virtual void setPathLimiting(bool enabled) = 0;
    virtual bool allowsCellActivity() = 0;
    virtual void addPathMeterWatch(const void* object) = 0;
    virtual void removePathMeterWatch(const void* object) = 0;
    virtual void notifyAllCells() = 0;
    virtual void growStar() = 0;
    virtual PathLengthMeter* getPathLengthMeter() = 0;
    // Offers the coin to the krakens first, else it flies to the coin scale.
    virtual void throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start) = 0;
    virtual bool isClickFrenzy() = 0;
    virtual void onFrenzyCellRewarded(IGameCell* cell) = 0;
    virtual bool removeKraken(IGameCell* cell) = 0;
    virtual bool areUnlockProcessorsIdle() = 0;
    virtual int getTurnCount() = 0;
    virtual void incrementTally() = 0;
    virtual int getTally() = 0;
    virtual engine::Component* getFrenzyBacking() = 0;
    virtual engine::Component* getNormalBacking() = 0;
    virtual void addClassCount(const std::string& cellClass) = 0;
    virtual void removeClassCount(const std::string& cellClass) = 0;
    // Every energy cell searches its network (and so refreshes its images).
    virtual void refreshPathImages() = 0;
    // The four energy passes over every energy cell.
    virtual void recomputePaths() = 0;
    virtual float takeTimeSinceMark() = 0;
    virtual void refreshBoardCells() = 0;
    virtual void resetBoardBounds() = 0;

    // What the board's pots ask beyond the above.
    virtual bool isSpawningAllowed() = 0;
    // While true the pots' tooltip countdowns stand still.
    virtual bool isTooltipHeld() = 0;
    // The level forgets the pot in all its pot sets.
    virtual void onPotRemoved(IPot* pot) = 0;
    virtual bool canShowPotTooltips() = 0;
    // false with the pot: its tooltip waits for the clicked cell; true: the
    // cell is idle again.
    virtual void setPotTooltipDone(bool done, IPot* pot) = 0;

protected:
    ~INormalGameLevel() = default;
};
