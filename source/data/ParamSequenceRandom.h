// The "random" entry of a parameter sequence: each request draws one of its
// attribute sets in proportion to the sets' weights.
#pragma once

#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "resources/WeightedList.h"
#include "source/data/ParamSequenceEntryBase.h"

class ParamSequenceRandom : public ParamSequenceEntryBase {
public:
    ~ParamSequenceRandom() override = default;

    // Appends the set with its weight (callers drop weights not above 0).
    void addEntry(engine::Params* params, float weight);

    // Null when empty; the only set when there is one (no draw); otherwise
    // pickAt(r) with r = engine::rand() x (the float nearest 1/32767) x total,
    // all in single precision.
    engine::Params* getParams(ParamSequenceInstanceBase* instance) override;
    // The first set whose running total is not below r (the last for an r
    // above the total); null when empty.
    engine::Params* pickAt(float r) const;

    WeightedList<RefPtr<engine::Params>> choices;
};
