// A frame drawn into a back surface the way the engine draws each of its
// frames: the frame's draw context is a FrameDrawList, and at the frame's
// end FrameRedraw draws what changed into the back surface (VH_REDRAW=check
// also checks it against a whole redraw); with VH_REDRAW=full the context
// draws straight into the back surface. The engine's main loop and the
// engines that stand in for it without a window share it.
#pragma once

#include "dxdriver/FrameRedraw.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Surface.h"

#include <memory>

namespace dxdriver {

class FrameDrawing {
public:
    // Reads VH_REDRAW.
    FrameDrawing();
    ~FrameDrawing();
    FrameDrawing(const FrameDrawing&) = delete;
    FrameDrawing& operator=(const FrameDrawing&) = delete;

    // The frame's draws are written down and only what changed is drawn
    // (false with VH_REDRAW=full).
    bool recording() const { return redraw_ != nullptr; }
    // The redraw behind the frames; null when they are drawn whole.
    const FrameRedraw* redraw() const { return redraw_.get(); }
    // Logs "REDRAW CHECK ON" when each frame is checked against a whole
    // redraw: once, as the frames begin.
    void announce(engine::Engine& engine) const;

    // The draw context of a frame over the back surface, held for the frame:
    // whoever ends the frame releases it.
    engine::DrawContext* begin(engine::Surface* back);
    // Ends the frame begun over the same back surface: draws what it changed
    // into it. False when the picture stayed the same; a frame drawn straight
    // into the back surface always counts as changed.
    bool finish(engine::Surface* back);

private:
    std::unique_ptr<FrameRedraw> redraw_;
};

} // namespace dxdriver
