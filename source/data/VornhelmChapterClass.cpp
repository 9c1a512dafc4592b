/*
 * Creates a chapter of this class through its factory slot, forwarding the argument.
 */
#include "source/data/VornhelmChapterClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmChapterClass::createInstance(void* argument)
{
    return FactorySlot<VornhelmChapterClass>::create(this, argument);
}
