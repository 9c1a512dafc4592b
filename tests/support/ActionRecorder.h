// Records every action a screen layout fires, and can answer each one.
#pragma once

#include "engine/sigslot.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ActionRecorder : public sigslot::HasSlots {
public:
    void fired(const std::string& action)
    {
        names.push_back(action);
        if (onFire)
            onFire(action);
    }
    std::vector<std::string> names;
    std::function<void(const std::string&)> onFire;
};

} // namespace testsupport
