/*
 * Hands instance creation to the map class's factory slot, argument unchanged.
 */
#include "source/data/VornhelmMapClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmMapClass::createInstance(void* argument)
{
    return FactorySlot<VornhelmMapClass>::create(this, argument);
}
