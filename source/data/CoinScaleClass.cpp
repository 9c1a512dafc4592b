/*
 * Makes coin scales through the factory slot; the overload ignores its argument.
 */
#include "source/data/CoinScaleClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* CoinScaleClass::createInstance()
{
    return FactorySlot<CoinScaleClass>::create(this, nullptr);
}

AbstractClassInstance* CoinScaleClass::createInstance(void*)
{
    return createInstance();
}
