// A level's rule that keeps a minimum of cells of some classes on the board
// (an "autospawner" element of a level): when the check classes fall below
// the target, the running spawner spawns a cell of each spawn class. A
// descriptor shared by a level class and the levels derived from it; not a
// data item. Read by readAutoSpawner (LevelRuleReaders.h).
#pragma once

#include "engine/Object.h"

#include <set>
#include <string>
#include <vector>

class AutoCellSpawnerClass : public engine::Object {
public:
    ~AutoCellSpawnerClass() override = default;

    std::vector<std::string> checkClasses;
    std::vector<std::string> spawnClasses;
    std::set<std::string> spawnTags;
    float checkInterval = 2.0f;  // seconds between checks
    float shortInterval = 0.5f;  // the spawner's second interval
    int min = 0;                 // the target is the larger of this and the equalize count
    std::vector<std::string> equalizeClasses;
    std::string fx;  // effect played at each spawned cell
};
