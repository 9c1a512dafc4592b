/*
 * Runs a mode's entry once per clip rectangle.
 */
#include "dxdriver/ClipBlit.h"

namespace dxdriver {

void clippedBlit(BlitMode mode, const PixelArea& target, const PixelImage& image, BlitParams params,
                 engine::ClipRegion& region, BlitEntryFn entry)
{
    if (entry == nullptr || target.isEmpty())
        return;
    forEachClipRect(region, target.width, target.height, [&](const engine::Recti& rect) {
        // params is a by-value copy, so writing each rectangle here leaves the caller's parameters
        // unchanged.
        params.clip = rect;
        entry(mode, target, image, params);
    });
}

} // namespace dxdriver
