// Draw contexts: the frame's over the display's back surface, and the
// facade's over any surface (for example to freeze a container into a cache).
#include "dxdriver/EngineImpl.h"

#include "dxdriver/DXDrawContext.h"

namespace dxdriver {

engine::DrawContext* EngineImpl::createFrameDrawContext()
{
    return display_ ? frameDrawing_.begin(display_.get()) : nullptr;
}

void EngineImpl::finishFrameDrawing()
{
    if (!frameDrawing_.recording() || !display_)
        return;
    if (!frameDrawing_.finish(display_.get()) && pendingScreenshots_.empty())
        display_->noteUnchanged();
    std::vector<std::string> screenshots;
    screenshots.swap(pendingScreenshots_);
    for (const std::string& prefix : screenshots)
        saveScreenshot(prefix);
}

void EngineImpl::destroyFrameDrawContext(engine::DrawContext* context)
{
    if (context)
        context->release();
}

engine::DrawContext* EngineImpl::createDrawContext(engine::Surface* target)
{
    if (!target) {
        log("createDrawContext: no target surface\n");
        return nullptr;
    }
    return new DXDrawContext(target);
}

} // namespace dxdriver
