/*
 * Creates bonus levels through the FactorySlot of BonusLevelClass, with this class as the
 * template; the argument form ignores its argument.
 */
#include "source/data/BonusLevelClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* BonusLevelClass::createInstance()
{
    return FactorySlot<BonusLevelClass>::create(this, nullptr);
}

AbstractClassInstance* BonusLevelClass::createInstance(void*)
{
    return createInstance();
}
