// Draws the frames of the built-in demo clips, so that content and tests need
// no outside frames: "spinner", a cut gem turning under a fixed light, and
// "ring", a glowing ring that pulses with a spark running round it. Both loop
// seamlessly over the frame count and are anti-aliased on a transparent
// background.
#pragma once

#include "tools/toolbase/PngImage.h"

#include <string>

namespace tools {

class DemoClip {
public:
    static bool isKnown(const std::string& kind);
    // Frame index of count (0 <= index < count) as RGBA with straight alpha.
    // Throws std::invalid_argument for an unknown kind.
    static PngImage render(const std::string& kind, int index, int count, int width, int height);
};

} // namespace tools
