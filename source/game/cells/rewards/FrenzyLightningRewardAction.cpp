#include "source/game/cells/rewards/FrenzyLightningRewardAction.h"

#include "engine/RefPtr.h"
#include "source/game/board/IGameCell.h"

void FrenzyLightningRewardAction::zap(IGameCell* cell)
{
    const RefPtr<IGameCell> keep = cell;
    cell->zapWithLightning(energizeColour_);
    // The left button: outside a frenzy an idle cell turns counterclockwise.
    cell->onClick(false);
}
