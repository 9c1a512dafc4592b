// "lightning": strikes every cell of the line through the reward's cell (its
// column, or along the cell's orientation with "directionalbolt"), through
// blockers unless "dowholecolumn" is false, never the cell itself nor a cell
// already struck. A struck cell that the cell's unlock processor adopts gets
// its reward too.
#pragma once

#include "source/game/board/Direction.h"
#include "source/game/board/IPotContents.h"
#include "source/game/cells/rewards/CellRewardInstantAction.h"

#include <string>

class LightningRewardAction : public CellRewardInstantAction {
public:
    using CellRewardInstantAction::CellRewardInstantAction;

    void start() override;
    virtual void zap(IGameCell* cell);

protected:
    // The cells of host pots from the cell's pot on in the direction that
    // are not struck yet, the cell's own included.
    void collectLine(const Direction& direction, GameCellSet& cells);

    bool doWholeColumn_ = true;
    bool directionalBolt_ = false;
    std::string energizeColour_ = "copper";
};
