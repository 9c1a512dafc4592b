// The data class of a cell spawning pool ("cellspawningpoolclass"): the
// sequence from which a pool draws the next cell to drop onto the board (its
// "cellclass", "pathclass", "pathid" and "spawntags"), and how far the pool
// may skip entries whose cell class the level's limiter would replace.
#pragma once

#include "source/data/ParamSequenceClass.h"

#include <cstdint>

class CellSpawningPoolClass : public ParamSequenceClass {
public:
    ~CellSpawningPoolClass() override = default;

    // A new CellSpawningPool through the factory slot (count 0), or null.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    bool autoAdvanceOnLimited = true;
    // How many further entries a pool may try after the first.
    int32_t maxAdvance = 10;
};
