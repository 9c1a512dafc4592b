// The data class of a path segment ("pathclass"): which kind of segment a
// cell gets ("normal", "energizer", "combo"), the look it is drawn with, and
// a constant energise rank. createInstance makes the segment; any other type
// makes none.
#pragma once

#include "engine/Object.h"
#include "engine/Params.h"
#include "source/data/IBaseDataClass.h"

#include <string>

class PathClass : public engine::Object, public IBaseDataClass {
public:
    ~PathClass() override = default;

    // A new path segment through the factory slot (count 0), or null.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    std::string type;
    std::string pathImageClass;  // the PathImageClass of the segment
    int constEnergizeRank = 0;
    // The element's attributes merged over its base's.
    engine::Params attributes;
};
