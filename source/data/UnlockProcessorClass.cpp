/*
 * Makes unlock processors of this class through its factory slot, always with a null argument.
 */
#include "source/data/UnlockProcessorClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* UnlockProcessorClass::createInstance()
{
    return FactorySlot<UnlockProcessorClass>::create(this, nullptr);
}

AbstractClassInstance* UnlockProcessorClass::createInstance(void*)
{
    return createInstance();
}
