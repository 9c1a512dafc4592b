// A vertical run of pots that a board layout places by name ("vspanclass"):
// a placement puts the first pot at its position and each next one a row
// further.
#pragma once

#include "engine/Object.h"
#include "source/data/PotClass.h"

#include <vector>

class VSpanClass : public engine::Object {
public:
    ~VSpanClass() override = default;

    std::vector<PotClass> pots;
};
