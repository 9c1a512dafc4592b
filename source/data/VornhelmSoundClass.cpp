/*
 * Makes VornhelmSound objects bound to this class; the argument form ignores its pointer.
 */
#include "source/data/VornhelmSoundClass.h"

#include "source/data/VornhelmSound.h"

VornhelmSound* VornhelmSoundClass::createInstance()
{
    return new VornhelmSound(this);
}

AbstractClassInstance* VornhelmSoundClass::createInstance(void*)
{
    return createInstance();
}
