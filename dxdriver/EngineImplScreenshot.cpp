// Screenshots of the display's back surface.
#include "dxdriver/EngineImpl.h"

#include "dxdriver/ImageFiles.h"

namespace dxdriver {

void EngineImpl::saveScreenshot(const std::string& prefix)
{
    dxdriver::saveScreenshot(getDisplaySurface(), prefix);
}

} // namespace dxdriver
