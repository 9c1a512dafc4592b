#include "source/game/factories/GameFactories.h"

#include "source/game/board/BoardFactories.h"
#include "ui/ScreenFactories.h"

void registerGameFactories()
{
    registerBoardFactories();
    registerScreenFactories();
}
