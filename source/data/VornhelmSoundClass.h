// A named sound entry (the "sound" element): a data class with no fields
// beyond its name, whose objects are VornhelmSounds bound to it.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

class VornhelmSound;

class VornhelmSoundClass : public engine::Object, public IBaseDataClass {
public:
    VornhelmSoundClass() = default;
    ~VornhelmSoundClass() override = default;

    // A new sound bound to this class (count 0).
    virtual VornhelmSound* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;
};
