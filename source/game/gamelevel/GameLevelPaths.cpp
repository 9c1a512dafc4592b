// The level's side of the paths: the board-changed mark and the settling of
// the board, the energy passes, the announcement of new cells, and the
// unlock processors that completed networks go to.
#include "source/game/gamelevel/GameLevel.h"

#include "engine/Engine.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/IEnergyCell.h"

namespace {

// The energy cells of the set, in its order, one pass at a time. Each pass
// walks a copy and skips cells that left the level meanwhile: a pass may
// complete a network, and the network's rewards may take cells away.
template <class Pass>
void forEachEnergyCell(const GameCellSet& cells, Pass pass)
{
    const GameCellSet walked = cells;
    for (IGameCell* cell : walked)
        if (cells.count(cell) > 0)
            if (IEnergyCell* energy = cell->asEnergyCell())
                pass(energy);
}

} // namespace

void GameLevel::markBoardChanged(const std::string& /*reason*/)
{
    boardChanged = true;
}

bool GameLevel::settleBoard(float dt, bool recomputeFirst, bool refreshImages)
{
    bool changed = recomputeFirst && boardChanged;
    if (changed)
        recomputePaths();
    if (board)
        board->update(dt);
    for (int tries = 0; tries < kSettleTries && boardChanged; ++tries) {
        recomputePaths();
        boardChanged = false;
        changed = true;
        if (board)
            board->update(kSettleStep);
    }
    if (changed && refreshImages)
        refreshPathImages();
    if (!boardChanged)
        return true;
    // The mark stays set: the next frame starts with a recomputation.
    if (engine::Engine* e = engine::getEngine())
        e->log("COULDN'T REACH BOARD STEADYSTATE IN 4 TRIES\n");
    return false;
}

void GameLevel::recomputePaths()
{
    PathSegmentSet work;
    forEachEnergyCell(energyCells, [](IEnergyCell* cell) { cell->undoEnergy(); });
    forEachEnergyCell(energyCells, [](IEnergyCell* cell) { cell->rewalkEnergy(); });
    forEachEnergyCell(energyCells, [&](IEnergyCell* cell) { cell->collectEnergized(work); });
    forEachEnergyCell(energyCells, [&](IEnergyCell* cell) { cell->finishEnergy(work); });
}

void GameLevel::refreshPathImages()
{
    forEachEnergyCell(energyCells, [](IEnergyCell* cell) { cell->searchNetworks(); });
}

void GameLevel::announceCell(IGameCell* cell)
{
    if (!cell)
        return;
    CellClass* cellClass = cell->getCellClass();
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (cellClass && !cellClass->tooltip.empty() && manager)
        if (ITooltipFocus* focus = cell->asTooltipFocus())
            manager->showTooltipsFor(cellClass->tooltip, focus);
    // A registered energy cell was connected when it was registered: a
    // second connection would hand each of its networks over twice, and the
    // second delivery could start a second processor (a double payout).
    if (IEnergyCell* energy = cell->asEnergyCell(); energy && energyCells.count(cell) == 0)
        energy->getNetworkSignal().connect(this, &GameLevel::onNetworkCompleted);
    if (cellClass && !cellClass->midasSpawnEvent.empty() && announcedCells.insert(cell).second) {
        IVornhelmHud* shown = hud ? hud : (manager ? manager->getHud() : nullptr);
        if (shown)
            shown->playMidasEvent(cellClass->midasSpawnEvent);
    }
}

void GameLevel::onNetworkCompleted(PathSegmentList& path)
{
    unlockProcessors.handOver(path, this, [this](IUnlockProcessor* made) {
        made->getFinishedSignal().connect(this, &GameLevel::onProcessorFinished);
    });
}

GameLevelClass* GameLevel::onNetworkUnlocked()
{
    takeTimeSinceMark();
    chestTapPending = true;
    if (dataClass && !dataClass->specialSpawnPoolIsTimed)
        specialCountdown -= 1.0f;
    return dataClass;
}

void GameLevel::tickUnlockProcessors(float dt)
{
    if (!unlockProcessors.tick(dt))
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->clearStarGrows();
}

void GameLevel::setCellUnlockProcessor(IGameCell* cell, IUnlockProcessor* processor)
{
    unlockProcessors.setOwner(cell, processor);
}

void GameLevel::clearCellUnlockProcessor(IGameCell* cell)
{
    unlockProcessors.clearOwner(cell);
}

IUnlockProcessor* GameLevel::getCellUnlockProcessor(IGameCell* cell)
{
    return unlockProcessors.getOwner(cell);
}

void GameLevel::dropCellPaths(IGameCell* cell)
{
    unlockProcessors.dropCellPaths(cell);
}

bool GameLevel::areUnlockProcessorsIdle()
{
    return unlockProcessors.areIdle();
}
