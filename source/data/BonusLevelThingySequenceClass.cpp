/*
 * Creates thingy sequences through the FactorySlot of BonusLevelThingySequenceClass, with this
 * class as the template; the argument form ignores its argument and forwards to the plain one.
 */
#include "source/data/BonusLevelThingySequenceClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* BonusLevelThingySequenceClass::createInstance()
{
    return FactorySlot<BonusLevelThingySequenceClass>::create(this, nullptr);
}

AbstractClassInstance* BonusLevelThingySequenceClass::createInstance(void*)
{
    return createInstance();
}
