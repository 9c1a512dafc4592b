// The "selector" entry of a parameter sequence: it cycles through its
// attribute sets, keeping its place separately for every pool that asks.
#pragma once

#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "source/data/ParamSequenceEntryBase.h"

#include <vector>

class ParamSequenceSelector : public ParamSequenceEntryBase {
public:
    ~ParamSequenceSelector() override = default;

    void addEntry(engine::Params* params) { choices.emplace_back(params); }

    // Null when empty or when no pool asks. Otherwise the index this pool
    // had from this selector (0 the first time) moves one on, wrapping, and
    // picks the set: a pool's first request gets the second set, then the
    // third, ..., the first, the second ...
    engine::Params* getParams(ParamSequenceInstanceBase* instance) override;

    std::vector<RefPtr<engine::Params>> choices;
};
