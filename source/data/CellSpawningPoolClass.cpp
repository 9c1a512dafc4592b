/*
 * Makes spawning pools through the factory slot; both overloads pass a null argument.
 */
#include "source/data/CellSpawningPoolClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* CellSpawningPoolClass::createInstance()
{
    return FactorySlot<CellSpawningPoolClass>::create(this, nullptr);
}

AbstractClassInstance* CellSpawningPoolClass::createInstance(void*)
{
    return createInstance();
}
