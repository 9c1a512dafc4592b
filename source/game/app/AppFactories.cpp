/*
 * Gives the app class's factory slot a maker that builds a VornhelmApp from its class and the
 * untyped key, cast to a persist key.
 */
#include "source/game/app/AppFactories.h"

#include "engine/PersistKey.h"
#include "source/data/FactorySlot.h"
#include "source/data/VornhelmAppClass.h"
#include "source/game/app/VornhelmApp.h"

void registerAppFactories()
{
    FactorySlot<VornhelmAppClass>::fill([](VornhelmAppClass* appClass, void* key) -> AbstractClassInstance* {
        return new VornhelmApp(appClass, static_cast<engine::PersistKey*>(key));
    });
}
