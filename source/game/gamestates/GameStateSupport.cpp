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
    // Masked, so that the component's children stop taking input too; a
    // screen takes input again only as its stack and state allow.
    if (component)
        component->setInteractive(takes);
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
