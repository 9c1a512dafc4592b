/*
 * Holds weighted attribute sets and draws one per request by scaling a random integer into the
 * total weight.
 */
#include "source/data/ParamSequenceRandom.h"

#include "engine/Random.h"

void ParamSequenceRandom::addEntry(engine::Params* params, float weight)
{
    choices.add(RefPtr<engine::Params>(params), weight);
}

engine::Params* ParamSequenceRandom::getParams(ParamSequenceInstanceBase*)
{
    if (choices.empty())
        return nullptr;
    // A single set is returned without calling rand, so the random stream does not advance.
    if (choices.size() == 1)
        return choices.getItems().front().first.get();
    constexpr float kStep = 1.0f / static_cast<float>(engine::kRandMax);
    const float r = static_cast<float>(engine::rand()) * kStep * choices.getTotalWeight();
    return pickAt(r);
}

engine::Params* ParamSequenceRandom::pickAt(float r) const
{
    return choices.empty() ? nullptr : choices.pickAt(r).get();
}
