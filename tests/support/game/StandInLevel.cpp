/*
 * Stands in for a normal game level around a real Gameboard: it keeps the cells it is given,
 * sorted into energy cells and krakens, and drives their energy passes, turns and unlock
 * processors from update. Each update first settles the board (recomputing paths while the board
 * keeps marking itself changed), then ticks the active unlock processors, and only then takes a
 * requested turn. A completed network from an energy cell's signal is handed to an unlock
 * processor found through the path's cells, or to one made from data. Pots, coins, spawn requests
 * and settle results are recorded for tests to read.
 */
#include "tests/support/game/StandInLevel.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Random.h"
#include "engine/StringUtil.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IDynamicPathHost.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/IKrakenCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/PathID.h"

#include <algorithm>

namespace testsupport {

StandInLevel::StandInLevel() = default;

StandInLevel::~StandInLevel()
{
    // Passing nullptr through setBoard lets go of the held board the same way a new board would
    // replace it.
    setBoard(nullptr);
}

void StandInLevel::setBoard(Gameboard* board)
{
    // assignCounted does the swap, so a test can change boards at any time through this call
    // alone.
    assignCounted(board_, board);
}

// Runs operation on every energy cell; a cell in energyCells whose asEnergyCell answers null is
// skipped.
template <class F>
void StandInLevel::forEachEnergyCell(F operation)
{
    // A copy: a pass may make or drop cells.
    const GameCellSet energy = energyCells;
    for (IGameCell* cell : energy)
        if (IEnergyCell* energyCell = cell->asEnergyCell())
            operation(energyCell);
}

void StandInLevel::update(float dt)
{
    // Settling comes first so processors and the turn below see paths that match the board after
    // this frame's changes.
    settle(dt);
    updateUnlockProcessors(dt);
    // A requested turn waits, staying requested, until no cell is pending, no unlock processor is
    // running and the board has settled; only then is it taken, once.
    if (turnRequested && pendingCells.empty() && activeProcessors.empty() && !boardChanged) {
        turnRequested = false;
        takeTurn();
    }
    // The meter is ticked only when a test has given one.
    if (pathMeter_)
        pathMeter_->update(dt);
}

void StandInLevel::takeTurn()
{
    ++turnCount;
    // Iterates a copy, so a cell that adds or removes cells during its turn does not disturb the
    // loop.
    for (IGameCell* cell : GameCellSet(cells))
        cell->takeTurn();
}

void StandInLevel::armFrenzyRewards()
{
    for (IGameCell* cell : GameCellSet(frenzyRewardedCells)) {
        // Spreads the reward finishes with a small random delay: the random value is scaled by
        // 1/32767 and then 0.1, so 16383 gives about 0.05 seconds.
        cell->setRewardFinishDelay(static_cast<float>(engine::rand()) / 32767.0f * 0.1f);
        cell->armRewardFinish();
    }
    // Each rewarded cell is armed once; the set is emptied so a later call arms only newly
    // rewarded cells.
    frenzyRewardedCells.clear();
}

void StandInLevel::advancePathMeter()
{
    // Counted even without a meter, so tests can check advances on a level with no meter.
    ++pathMeterAdvances;
    if (pathMeter_)
        pathMeter_->advance();
}

void StandInLevel::addPathMeterWatch(const void* object)
{
    // The watch is kept even without a meter; a meter given later does not receive earlier watches
    // through this code.
    pathMeterWatches.insert(object);
    if (pathMeter_)
        pathMeter_->addSinger(object);
}

void StandInLevel::removePathMeterWatch(const void* object)
{
    pathMeterWatches.erase(object);
    if (pathMeter_)
        pathMeter_->removeSinger(object);
}

void StandInLevel::settle(float dt)
{
    // A change made before this call is honoured with a recompute before the board's own update.
    bool changed = boardChanged;
    if (changed)
        recomputePaths();
    if (board_)
        board_->update(dt);
    // Each board update may mark the board changed again; every such round recomputes paths and
    // steps the board by kSettleStep, stopping after kSettleTries rounds or once a round leaves it
    // unchanged.
    for (int tries = 0; tries < kSettleTries && boardChanged; ++tries) {
        recomputePaths();
        boardChanged = false;
        changed = true;
        if (board_)
            board_->update(kSettleStep);
    }
    // Path images are refreshed once, after all rounds, and only if some recompute happened.
    if (changed)
        refreshPathImages();
    // Still changed after the last round means no steady state was reached; settleFailures counts
    // it and the engine log notes it when an engine exists.
    if (boardChanged) {
        ++settleFailures;
        if (engine::Engine* e = engine::getEngine())
            e->log("COULDN'T REACH BOARD STEADYSTATE IN 4 TRIES\n");
    }
}

void StandInLevel::setBoardFade(float fade)
{
    boardFade = fade;
    // Listeners get the new fade even when it equals the old one.
    boardFadeChanged.emit(this, fade);
}

void StandInLevel::addCell(IGameCell* cell)
{
    // Null and already known cells are ignored, so a cell's network signal is connected at most
    // once.
    if (!cell || !cells.insert(cell).second)
        return;
    if (IEnergyCell* energy = cell->asEnergyCell()) {
        energyCells.insert(cell);
        // Completed networks of this cell now reach onNetworkCompleted.
        energy->getNetworkSignal().connect(this, &StandInLevel::onNetworkCompleted);
    }
    if (cell->asKrakenCell())
        krakens.insert(cell);
}

void StandInLevel::onCellGoingAway(IGameCell* cell)
{
    if (!cell)
        return;
    // A cell that still has references has its unlock processor, if any, cancelled first.
    if (cell->getRefCount() > 0)
        dropCellPaths(cell);
    // Tells the cell the level has already let it go, so its destructor does not call back here.
    cell->skipLevelUnregister();
    // The signal is disconnected only for a cell that was filed as an energy cell.
    if (energyCells.erase(cell) > 0)
        if (IEnergyCell* energy = cell->asEnergyCell())
            energy->getNetworkSignal().disconnect(this);
    krakens.erase(cell);
    pendingCells.erase(cell);
    cells.erase(cell);
}

void StandInLevel::onNetworkCompleted(PathSegmentList& path)
{
    // Every completed path is recorded, even an empty one, before any processor work.
    completedNetworks.push_back(path);
    if (path.empty())
        return;
    IUnlockProcessor* processor = nullptr;
    // The first segment whose host cell already belongs to a processor decides which processor
    // gets the network.
    for (ICellPathSegment* segment : path) {
        IPathHost* host = segment->getHost();
        IGameCell* cell = host ? host->asGameCell() : nullptr;
        if ((processor = cell ? getCellUnlockProcessor(cell) : nullptr))
            break;
    }
    // With no processor on the path, one is made from data; without a matching data class the
    // network stays only recorded.
    if (!processor) {
        RefPtr<IUnlockProcessor> made = makeUnlockProcessor(path);
        if (!made)
            return;
        made->setLevel(this);
        // The level hears when the new processor finishes, and keeps it ticking in
        // activeProcessors until then.
        made->getFinishedSignal().connect(this, &StandInLevel::onProcessorFinished);
        activeProcessors.push_back(made);
        processor = made.get();
    }
    processor->addNetwork(path);
}

// Expects a non-empty path: onNetworkCompleted checks this before calling.
RefPtr<IUnlockProcessor> StandInLevel::makeUnlockProcessor(const PathSegmentList& path)
{
    auto nameAt = [](ICellPathSegment* segment) {
        IPathHost* host = segment->getHost();
        IGameCell* cell = host ? host->asGameCell() : nullptr;
        IEnergyCell* energy = cell ? cell->asEnergyCell() : nullptr;
        return energy ? energy->getUnlockProcessorName() : std::string();
    };
    // The processor name comes from the first segment's energy cell, else the last one's, else
    // "default".
    std::string name = nameAt(path.front());
    if (name.empty())
        name = nameAt(path.back());
    if (name.empty())
        name = "default";
    // Boards without processor classes only record their completed paths.
    {
        // Errors are quieted only for the lookup; the instantiation below runs outside this scope.
        DataErrorSuppression quiet;
        if (!findDataItemAs<UnlockProcessorClass>(name))
            return nullptr;
    }
    return instantiateClassRefAs<IUnlockProcessor, UnlockProcessorClass>(name);
}

void StandInLevel::updateUnlockProcessors(float dt)
{
    // Ticks a copy, since a processor's update may add processors through new networks.
    const std::vector<RefPtr<IUnlockProcessor>> ticking = activeProcessors;
    for (const RefPtr<IUnlockProcessor>& processor : ticking) {
        // An update answering true means the processor is done: it leaves the active list and
        // every cell mapping that points at it.
        if (!processor->update(dt))
            continue;
        activeProcessors.erase(std::find(activeProcessors.begin(), activeProcessors.end(), processor));
        for (auto it = unlockProcessors.begin(); it != unlockProcessors.end();)
            it = it->second == processor ? unlockProcessors.erase(it) : std::next(it);
    }
}

void StandInLevel::setBusyObject(const void* object, bool busy)
{
    // busyObjects is a set, so marking an object busy twice needs only one clear.
    if (busy)
        busyObjects.insert(object);
    else
        busyObjects.erase(object);
}

engine::Vector2<float> StandInLevel::getMiddlePotPosition()
{
    // Without a board the position is a default vector and the pot below is null.
    return board_ ? board_->getMiddlePotPosition() : engine::Vector2<float>();
}

ITooltipFocus* StandInLevel::getMiddlePot()
{
    return board_ ? board_->getMiddlePotObject() : nullptr;
}

void StandInLevel::releaseAllCells()
{
    // Copies the set so cells may come or go while being released.
    for (IGameCell* cell : GameCellSet(cells))
        cell->setHeld(false);
}

void StandInLevel::notifyAllCells()
{
    for (IGameCell* cell : GameCellSet(cells))
        cell->onLevelBroadcast();
}

void StandInLevel::setCellPending(IGameCell* cell, bool pending)
{
    // Pending cells hold back a requested turn in update until they are cleared here.
    if (pending)
        pendingCells.insert(cell);
    else
        pendingCells.erase(cell);
}

IGameCell* StandInLevel::spawnLimitedCell(const std::string& cellClass, const std::string& pathClass,
                                          const std::string& pathSpec, bool ignoreCooldowns)
{
    // With path limiting off the class passes through unchanged, not lowercased.
    std::string limited = cellClass;
    if (pathLimiting)
        limitCellClass(limited, cellClass, ignoreCooldowns);
    // A limit that maps the class to an empty name stops the spawn.
    if (limited.empty())
        return nullptr;
    return spawnCell(limited, pathClass, pathSpec);
}

// Lowercases the wanted class and looks it up in classLimits; an unmapped class comes back
// lowercased, so "Rock" with no limit gives "rock". The cooldown flag is ignored.
std::string& StandInLevel::limitCellClass(std::string& out, const std::string& wanted, bool)
{
    const std::string name = toLowerCopy(wanted);
    const auto it = classLimits.find(name);
    out = it != classLimits.end() ? it->second : name;
    return out;
}

void StandInLevel::markBoardChanged(const std::string& reason)
{
    // Every reason is kept in order; the flag is cleared by the next settle.
    boardChanged = true;
    changeReasons.push_back(reason);
}

void StandInLevel::setCellUnlockProcessor(IGameCell* cell, IUnlockProcessor* processor)
{
    // Replaces any processor the cell already had.
    unlockProcessors[cell] = processor;
}

void StandInLevel::dropCellPaths(IGameCell* cell)
{
    // Cancels the cell's processor; the cell's mapping is left in place.
    if (IUnlockProcessor* processor = getCellUnlockProcessor(cell))
        processor->cancel();
}

IUnlockProcessor* StandInLevel::getCellUnlockProcessor(IGameCell* cell)
{
    const auto it = unlockProcessors.find(cell);
    return it != unlockProcessors.end() ? it->second.get() : nullptr;
}

// Chooses up to count distinct pots, uniformly from those passing predicate (a null predicate
// passes every non-null pot), appending them to out without clearing it. With 5 passing and count
// 2, two different pots are drawn and 2 is returned; with 1 passing, 1 is returned.
int StandInLevel::pickRandomPots(int count, std::vector<IPot*>& out, PotPredicate predicate, void* argument)
{
    if (!board_)
        return 0;
    std::vector<IPot*> passing;
    for (Gameboard::PotIterator it = board_->potsBegin(); !it.atEnd(); ++it)
        if (IPot* pot = *it; pot && (!predicate || predicate(pot, argument)))
            passing.push_back(pot);
    int picked = 0;
    for (; picked < count && !passing.empty(); ++picked) {
        const std::size_t at = static_cast<std::size_t>(engine::rand()) % passing.size();
        out.push_back(passing[at]);
        // Erasing the drawn pot keeps later draws from repeating it.
        passing.erase(passing.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return picked;
}

void StandInLevel::registerSpawnPot(IPot* pot)
{
    if (!pot)
        return;
    // Every registration is logged, even of a pot already filed.
    potEvents.push_back({"register", pot});
    auto file = [&](const std::string& tag) {
        std::vector<IPot*>& pots = potsByTag[tag];
        if (std::find(pots.begin(), pots.end(), pot) == pots.end())
            pots.push_back(pot);
    };
    // Each pot is filed under "__any" and under each of its spawn tags, at most once per tag.
    file("__any");
    for (const std::string& tag : pot->getSpawnTags())
        file(tag);
}

void StandInLevel::onPotRemoved(IPot* pot)
{
    potEvents.push_back({"remove", pot});
    // The pot leaves every tag list; lists it empties stay in the map.
    for (auto& [tag, pots] : potsByTag)
        std::erase(pots, pot);
}

int StandInLevel::countCellsOfClass(CellClass* cellClass)
{
    return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                          [&](IGameCell* cell) { return cell->getCellClass() == cellClass; }));
}

void StandInLevel::throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start)
{
    // Krakens are offered the coin in set order; the first that wants it takes a new coin image
    // named coinType, placed at start, and nothing else happens.
    for (IGameCell* cell : GameCellSet(krakens)) {
        IKrakenCell* kraken = cell ? cell->asKrakenCell() : nullptr;
        if (!kraken)
            engine::fatalError("Internal Kraken Set broken! NULL Kraken inserted!");
        if (kraken->wantsCoin()) {
            RefPtr<engine::Container> coin = new engine::Container(coinType);
            coin->setPosition(start);
            kraken->suckCoin(coin);
            return;
        }
    }
    // When no kraken takes it, the coin is recorded and, if the game manager has a HUD, thrown
    // there at scale 1.
    coinsToScale.push_back({coinType, value, start});
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (IVornhelmHud* hud = manager ? manager->getHud() : nullptr)
        hud->throwCoin(coinType, value, start, 1.0f, "");
}

void StandInLevel::removeClassCount(const std::string& cellClass)
{
    const auto it = classCounts.find(cellClass);
    // Unknown classes are ignored and a count never drops below zero.
    if (it != classCounts.end() && it->second > 0)
        --it->second;
}

void StandInLevel::refreshPathImages()
{
    ++imageRefreshes;
    forEachEnergyCell([](IEnergyCell* cell) { cell->searchNetworks(); });
}

void StandInLevel::recomputePaths()
{
    ++recomputes;
    // One set is shared across the passes, so finishEnergy sees every segment all cells collected.
    PathSegmentSet work;
    // Each pass runs over all energy cells before the next begins: undo, rewalk, collect, finish.
    forEachEnergyCell([](IEnergyCell* cell) { cell->undoEnergy(); });
    forEachEnergyCell([](IEnergyCell* cell) { cell->rewalkEnergy(); });
    forEachEnergyCell([&](IEnergyCell* cell) { cell->collectEnergized(work); });
    forEachEnergyCell([&](IEnergyCell* cell) { cell->finishEnergy(work); });
}

void StandInLevel::refreshBoardCells()
{
    if (board_)
        board_->refreshCells();
}

} // namespace testsupport

namespace testsupport {

CellSpawningPool* StandInLevel::getSpawningPool(const std::string& name)
{
    // A missing board or pool is fatal; the found pool is pointed at this level on every lookup.
    CellSpawningPool* pool = board_ ? board_->getSpawningPool(name) : nullptr;
    if (!pool)
        engine::fatalError("Could not find Spawning Pool Instance \"%s\"!!", name.c_str());
    pool->setLevel(this);
    return pool;
}

CellSpawningPool* StandInLevel::getOrCreateSpawningPool(const std::string& name, const std::string& poolClass)
{
    // As getSpawningPool, but the board may create the pool of poolClass; failure is fatal.
    CellSpawningPool* pool = board_ ? board_->getOrCreateSpawningPool(name, poolClass) : nullptr;
    if (!pool)
        engine::fatalError("Could not create Spawning Pool Instance \"%s\" of class\"%s\"!!", name.c_str(),
                           poolClass.c_str());
    pool->setLevel(this);
    return pool;
}

void StandInLevel::collectSpawningPools(std::vector<CellSpawningPool*>& out)
{
    if (!board_)
        return;
    // Null pool entries are left out; out is appended to, not cleared.
    for (const auto& [name, pool] : board_->getSpawningPools())
        if (pool)
            out.push_back(pool);
}

IGameCell* StandInLevel::spawnCell(const std::string& cellClass, const std::string& pathClass,
                                   const std::string& pathSpec)
{
    // Every request is recorded, even when cell making is off and null is returned.
    spawnRequests.push_back({cellClass, pathClass, pathSpec});
    if (!cellMaking)
        return nullptr;
    // Made through the data, as the level makes its cells: the cell class's
    // factory slot gives the cell.
    IGameCell* cell = instantiateWithArgAs<IGameCell>(nullptr, dataItemKey<CellClass>(cellClass));
    // A class that makes no cell gives null and nothing is added.
    if (!cell)
        return nullptr;
    addCell(cell);
    IPathHost* host = cell->asPathHost();
    IDynamicPathHost* dynamic = host ? host->asDynamicPathHost() : nullptr;
    // A cell without a dynamic path, or an empty path spec, is returned without a path.
    if (!dynamic || pathSpec.empty())
        return cell;
    // The board turns a path-ID pool name into its next ID (and side digits
    // into themselves); without a board only side digits give a path.
    const PathID id = board_ ? board_->makePathID(pathSpec)
                             : (isValidPathID(pathSpec) ? PathID(pathSpec) : PathID());
    // An invalid ID sets no path, though the cell stays added.
    if (isValidPathID(id))
        dynamic->setPath(id, pathClass);
    return cell;
}

} // namespace testsupport
