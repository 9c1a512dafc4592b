// Screenshots of the back buffer. Until the image writer is wired in, none is saved.
#include "dxdriver/EngineImpl.h"

namespace dxdriver {

void EngineImpl::saveScreenshot(const std::string& prefix)
{
    log("saveScreenshot: screenshots cannot be written yet (%s)\n", prefix.c_str());
}

} // namespace dxdriver
