// The clip wrapper of the image blits: splits one draw over the rectangles of
// a draw context's clip region, each cut to the target, and calls the blit
// mode's entry once per rectangle. A region without operations lets the whole
// target through; one whose operations leave nothing draws nothing.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/BlitParams.h"
#include "dxdriver/PixelArea.h"
#include "dxdriver/PixelImage.h"
#include "engine/ClipRegion.h"
#include "engine/Rect.h"

#include <algorithm>

namespace dxdriver {

// The signature of a mode entry (blitEntry, or a test's stand-in).
using BlitEntryFn = void (*)(BlitMode mode, const PixelArea& target, const PixelImage& image,
                             const BlitParams& params);

// Calls f(rect) for every rectangle the region lets through, in the region's
// order, each cut to (0, 0, width, height); rectangles that the cut leaves
// empty are skipped. Resolves the region when it has operations.
template <class F>
void forEachClipRect(engine::ClipRegion& region, int width, int height, F&& f)
{
    if (width <= 0 || height <= 0)
        return;
    if (region.isUnclipped()) {
        f(engine::Recti(0, 0, width, height));
        return;
    }
    region.resolve();
    for (const engine::Recti& r : region.getRectangles()) {
        const engine::Recti cut(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                                std::min(r.bottom, height));
        if (!cut.isEmpty())
            f(cut);
    }
}

// One image draw over the clip region: params.clip is set to each rectangle in
// turn and entry is called with it.
void clippedBlit(BlitMode mode, const PixelArea& target, const PixelImage& image, BlitParams params,
                 engine::ClipRegion& region, BlitEntryFn entry);

} // namespace dxdriver
