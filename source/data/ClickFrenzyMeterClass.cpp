/*
 * Makes click-frenzy meters through the factory slot; the overload ignores its argument and passes
 * null.
 */
#include "source/data/ClickFrenzyMeterClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* ClickFrenzyMeterClass::createInstance()
{
    return FactorySlot<ClickFrenzyMeterClass>::create(this, nullptr);
}

AbstractClassInstance* ClickFrenzyMeterClass::createInstance(void*)
{
    return createInstance();
}
