/*
 * Fills the map class's factory slot with a maker that builds a VornhelmMap from the class and its
 * persist key.
 */
#include "source/game/map/MapFactories.h"

#include "engine/PersistKey.h"
#include "source/data/FactorySlot.h"
#include "source/data/VornhelmMapClass.h"
#include "source/game/map/VornhelmMap.h"

void registerMapFactories()
{
    FactorySlot<VornhelmMapClass>::fill([](VornhelmMapClass* mapClass, void* key) -> AbstractClassInstance* {
        return new VornhelmMap(mapClass, static_cast<engine::PersistKey*>(key));
    });
}
