// The software draw context: draws images, text, rectangles, lines and circles
// under the draw state into one target surface (the display's back surface
// for a frame, or any off-screen surface). The state stack and clip region are
// the base's; this class picks the blit mode of each image draw, splits it over
// the clip region and drives the renderer's pixel loops. The target is reached
// only through its lock, so any engine::Surface can be drawn into.
#pragma once

#include "dxdriver/ClipBlit.h"
#include "dxdriver/Primitives.h"
#include "engine/DrawContext.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

namespace dxdriver {

class DXDrawContext : public engine::Object, public engine::DrawContext {
public:
    // Holds a reference to the target for its life; throws engine::Exception
    // when there is none.
    explicit DXDrawContext(engine::Surface* target);
    ~DXDrawContext() override;

    engine::Surface* getTarget() const { return target_.get(); }

    // The entry called once per clip rectangle of an image draw (blitEntry
    // unless replaced; null puts blitEntry back). Tests watch the dispatch
    // through it.
    void setBlitEntry(BlitEntryFn entry);

    // Draws the source rectangle (all of the surface for null) with the
    // surface's pivot at (x, y) from the origin, scaled, turned and faded by
    // the state, in the blit mode its colour mode, the surface's alpha mode
    // and the opacity select, within the clip region.
    void blit(engine::Surface* surface, const engine::Rect<int>* source, float x, float y) override;
    // Copy the context's blit-mode debug switch into the renderer's, then blit
    // the whole surface.
    void drawSurface(engine::Surface* surface, float x, float y) override;
    void drawSurface(engine::Surface* surface) override;

    using engine::DrawContext::drawRect;
    using engine::DrawContext::fillRect;
    // Outline and fill, moved by the origin and cut to the target; the clip
    // region plays no part.
    void drawRect(const engine::Rect<int>& rect) override;
    void fillRect(const engine::Rect<int>& rect) override;
    // Drawn only when wholly inside the target; no clipping.
    void drawLine(const engine::Vector2<float>& from, const engine::Vector2<float>& to) override;
    void drawCircle(const engine::Vector2<float>& centre, float radius) override;
    // Darkens every pixel of the clip region's rectangles (the whole target
    // when unclipped) by its own alpha.
    void compositeRegion() override;
    // Fills the whole target with the state colour, ignoring origin and clip.
    void clear() override;

private:
    // The whole target, locked; empty when the lock fails.
    PixelArea lockTarget();
    PrimitiveStyle primitiveStyle() const;

    RefPtr<engine::Surface> target_;
    BlitEntryFn entry_;
};

} // namespace dxdriver
