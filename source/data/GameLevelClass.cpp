/*
 * Both createInstance forms ask the class's factory slot for a level and drop any argument.
 */
#include "source/data/GameLevelClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* GameLevelClass::createInstance()
{
    return FactorySlot<GameLevelClass>::create(this, nullptr);
}

AbstractClassInstance* GameLevelClass::createInstance(void*)
{
    return createInstance();
}
