// The cell classes a cell-spawning pool class can give: every attribute set
// of its entries, each choice of a random or a selector entry included. It
// reads the sets where they are kept and draws nothing, so that a running
// game may ask too without its random numbers moving. Header-only: the
// content tests that use it link the data classes.
#pragma once

#include "engine/Params.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/ParamSequenceEntrySingle.h"
#include "source/data/ParamSequenceRandom.h"
#include "source/data/ParamSequenceSelector.h"

#include <set>
#include <string>

namespace testsupport {

inline std::set<std::string> poolCellClasses(CellSpawningPoolClass* pool)
{
    std::set<std::string> classes;
    if (!pool)
        return classes;
    auto add = [&classes](const engine::Params* params) {
        if (params)
            classes.insert(params->getString("cellclass", ""));
    };
    for (const auto& entry : pool->entries) {
        if (const auto* single = dynamic_cast<const ParamSequenceEntrySingle*>(entry.get()))
            add(single->params.get());
        else if (const auto* random = dynamic_cast<const ParamSequenceRandom*>(entry.get()))
            for (const auto& [params, weight] : random->choices.getItems())
                add(params.get());
        else if (const auto* selector = dynamic_cast<const ParamSequenceSelector*>(entry.get()))
            for (const auto& params : selector->choices)
                add(params.get());
    }
    return classes;
}

} // namespace testsupport
