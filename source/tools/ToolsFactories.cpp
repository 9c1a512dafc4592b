/*
 * Registers the construction lambdas for the scene and debug-manager data classes; each builds a
 * new instance from its class.
 */
#include "source/tools/ToolsFactories.h"

#include "source/data/FactorySlot.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"

void registerToolsFactories()
{
    // Neither lambda uses the second argument.
    FactorySlot<VornhelmSceneClass>::fill([](VornhelmSceneClass* sceneClass, void*) -> AbstractClassInstance* {
        return new VornhelmScene(sceneClass);
    });
    FactorySlot<VornhelmDebugManagerClass>::fill(
        [](VornhelmDebugManagerClass* managerClass, void*) -> AbstractClassInstance* {
            return new VornhelmDebugManager(managerClass);
        });
}
