// One random item of a cell class or of one of its energize colours
// (CellClass::WeightedItem): its name and every attribute of its "item"
// element; its weight lives in the weighted list that holds it.
#pragma once

#include "engine/Object.h"
#include "engine/Params.h"

#include <string>

class CellClassWeightedItem : public engine::Object {
public:
    ~CellClassWeightedItem() override = default;

    std::string name;
    engine::Params attributes;
};
