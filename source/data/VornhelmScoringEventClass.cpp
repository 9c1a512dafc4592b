/*
 * Makes running scoring events through the class's factory slot, passing no argument.
 */
#include "source/data/VornhelmScoringEventClass.h"

#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmScoringEventClass::createInstance()
{
    return FactorySlot<VornhelmScoringEventClass>::create(this, nullptr);
}

// The argument is dropped.
AbstractClassInstance* VornhelmScoringEventClass::createInstance(void*)
{
    return createInstance();
}
