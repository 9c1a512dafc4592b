#include "source/game/factories/GameFactories.h"

#include "source/game/board/BoardFactories.h"

void registerGameFactories()
{
    registerBoardFactories();
}
