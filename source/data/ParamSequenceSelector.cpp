/*
 * Cycles the selector's sets, keeping each pool's place in that pool.
 */
#include "source/data/ParamSequenceSelector.h"

#include "source/data/ParamSequenceInstanceBase.h"

engine::Params* ParamSequenceSelector::getParams(ParamSequenceInstanceBase* instance)
{
    if (choices.empty() || !instance)
        return nullptr;
    // A first request inserts 0, so three sets give indices 1, 2, 0 in turn.
    unsigned& index = instance->selectorIndices[this];
    index = static_cast<unsigned>((static_cast<std::size_t>(index) + 1) % choices.size());
    return choices[index].get();
}
