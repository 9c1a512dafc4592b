// The runtime object of a "sound" item: a class instance bound to its
// VornhelmSoundClass, with no behaviour of its own.
#pragma once

#include "engine/Object.h"
#include "source/data/VornhelmClassInstance.h"

class VornhelmSoundClass;

class VornhelmSound : public engine::Object, public VornhelmClassInstance<VornhelmSoundClass> {
public:
    explicit VornhelmSound(VornhelmSoundClass* dataClass) : VornhelmClassInstance<VornhelmSoundClass>(dataClass) {}
    ~VornhelmSound() override = default;
};
