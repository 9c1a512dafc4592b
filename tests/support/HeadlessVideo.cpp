/*
 * Points SDL_VIDEODRIVER at the dummy driver for the object's lifetime, remembering any earlier
 * value so the destructor can restore it.
 */
#include "tests/support/HeadlessVideo.h"

#include <cstdlib>

namespace testsupport {

namespace {

constexpr const char* kDriverVariable = "SDL_VIDEODRIVER";

} // namespace

HeadlessVideo::HeadlessVideo()
{
    if (const char* value = std::getenv(kDriverVariable))
        previous_ = value;
    setenv(kDriverVariable, "dummy", 1);
}

HeadlessVideo::~HeadlessVideo()
{
    // A variable that was unset before is removed again rather than left empty.
    if (previous_)
        setenv(kDriverVariable, previous_->c_str(), 1);
    else
        unsetenv(kDriverVariable);
}

} // namespace testsupport
