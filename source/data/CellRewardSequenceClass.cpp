/*
 * Creates instances through FactorySlot<CellRewardSequenceClass>, passing null; the untyped
 * argument is discarded.
 */
#include "source/data/CellRewardSequenceClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* CellRewardSequenceClass::createInstance()
{
    return FactorySlot<CellRewardSequenceClass>::create(this, nullptr);
}

AbstractClassInstance* CellRewardSequenceClass::createInstance(void*)
{
    return createInstance();
}
