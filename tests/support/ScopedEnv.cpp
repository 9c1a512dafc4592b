/*
 * Saves a variable's earlier value on construction, then restores it, or removes the variable, on
 * destruction.
 */
#include "tests/support/ScopedEnv.h"

#include <cstdlib>

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name)
{
    // Copied at once, because the text getenv points to may change under the setenv or unsetenv
    // calls.
    if (const char* old = std::getenv(name))
        old_ = old;
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

} // namespace testsupport
