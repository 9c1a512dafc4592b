// A level's rule that limits the cells of some classes (a "celllimiter"
// element of a level): a cell about to spawn in a check class becomes
// convertToClass once the tracked count has reached the limit (max, or the
// smaller of max and the equalize count). A descriptor shared by a level
// class and the levels derived from it; not a data item. Read by
// readCellLimiter (LevelRuleReaders.h), or made by a level with its own
// maximum and target class.
#pragma once

#include "engine/Object.h"

#include <string>
#include <vector>

class AutoCellLimiterClass : public engine::Object {
public:
    ~AutoCellLimiterClass() override = default;

    std::vector<std::string> checkClasses;
    std::vector<std::string> equalizeClasses;
    int max = 100;
    std::string convertToClass;  // empty: the limiter is off
};
