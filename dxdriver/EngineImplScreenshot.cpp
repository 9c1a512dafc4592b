// Screenshots: the display's back surface as a numbered PNG file.
#include "dxdriver/EngineImpl.h"

#include "dxdriver/ImageFiles.h"

namespace dxdriver {

void EngineImpl::saveScreenshot(const std::string& prefix)
{
    if (!display_) {
        log("saveScreenshot: there is no display (%s)\n", prefix.c_str());
        return;
    }
    // During the draw signal the frame's draws are still only written down:
    // the picture is saved once they are in the back surface.
    if (drawingFrame_ && frameDrawing_.recording()) {
        pendingScreenshots_.push_back(prefix);
        return;
    }
    dxdriver::saveScreenshot(display_.get(), prefix);
}

} // namespace dxdriver
