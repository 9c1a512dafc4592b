// The loader of "sound" elements: only "name" is read; any other attribute
// of the element is ignored, and the element takes no sub-elements.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmSoundClass.h"

class VornhelmSoundClassLoader : public DataClassLoader<VornhelmSoundClassLoader, VornhelmSoundClass> {
public:
    using DataClassLoader::DataClassLoader;
};
