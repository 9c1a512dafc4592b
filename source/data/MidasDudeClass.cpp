/*
 * Makes commenting characters through the class's factory slot; the restore key argument is
 * ignored.
 */
#include "source/data/MidasDudeClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* MidasDudeClass::createInstance()
{
    return FactorySlot<MidasDudeClass>::create(this, nullptr);
}

AbstractClassInstance* MidasDudeClass::createInstance(void*)
{
    return createInstance();
}
