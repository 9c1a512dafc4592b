// A window's pixels as the X server has them, taken with ImageMagick's import,
// and the other windows that show over it there.
#pragma once

#include "platform/Presenter.h"

#include <cstdint>
#include <string>

namespace testsupport {

// Fills out with the window's pixels as 0xFFRRGGBB; false when no picture could
// be taken.
bool screenshotWindow(std::uint64_t windowId, plat::Frame& out);

// The other shown windows of the display ($DISPLAY) that lie over the window
// and so are in its screenshot, one a line as <id> "<title>" WxH+X+Y; empty
// when none covers it (or the display cannot be had).
std::string windowsOver(std::uint64_t windowId);

} // namespace testsupport
