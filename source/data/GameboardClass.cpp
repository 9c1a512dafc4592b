#include "source/data/GameboardClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* GameboardClass::createInstance()
{
    return FactorySlot<GameboardClass>::create(this, nullptr);
}

AbstractClassInstance* GameboardClass::createInstance(void*)
{
    return createInstance();
}
