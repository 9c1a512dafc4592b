// A cell whose path can be replaced after it was made: spawning code gives it
// a path ID and a path class. A cell whose class cannot host paths ignores it.
#pragma once

#include "source/game/board/PathID.h"

#include <string>

class IDynamicPathHost {
public:
    virtual void setPath(const PathID& id, const std::string& pathClass) = 0;
    // setPath with the path class "normal".
    virtual void setNormalPath(const PathID& id) = 0;
    virtual void refreshPath() = 0;

protected:
    ~IDynamicPathHost() = default;
};
