// The mouse cursor the X server shows at the moment (XFixes), as the player
// sees it over the pointer.
#pragma once

#include "tools/toolbase/PngImage.h"

#include <string>

namespace testsupport {

// The cursor image of the display as straight (not premultiplied) RGBA;
// an empty image when the display or its cursor cannot be had.
tools::PngImage shownCursor(const std::string& display);

} // namespace testsupport
