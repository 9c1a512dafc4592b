/*
 * Both createInstance forms make a pool through the factory slot of PathIDPoolClass; the argument
 * is ignored.
 */
#include "source/data/PathIDPoolClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* PathIDPoolClass::createInstance()
{
    return FactorySlot<PathIDPoolClass>::create(this, nullptr);
}

AbstractClassInstance* PathIDPoolClass::createInstance(void*)
{
    return createInstance();
}
