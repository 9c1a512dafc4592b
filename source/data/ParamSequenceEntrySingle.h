// The "item" entry of a parameter sequence: the same attribute set on every
// request, whoever asks.
#pragma once

#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "source/data/ParamSequenceEntryBase.h"

class ParamSequenceEntrySingle : public ParamSequenceEntryBase {
public:
    explicit ParamSequenceEntrySingle(engine::Params* params) : params(params) {}
    ~ParamSequenceEntrySingle() override = default;

    engine::Params* getParams(ParamSequenceInstanceBase*) override { return params.get(); }

    RefPtr<engine::Params> params;
};
