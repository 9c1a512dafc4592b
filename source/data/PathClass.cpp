/*
 * Both createInstance forms make the path segment through PathClass's factory slot; the argument
 * is ignored.
 */
#include "source/data/PathClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* PathClass::createInstance()
{
    return FactorySlot<PathClass>::create(this, nullptr);
}

AbstractClassInstance* PathClass::createInstance(void*)
{
    return createInstance();
}
