// The data class of the world-point registry: made in code, not read from
// data. The game mode files one in its dataset as "__default" and restores
// the registry through it (WorldPointRegistry::restore).
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

class DataSet;

class WorldPointRegistryFactory : public engine::Object, public IBaseDataClass {
public:
    static constexpr const char* kDefaultName = "__default";

    // A new registry on the persisted key (an engine::PersistKey*), loaded
    // and saved back at once so that the store holds its normal form.
    AbstractClassInstance* createInstance(void* argument) override;

    // Files a new factory in the set as "__default" (in place of one the set
    // held).
    static void addDefault(DataSet& set);
};
