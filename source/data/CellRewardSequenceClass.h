// The data class of a reward sequence (the "cellrewardsequence" element):
// several named rewards run one after another on the same cell, each from an
// origin a random step away from the one before.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

#include <string>
#include <utility>
#include <vector>

class CellRewardSequenceClass : public engine::Object, public IBaseDataClass {
public:
    ~CellRewardSequenceClass() override = default;

    // A new sequence of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // Reward, sequence or random-choice names, used in turn.
    std::vector<std::string> sequence;
    // How many sub-rewards are made (the loader's default: one per name);
    // 0 makes none.
    int size = 0;
    float prepareTimeStep = 0.2f;
    float actionTimeStep = 0.2f;
    std::pair<float, float> stepOffsetX{0.0f, 0.0f};
    std::pair<float, float> stepOffsetY{0.0f, 0.0f};
};
