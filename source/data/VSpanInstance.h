// One placement of a board layout: a span class placed by name ("vspan") or
// a single pot ("pot"), at a grid position (column, row).
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"
#include "source/data/PotClass.h"

#include <string>

class VSpanInstance : public engine::Object {
public:
    ~VSpanInstance() override = default;

    std::string spanClass;  // the span placed (span placements)
    PotClass pot;           // the pot placed (single-pot placements)
    bool singlePot = false;
    engine::Vector2<int> pos;  // of the pot, or of the span's first pot
};
