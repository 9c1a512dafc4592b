/*
 * Draws into one target surface for the engine. blit reads the draw state (origin, scale, angle,
 * opacity, smoothing, overlay and wave effect), picks a blit mode, and hands the locked target,
 * source and overlay pixels to clippedBlit along with the clip region. The primitives lock the
 * target and draw with a style built from the state. After blit and the primitives the target
 * stays locked. A source is unlocked once read, except when it is the target itself, which is
 * locked through lock rather than lockToRead.
 */
#include "dxdriver/DXDrawContext.h"

#include "dxdriver/BlitEntry.h"
#include "dxdriver/BlitModeDebug.h"
#include "dxdriver/ModeArg.h"
#include "dxdriver/PixelMath.h"
#include "dxdriver/WaveParams.h"
#include "engine/Exception.h"
#include "engine/WaveFx.h"

#include <algorithm>
#include <cmath>

namespace dxdriver {

namespace {

// The locked pixels as an area with the lock's place; empty for a failed or
// degenerate lock.
PixelArea checkedAreaOf(const engine::SurfaceLock* lock)
{
    PixelArea a;
    if (lock == nullptr || lock->bits == nullptr || lock->width <= 0 || lock->height <= 0 ||
        lock->pitch < lock->width)
        return a;
    a.width = lock->width;
    a.height = lock->height;
    a.x = lock->x;
    a.y = lock->y;
    a.pitch = lock->pitch;
    a.bits = lock->bits;
    return a;
}

// The wave's table as the span loop reads it, or none.
bool waveOf(const engine::BltFx* effect, WaveParams& out)
{
    if (effect == nullptr || effect->kind != engine::BltFx::kKindWave)
        return false;
    const auto* wave = dynamic_cast<const engine::WaveFx*>(effect);
    if (wave == nullptr || wave->table.empty() || wave->sampleCount <= 0)
        return false;
    out.table = wave->table.data();
    // The sample count is cut to the table's length: 300 samples over a 256-entry table read 256.
    out.sampleCount = static_cast<int32_t>(
        std::min<std::size_t>(static_cast<std::size_t>(wave->sampleCount), wave->table.size()));
    out.phase = wave->phase;
    return true;
}

// Unlocks a surface that was locked only to read it, unless it is the target,
// whose lock stands until the next one.
void unlockSource(engine::Surface* surface, const engine::Surface* target)
{
    if (surface != target)
        surface->unlock();
}

} // namespace

DXDrawContext::DXDrawContext(engine::Surface* target) : target_(target), entry_(&blitEntry)
{
    // The methods below use target_ without checking it, so a null target is refused here.
    if (!target)
        throw engine::Exception("DXDrawContext: no target surface");
}

DXDrawContext::~DXDrawContext() = default;

void DXDrawContext::setBlitEntry(BlitEntryFn entry)
{
    // A null entry restores the default rather than leaving the context without one.
    entry_ = entry ? entry : &blitEntry;
}

PixelArea DXDrawContext::lockTarget()
{
    return checkedAreaOf(target_->lock());
}

PrimitiveStyle DXDrawContext::primitiveStyle() const
{
    const engine::DrawState& state = getState();
    PrimitiveStyle style;
    style.origin = state.origin;
    style.color = colorToArgb(state.color);
    style.opacity = state.alpha;
    style.showOverdraw = isShowOverdraw();
    return style;
}

void DXDrawContext::blit(engine::Surface* surface, const engine::Rect<int>* source, float x, float y)
{
    if (!surface)
        return;
    const engine::DrawState& state = getState();
    const float opacity = clampedOpacity(state.alpha);
    x += state.origin.x;
    y += state.origin.y;
    int smoothing = 0;
    if (state.isSmoothing()) {
        smoothing = kSmoothAll;
    } else {
        // Without smoothing, the position snaps to whole pixels after the origin is added: 10.7
        // draws at 10, and -0.5 at -1.
        x = std::floor(x);
        y = std::floor(y);
    }
    // Nothing visible would be drawn, so this returns before any surface is locked.
    if (opacity == 0.0f || state.scale.x == 0.0f || state.scale.y == 0.0f)
        return;

    engine::Surface* overlay = state.overlay.get();
    const std::optional<BlitMode> mode =
        selectBlitMode(isShowOverdraw(), getColorMode(), surface->getAlphaMode(), opacity, overlay != nullptr);
    // There is no mode for this mix of colour mode, alpha mode, opacity and overlay, so nothing is
    // drawn.
    if (!mode)
        return;

    // The overlay is held while its pixels are read. The source is not: the
    // caller holds it, and one with a count of 0 must not end here.
    RefPtr<engine::Surface> heldOverlay(*mode == BlitMode::ColorOverlay ? overlay : nullptr);

    const PixelArea target = lockTarget();
    // The target is locked before the source, and a failed target lock returns before the source
    // is touched.
    if (target.isEmpty())
        return;
    PixelImage image;
    image.pixels = checkedAreaOf(surface == target_.get() ? surface->lock() : surface->lockToRead());
    if (image.pixels.isEmpty()) {
        unlockSource(surface, target_.get());
        return;
    }
    // The source rectangle is in the image's own coordinates, so the lock's place is cleared.
    image.pixels.x = 0;
    image.pixels.y = 0;
    if (const engine::Vector2<float>* pivot = surface->getPivot()) {
        image.pivotX = pivot->x;
        image.pivotY = pivot->y;
    }
    image.alphaMode = surface->getAlphaMode();
    image.alphaThreshold = surface->getAlphaThreshold();

    PixelArea overlayArea;
    if (heldOverlay) {
        // A failed overlay lock leaves an empty area, which is still passed to the mode argument.
        overlayArea = checkedAreaOf(heldOverlay.get() == target_.get() ? heldOverlay->lock() : heldOverlay->lockToRead());
        overlayArea.x = 0;
        overlayArea.y = 0;
    }

    BlitParams params;
    params.source = source ? *source : engine::Recti(0, 0, surface->getWidth(), surface->getHeight());
    params.x = x;
    params.y = y;
    params.scaleX = state.scale.x;
    params.scaleY = state.scale.y;
    params.angle = state.angle;
    params.smoothing = smoothing;
    WaveParams wave;
    if (waveOf(state.effect.get(), wave))
        params.wave = &wave;
    params.showBlitModes = isBlitModeDebugOn();
    params.arg = makeModeArg(*mode, state.color, opacity, image.alphaThreshold, overlayArea, state.overlayOffset);

    clippedBlit(*mode, target, image, params, getClipRegion(), entry_);

    if (heldOverlay)
        unlockSource(heldOverlay.get(), target_.get());
    // The overlay is released before the source, and the target keeps its lock.
    unlockSource(surface, target_.get());
}

void DXDrawContext::drawSurface(engine::Surface* surface, float x, float y)
{
    // The debug flag is set before the null check, so even a call with no surface updates it.
    setBlitModeDebug(isShowBlitModes());
    if (!surface)
        return;
    const engine::Recti whole(0, 0, surface->getWidth(), surface->getHeight());
    blit(surface, &whole, x, y);
}

void DXDrawContext::drawSurface(engine::Surface* surface)
{
    drawSurface(surface, 0.0f, 0.0f);
}

void DXDrawContext::drawRect(const engine::Rect<int>& rect)
{
    const PixelArea target = lockTarget();
    drawRectOutline(target, rect, primitiveStyle());
}

void DXDrawContext::fillRect(const engine::Rect<int>& rect)
{
    const PixelArea target = lockTarget();
    fillRectArea(target, rect, primitiveStyle());
}

void DXDrawContext::drawLine(const engine::Vector2<float>& from, const engine::Vector2<float>& to)
{
    const PixelArea target = lockTarget();
    drawLinePixels(target, from, to, primitiveStyle());
}

void DXDrawContext::drawCircle(const engine::Vector2<float>& centre, float radius)
{
    const PixelArea target = lockTarget();
    drawCirclePixels(target, centre, radius, primitiveStyle());
}

void DXDrawContext::compositeRegion()
{
    engine::Surface* target = target_.get();
    // Each clip rectangle, limited to the target's size, is locked, darkened by its alpha and
    // unlocked in turn.
    forEachClipRect(getClipRegion(), target->getWidth(), target->getHeight(), [target](const engine::Recti& rect) {
        darkenByAlpha(checkedAreaOf(target->lock(rect)));
        target->unlock();
    });
}

void DXDrawContext::clear()
{
    // Only the state's colour reaches fill; origin, opacity and clip region are not applied.
    target_->fill(getState().color);
}

} // namespace dxdriver
