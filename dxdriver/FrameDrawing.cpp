/*
 * Chooses, once from VH_REDRAW, between recording each frame into a FrameRedraw list and drawing
 * straight into the back surface through a new DXDrawContext. begin hands out the context with one
 * added reference for the caller to release, and finish lets FrameRedraw draw the changes.
 */
#include "dxdriver/FrameDrawing.h"

#include "dxdriver/DXDrawContext.h"

namespace dxdriver {

FrameDrawing::FrameDrawing()
{
    if (FrameRedraw::fullRedrawAsked())
        return;
    redraw_ = std::make_unique<FrameRedraw>();
    redraw_->setChecking(FrameRedraw::checkAsked());
}

FrameDrawing::~FrameDrawing() = default;

void FrameDrawing::announce(engine::Engine& engine) const
{
    if (redraw_ && redraw_->isChecking())
        engine.log("REDRAW CHECK ON: each frame drawn where it changed is compared with the whole frame\n");
}

engine::DrawContext* FrameDrawing::begin(engine::Surface* back)
{
    if (redraw_) {
        FrameDrawList* list = redraw_->beginFrame(back->getWidth(), back->getHeight());
        // The list is owned by the FrameRedraw; this extra reference is the one the caller
        // releases at the frame's end.
        list->addRef();
        return list;
    }
    // A slot that keeps a reference keeps it alive past the frame.
    auto* context = new DXDrawContext(back);
    context->addRef();
    return context;
}

bool FrameDrawing::finish(engine::Surface* back)
{
    if (!redraw_)
        return true;
    return !redraw_->finishFrame(back).empty();
}

} // namespace dxdriver
