// Draw contexts: the frame's over the display's back surface, and the
// facade's over any surface (for example to freeze a container into a cache).
#include "dxdriver/EngineImpl.h"

#include "dxdriver/DXDrawContext.h"

namespace dxdriver {

engine::DrawContext* EngineImpl::createFrameDrawContext()
{
    if (!display_)
        return nullptr;
    if (frameRedraw_) {
        FrameDrawList* list = frameRedraw_->beginFrame(display_->getWidth(), display_->getHeight());
        list->addRef();
        return list;
    }
    // Held for the frame; a slot that keeps a reference keeps it alive.
    auto* context = new DXDrawContext(display_.get());
    context->addRef();
    return context;
}

std::unique_ptr<FrameRedraw> EngineImpl::makeFrameRedraw()
{
    if (FrameRedraw::fullRedrawAsked())
        return nullptr;
    auto redraw = std::make_unique<FrameRedraw>();
    redraw->setChecking(FrameRedraw::checkAsked());
    return redraw;
}

void EngineImpl::finishFrameDrawing()
{
    if (!frameRedraw_ || !display_)
        return;
    if (frameRedraw_->finishFrame(display_.get()).empty() && pendingScreenshots_.empty())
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
