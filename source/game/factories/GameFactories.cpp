#include "source/game/factories/GameFactories.h"

#include "source/game/board/BoardFactories.h"
#include "source/game/cells/kinds/CellFactories.h"
#include "source/game/cells/rewards/RewardFactories.h"
#include "ui/ScreenFactories.h"

void registerGameFactories()
{
    registerBoardFactories();
    registerCellFactories();
    registerRewardFactories();
    registerScreenFactories();
}
