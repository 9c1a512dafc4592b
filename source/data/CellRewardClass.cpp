/*
 * Creates reward instances through FactorySlot<CellRewardClass>, passing null; the untyped
 * argument is discarded.
 */
#include "source/data/CellRewardClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* CellRewardClass::createInstance()
{
    return FactorySlot<CellRewardClass>::create(this, nullptr);
}

AbstractClassInstance* CellRewardClass::createInstance(void*)
{
    return createInstance();
}
