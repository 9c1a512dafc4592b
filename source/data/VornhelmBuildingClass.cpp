/*
 * Builds buildings of this class via its factory slot, handing on the given argument.
 */
#include "source/data/VornhelmBuildingClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmBuildingClass::createInstance(void* argument)
{
    return FactorySlot<VornhelmBuildingClass>::create(this, argument);
}
