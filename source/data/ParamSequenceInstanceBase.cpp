/*
 * Walks the shared entry list with a per-pool position; take and peek both go through
 * paramsAtPosition, which wraps the position before asking the entry.
 */
#include "source/data/ParamSequenceInstanceBase.h"

#include "source/data/ParamSequenceClass.h"

engine::Params* ParamSequenceInstanceBase::paramsAtPosition()
{
    if (!sequenceClass || sequenceClass->entries.empty())
        return nullptr;
    // A position past the end wraps to 0 here, e.g. 3 with three entries, which is where the third
    // take leaves it.
    if (position >= sequenceClass->entries.size())
        position = 0;
    return sequenceClass->entries[position]->getParams(this);
}

engine::Params* ParamSequenceInstanceBase::takeNextParams()
{
    engine::Params* params = paramsAtPosition();
    if (sequenceClass && !sequenceClass->entries.empty())
        ++position;
    return params;
}

engine::Params* ParamSequenceInstanceBase::peekNextParams()
{
    const std::size_t kept = position;
    engine::Params* params = paramsAtPosition();
    position = kept;
    return params;
}
