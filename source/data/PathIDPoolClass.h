// The data class of a path-ID pool ("pathidpoolclass"): the sequence from
// which a pool draws the next path ID ("pathid") and its "rotation" (a side
// number, or "__rand").
#pragma once

#include "source/data/ParamSequenceClass.h"

class PathIDPoolClass : public ParamSequenceClass {
public:
    ~PathIDPoolClass() override = default;

    // A new PathIDPool through the factory slot (count 0), or null.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;
};
