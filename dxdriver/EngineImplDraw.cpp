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

void EngineImpl::finishFrameDrawing()
{
    if (frameRedraw_ && display_)
        frameRedraw_->finishFrame(display_.get());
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
