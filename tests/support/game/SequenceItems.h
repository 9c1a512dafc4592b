// Builds parameter sequences for pool tests: one "item" entry per attribute
// list, as the "cellspawningpool" and "pathidpool" elements give them.
#pragma once

#include "engine/Params.h"
#include "source/data/ParamSequenceClass.h"
#include "source/data/ParamSequenceEntrySingle.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace testsupport {

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

// Appends an item entry with the attributes to the sequence.
inline void addItem(ParamSequenceClass& sequence, Attributes attributes)
{
    auto* params = new engine::Params;
    for (const auto& [key, value] : attributes)
        params->set(key, value);
    sequence.entries.push_back(RefPtr<ParamSequenceEntryBase>(new ParamSequenceEntrySingle(params)));
}

} // namespace testsupport
