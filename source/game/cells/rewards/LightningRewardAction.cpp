/*
 * Gathers the cells of the bolt's line in both directions from the reward's cell, drops the cell
 * itself and zaps each of the rest. A zap energizes the struck cell and starts its reward when the
 * reward cell's unlock processor adopts it.
 */
#include "source/game/cells/rewards/LightningRewardAction.h"

#include "engine/Params.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IUnlockProcessor.h"

void LightningRewardAction::start()
{
    // Params are read at start, not in the constructor, with defaults that match the member
    // initializers.
    doWholeColumn_ = params_.getBool("dowholecolumn", true);
    directionalBolt_ = params_.getBool("directionalbolt", false);
    energizeColour_ = params_.getString("energizecolour", "copper");
    if (!cell_)
        return;
    // Without directionalbolt the line runs up and down however the cell faces.
    const Direction direction = directionalBolt_ ? cell_->getOrientation() : Direction::up;
    GameCellSet struck;
    collectLine(direction, struck);
    collectLine(direction.opposite(), struck);
    // Both walks begin at the cell's own pot and collect the cell, so it is removed here.
    struck.erase(cell_);
    for (IGameCell* cell : struck)
        zap(cell);
}

void LightningRewardAction::collectLine(const Direction& direction, GameCellSet& cells)
{
    IPotContents* contents = cell_->asPotContents();
    for (IPot* pot = contents ? contents->getPot() : nullptr; pot;
         pot = doWholeColumn_ ? pot->getNearestHostPotBeyond(direction) : pot->getNearestHostPot(direction)) {
        if (!pot->asHostPot())
            continue;
        IPotContents* held = pot->getContents();
        IGameCell* cell = held ? held->asGameCell() : nullptr;
        if (cell && !cell->isLightningZapped())
            cells.insert(cell);
    }
}

void LightningRewardAction::zap(IGameCell* cell)
{
    // Keeps the struck cell alive across its zap and reward start.
    const RefPtr<IGameCell> keep = cell;
    cell->zapWithLightning(energizeColour_);
    // The adopting processor is the reward cell's, not the struck cell's.
    IUnlockProcessor* processor = cell_->getUnlockProcessor();
    if (processor && processor->adoptCell(cell_, cell))
        cell->startReward(processor->getRewardColour());
}
