#include "source/game/gamestates/GameStateSupport.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/VornhelmGameMgr.h"

namespace gamestates {

VornhelmScene* gameScene()
{
    IVornhelmApp* app = getVornhelmApp();
    return app ? app->getScene() : nullptr;
}

void setTakesInput(engine::Component* component, bool takes)
{
    if (!component)
        return;
    if (takes)
        component->setFlags(engine::Component::FLAG_INTERACTIVE);
    else
        component->clearFlags(engine::Component::FLAG_INTERACTIVE);
}

void enterQuitConfirm(VornhelmGameMgr* manager)
{
    if (manager && manager->quitConfirmState)
        manager->enterOverlay(manager->quitConfirmState.get());
}

void quitProgram()
{
    if (engine::Engine* engine = engine::getEngine())
        engine->quit(0);
}

} // namespace gamestates
