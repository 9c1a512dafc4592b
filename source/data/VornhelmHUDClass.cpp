/*
 * Creates HUDs of this class through the factory slot. The overload with an argument ignores it.
 */
#include "source/data/VornhelmHUDClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmHUDClass::createInstance()
{
    return FactorySlot<VornhelmHUDClass>::create(this, nullptr);
}

AbstractClassInstance* VornhelmHUDClass::createInstance(void*)
{
    return createInstance();
}
