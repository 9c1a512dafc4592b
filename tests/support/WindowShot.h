// A window's pixels as the X server has them, taken with ImageMagick's import.
#pragma once

#include "platform/Presenter.h"

#include <cstdint>

namespace testsupport {

// Fills out with the window's pixels as 0xFFRRGGBB; false when no picture could
// be taken.
bool screenshotWindow(std::uint64_t windowId, plat::Frame& out);

} // namespace testsupport
