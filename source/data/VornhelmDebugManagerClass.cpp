/*
 * Creates the debug manager through its factory slot. The overload taking an argument ignores it.
 */
#include "source/data/VornhelmDebugManagerClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmDebugManagerClass::createInstance()
{
    return FactorySlot<VornhelmDebugManagerClass>::create(this, nullptr);
}

AbstractClassInstance* VornhelmDebugManagerClass::createInstance(void*)
{
    return createInstance();
}
