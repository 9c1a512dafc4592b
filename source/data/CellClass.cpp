/*
 * Creates cells through the FactorySlot of CellClass, with this class as the template; the
 * argument form ignores its argument.
 */
#include "source/data/CellClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* CellClass::createInstance()
{
    return FactorySlot<CellClass>::create(this, nullptr);
}

AbstractClassInstance* CellClass::createInstance(void*)
{
    return createInstance();
}
