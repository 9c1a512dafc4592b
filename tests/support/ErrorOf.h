// The message of the engine::Exception an action throws (a fatal error on the
// main thread ends in one, any error on another thread too), or "" when the
// action returns.
#pragma once

#include "engine/Exception.h"

#include <functional>
#include <string>

namespace testsupport {

inline std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const engine::Exception& e) {
        return e.getMessage();
    }
    return "";
}

} // namespace testsupport
