// The game's application hook: the game layer's one registration call, then
// the application from the game's data.
#include "dxdriver/CreateApplication.h"
#include "source/game/app/CreateVornhelmApp.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/factories/GameFactories.h"

engine::Application* createApplication()
{
    registerGameFactories();
    return createVornhelmApp();
}
