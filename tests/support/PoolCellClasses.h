// The cell classes a cell-spawning pool class can give: its random entries are
// drawn often enough to meet each of their choices. Header-only: the content
// tests that use it link the data classes.
#pragma once

#include "engine/Params.h"
#include "source/data/CellSpawningPoolClass.h"

#include <set>
#include <string>

namespace testsupport {

inline std::set<std::string> poolCellClasses(CellSpawningPoolClass* pool)
{
    std::set<std::string> classes;
    if (!pool)
        return classes;
    for (int draw = 0; draw < 200; ++draw)
        for (const auto& entry : pool->entries)
            if (const engine::Params* params = entry->getParams(nullptr))
                classes.insert(params->getString("cellclass", ""));
    return classes;
}

} // namespace testsupport
