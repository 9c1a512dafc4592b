// Reads the numbered PNG frames of a folder: files named <prefix><number>.png
// with one common prefix, taken in ascending number order. A file
// "_<prefix><number>.png" beside a frame is its alpha mask, as the engine pairs
// images with masks.
#pragma once

#include "tools/toolbase/PngImage.h"

#include <string>
#include <vector>

namespace tools {

class FrameFolder {
public:
    struct Frame {
        std::string fileName;
        PngImage image; // RGBA, straight alpha
    };

    // Throws std::runtime_error for a folder without frames, names that do
    // not fit one pattern, repeated numbers, unreadable files or frames of
    // differing size.
    static std::vector<Frame> load(const std::string& folder);
};

} // namespace tools
