// The name a test gives a parameter set in its "n" entry, to tell the sets a
// sequence hands out apart: "?" for a set without one, "null" for no set.
#pragma once

#include "engine/Params.h"

#include <string>

namespace testsupport {

inline std::string nameOf(const engine::Params* params)
{
    return params ? params->getString("n", "?") : "null";
}

} // namespace testsupport
