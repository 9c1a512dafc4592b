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
    dxdriver::saveScreenshot(display_.get(), prefix);
}

} // namespace dxdriver
