// The loader of "cellspawningpoolclass": the parameter-sequence grammar, and
// the pool's "autoadvanceonlimited" and "maxadvance".
#pragma once

#include "source/data/CellSpawningPoolClass.h"
#include "source/data/ParamSequenceClassLoader.h"

class CellSpawningPoolClassLoader
    : public ParamSequenceClassLoader<CellSpawningPoolClass, CellSpawningPoolClassLoader> {
public:
    using ParamSequenceClassLoader::ParamSequenceClassLoader;

    void startItem(const engine::Params& attributes) override;
};
