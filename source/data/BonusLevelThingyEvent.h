// One entry of a bonus level's timetable: which thingy starts, at which
// attach point, and the motion path it follows (none: it stays where it
// starts).
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/Path.h"

#include <string>

class BonusLevelThingyEvent : public engine::Object {
public:
    ~BonusLevelThingyEvent() override = default;

    std::string thingy;
    RefPtr<Path> path;
    std::string startAttach;
};
