// The data class of a player's own data: made in code, not read from data.
// The root dataset files one as "__default" at start; the current player's
// data are restored through it (VornhelmUserData::restore).
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

class DataSet;

class VornhelmUserDataFactory : public engine::Object, public IBaseDataClass {
public:
    static constexpr const char* kDefaultName = "__default";

    // New player data on the persisted key (an engine::PersistKey*), loaded
    // and written back at once so that a new player's key holds every value.
    AbstractClassInstance* createInstance(void* argument) override;

    // Files a new factory in the set as "__default" (in place of one the set
    // held).
    static void addDefault(DataSet& set);
};
