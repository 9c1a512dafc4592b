/*
 * Creates timers through the factory slot; the argument-taking overload ignores its argument.
 */
#include "source/data/GameTimerClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* GameTimerClass::createInstance()
{
    return FactorySlot<GameTimerClass>::create(this, nullptr);
}

AbstractClassInstance* GameTimerClass::createInstance(void*)
{
    return createInstance();
}
