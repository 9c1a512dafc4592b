// The readers of a level's rules on its cells and paths, each over the
// attributes of one element inside "gamelevel": "autospawner",
// "celllimiter" and "pathidlimiter". The level's loader calls them from its
// open handlers and keeps what they give.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/AutoCellLimiterClass.h"
#include "source/data/AutoCellSpawnerClass.h"

#include <map>
#include <string>

namespace engine {
class Params;
}

// Path ID (side digits) -> the most cells the board may hold with it.
using PathIdLimits = std::map<std::string, int>;

// "checkclasses", "spawnclasses", "equalizeclasses" (lower-cased comma
// lists), "checkinterval" (2), "shortinterval" (a quarter of the check
// interval), "min" (0), "fx", "spawntags" ("__default").
RefPtr<AutoCellSpawnerClass> readAutoSpawner(const engine::Params& attributes);
// "checkclasses", "equalizeclasses", "max" (100), "converttoclass"
// ("normal", kept as written).
RefPtr<AutoCellLimiterClass> readCellLimiter(const engine::Params& attributes);
// "pathid" and "max" (0): the path ID in each of its six rotations maps to
// max (a later element replaces the value). Without "pathid", or with a
// negative max, nothing changes.
void readPathIdLimiter(const engine::Params& attributes, PathIdLimits& limits);
