// The loader of "cellrewardsequence" elements: the reward names, how many
// sub-rewards to make (by default one per name), the time steps and the step
// offsets. A positive size with no names could never run and stops the load.
#pragma once

#include "source/data/CellRewardSequenceClass.h"
#include "source/data/DataClassLoader.h"

class CellRewardSequenceClassLoader
    : public DataClassLoader<CellRewardSequenceClassLoader, CellRewardSequenceClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override;
};
