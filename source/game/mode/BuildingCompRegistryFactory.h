// The data class of the building-component registry, made in code and filed
// by the game mode as "__default": its createInstance hands the stored key
// to the factory slot that the campaign's registry fills (an empty slot
// makes nothing, which the restore reports).
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

class DataSet;

class BuildingCompRegistryFactory : public engine::Object, public IBaseDataClass {
public:
    static constexpr const char* kDefaultName = "__default";

    // The slot's registry (an IBuildingCompRegistry) on the persisted key.
    AbstractClassInstance* createInstance(void* argument) override;

    // Files a new factory in the set as "__default" (in place of one the set
    // held).
    static void addDefault(DataSet& set);
};
