// One action on a cell reward's timeline: its type word (one of
// RewardActionWords) and every attribute of its "action" element, which the
// runtime action reads its settings from.
#pragma once

#include "engine/Object.h"
#include "engine/Params.h"

#include <string>

class CellRewardActionClass : public engine::Object {
public:
    ~CellRewardActionClass() override = default;

    std::string action;
    engine::Params params;
};
