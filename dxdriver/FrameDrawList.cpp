/*
 * Records each drawing call of a frame as a RecordedDraw instead of drawing it. start copies the
 * current draw state, takes holds on the surfaces and effect, notes their content versions and
 * links the draw to the clip in force. The calling method then fills in its own fields and its
 * reach, and finish cuts that reach to the clip box and the target, drops the draw when nothing is
 * left, and hashes it. Clip operations are stored once in clips_ and shared by consecutive draws
 * under the same clip. sameDraw compares two draws, possibly from different lists, field by field,
 * using the hash as a quick reject.
 */
#include "dxdriver/FrameDrawList.h"

#include "dxdriver/BlitModeDebug.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dxdriver {

namespace {

// Pixels a draw may reach past its geometric box: filtered sampling, the
// rounding of positions and pivots.
constexpr float kReachMargin = 2.0f;
// Boxes beyond this are taken as the whole clip (and positions this far out
// as not cuttable), so no conversion to int overflows.
constexpr float kFarAway = 1.0e6f;

// Below this the renderer takes an angle as none (an axis-aligned blit).
constexpr float kNoTurn = 1.0f / 4194304.0f;

bool isSmoothingFlag(uint32_t flags)
{
    return (flags & engine::DrawState::kSmoothing) != 0;
}

// Folds v into h with shifts and an add; the order of calls changes the result. Collisions are
// harmless because sameDraw still compares every field after the hashes match.
uint64_t mixBits(uint64_t h, uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Compares floats by their bits so that the hash and sameFloat always agree: 0.0 and -0.0 count as
// different, and a NaN matches a NaN with the same bits.
uint64_t floatBits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Packs the four edges with shifts and xor into one word; different rectangles can share a value,
// which only costs a full comparison in sameDraw.
uint64_t rectBits(const engine::Recti& r)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(r.left)) << 32 | static_cast<uint32_t>(r.top)) ^
           (static_cast<uint64_t>(static_cast<uint32_t>(r.right)) << 16) ^
           (static_cast<uint64_t>(static_cast<uint32_t>(r.bottom)) << 48);
}

bool sameFloat(float a, float b)
{
    return floatBits(a) == floatBits(b);
}

bool sameRect(const engine::Recti& a, const engine::Recti& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A surface with a count of 0 belongs to someone who does not count it;
// taking and dropping a reference would delete it.
template <class T>
RefPtr<T> holdIfCounted(T* object)
{
    // Gives an empty RefPtr both for a null object and for one whose count is 0, so the draw keeps
    // its raw pointer without owning it.
    return object != nullptr && object->getRefCount() > 0 ? RefPtr<T>(object) : RefPtr<T>();
}

} // namespace

void FrameDrawList::begin(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    draws_.clear();
    clips_.clear();
    lastClipBegin_ = lastClipEnd_ = 0;
    clipKnown_ = false;
    // Pops any states left pushed by the previous frame, then resets the bottom one, so every
    // frame records from the same initial state.
    while (getStateCount() > 1)
        popState();
    getState() = engine::DrawState();
    getClipRegion().truncate(0);
    setRotationOn(false);
    setMarkedOnly(false);
    setShowOverdraw(false);
    setShowBlitModes(false);
    engine::Engine* engine = engine::getEngine();
    // Without an engine the detail level falls back to 0.
    detailLevel = engine ? engine->getDetailLevel() : 0;
}

// Only the references go; the raw pointers and versions stay so that sameDraw can still compare
// next frame's draws against these by address.
void FrameDrawList::releaseHolds()
{
    for (RecordedDraw& d : draws_) {
        d.heldSurface = nullptr;
        d.heldEffect = nullptr;
        d.heldOverlay = nullptr;
    }
}

RecordedDraw* FrameDrawList::start(RecordedDraw::Kind kind)
{
    // Only image draws and the composite pass heed the clip; the other
    // primitives draw wherever they land on the target.
    const bool heedsClip = kind == RecordedDraw::Blit || kind == RecordedDraw::Composite;
    // The clip is checked before emplace_back, so a draw the clip rejects leaves no entry behind.
    if (heedsClip && !refreshClip())
        return nullptr;

    // The pointer returned below stays valid only until the next start, since emplace_back may
    // reallocate draws_; finish must therefore follow before any other draw begins.
    draws_.emplace_back();
    RecordedDraw& d = draws_.back();
    const engine::DrawState& s = getState();
    d.kind = kind;
    d.rotationOn = isRotationOn();
    d.showOverdraw = isShowOverdraw();
    d.blitModeDebug = isBlitModeDebugOn();
    d.origin = s.origin;
    d.scale = s.scale;
    d.angle = s.angle;
    d.alpha = s.alpha;
    d.color = s.color;
    d.flags = s.flags;
    d.effect = s.effect.get();
    d.heldEffect = holdIfCounted(d.effect);
    d.overlay = s.overlay.get();
    if (d.overlay) {
        d.heldOverlay = holdIfCounted(d.overlay);
        d.overlayVersion = d.overlay->getContentVersion();
        // An overlay that reports version 0 cannot show that its content changed, so the draw
        // never matches a previous one.
        if (d.overlayVersion == 0)
            d.alwaysNew = true;
    }
    d.overlayOffset = s.overlayOffset;
    switch (kind) {
    case RecordedDraw::Fill:
        d.tint = DrawTint::ofFill(s.color, s.alpha, d.showOverdraw);
        break;
    case RecordedDraw::Outline:
    case RecordedDraw::Line:
    case RecordedDraw::Circle:
        d.tint = DrawTint::ofPoints(s.color, s.alpha);
        break;
    case RecordedDraw::Clear:
        d.tint = DrawTint::ofClear(s.color);
        break;
    case RecordedDraw::Composite:
        d.tint = DrawTint::ofComposite();
        break;
    case RecordedDraw::Blit:
        break; // needs the surface: FrameDrawList::blit
    }
    if (heedsClip) {
        d.clipBegin = lastClipBegin_;
        d.clipEnd = lastClipEnd_;
    } else {
        // Draws that ignore the clip get an empty run, so their clip count is 0 both in the hash
        // and in sameDraw.
        d.clipBegin = d.clipEnd = clips_.size();
    }
    d.reachBox = heedsClip ? clipBox_ : engine::Recti(0, 0, width_, height_);
    // The renderer reads only wave effects, and a wave moves every frame.
    if (d.effect != nullptr && d.effect->kind != engine::BltFx::kKindNone)
        d.alwaysNew = true;
    return &d;
}

bool FrameDrawList::refreshClip()
{
    // The clip in force: shared with the previous operation when it is the same.
    const std::vector<engine::ClipRegion::Operation>& ops = getClipRegion().getOperations();
    // Reuses the last stored run only when it has the same number of operations with the same op
    // and rect in each position; clipKnown_ is false after begin, so the first call of a frame
    // always appends.
    bool sameClip = clipKnown_ && ops.size() == lastClipEnd_ - lastClipBegin_;
    for (std::size_t i = 0; sameClip && i < ops.size(); ++i)
        sameClip = ops[i].op == clips_[lastClipBegin_ + i].op && sameRect(ops[i].rect, clips_[lastClipBegin_ + i].rect);
    if (!sameClip) {
        lastClipBegin_ = clips_.size();
        clips_.insert(clips_.end(), ops.begin(), ops.end());
        lastClipEnd_ = clips_.size();
        clipBox_ = engine::Recti(0, 0, width_, height_);
        if (!ops.empty()) {
            engine::ClipRegion& region = getClipRegion();
            // The bounding box of the resolved rectangles starts inverted at (width, height, 0,
            // 0), so the first rectangle sets it. When no rectangle results, e.g. at 640 x 480, it
            // stays (640, 480, 0, 0), which is empty, and every clipped draw is dropped.
            region.resolve();
            engine::Recti box(width_, height_, 0, 0);
            for (const engine::Recti& r : region.getRectangles()) {
                box.left = std::min(box.left, r.left);
                box.top = std::min(box.top, r.top);
                box.right = std::max(box.right, r.right);
                box.bottom = std::max(box.bottom, r.bottom);
            }
            clipBox_ = engine::Recti(std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width_),
                                     std::min(box.bottom, height_));
        }
        clipKnown_ = true;
    }
    // An empty op list leaves clipBox_ as the whole target; an empty target makes every clipped
    // draw fail here.
    return !clipBox_.isEmpty();
}

void FrameDrawList::finish(RecordedDraw& d, const engine::Rect<float>& reach)
{
    engine::Recti box = d.reachBox;
    // A NaN fails every comparison and so counts as far away; the draw then keeps the full
    // reachBox as its bounds.
    const bool farAway = !(std::fabs(reach.left) < kFarAway && std::fabs(reach.top) < kFarAway &&
                           std::fabs(reach.right) < kFarAway && std::fabs(reach.bottom) < kFarAway);
    if (!farAway) {
        // The reach grows by the margin and is rounded outward: a left of 10.3 becomes floor(8.3)
        // = 8, and a right of 20.1 becomes ceil(22.1) = 23.
        box.left = std::max(box.left, static_cast<int>(std::floor(reach.left - kReachMargin)));
        box.top = std::max(box.top, static_cast<int>(std::floor(reach.top - kReachMargin)));
        box.right = std::min(box.right, static_cast<int>(std::ceil(reach.right + kReachMargin)));
        box.bottom = std::min(box.bottom, static_cast<int>(std::ceil(reach.bottom + kReachMargin)));
    }
    if (box.isEmpty()) {
        // Removes d, which works only because d is the last element: start has just appended it.
        draws_.pop_back();
        return;
    }
    d.bounds = box;

    // The kind takes the low byte and the three flags take bits 8 to 10, so these fields cannot
    // cancel one another before the mixing starts.
    uint64_t h = static_cast<uint64_t>(d.kind) | static_cast<uint64_t>(d.rotationOn) << 8 |
                 static_cast<uint64_t>(d.showOverdraw) << 9 | static_cast<uint64_t>(d.blitModeDebug) << 10;
    h = mixBits(h, reinterpret_cast<uintptr_t>(d.surface));
    h = mixBits(h, d.surfaceVersion);
    h = mixBits(h, rectBits(d.source));
    h = mixBits(h, floatBits(d.x) << 32 | floatBits(d.y));
    h = mixBits(h, floatBits(d.x2) << 32 | floatBits(d.y2));
    h = mixBits(h, rectBits(d.rect));
    h = mixBits(h, floatBits(d.origin.x) << 32 | floatBits(d.origin.y));
    h = mixBits(h, floatBits(d.scale.x) << 32 | floatBits(d.scale.y));
    h = mixBits(h, floatBits(d.angle) << 32 | static_cast<uint32_t>(d.tint.mode));
    h = mixBits(h, static_cast<uint64_t>(d.tint.words[0]) << 32 | d.tint.words[1]);
    h = mixBits(h, d.tint.words[2]);
    h = mixBits(h, d.flags);
    h = mixBits(h, reinterpret_cast<uintptr_t>(d.overlay) ^ d.overlayVersion);
    // The number of clip operations goes in before the operations themselves, so runs of different
    // length hash differently even when their contents overlap.
    h = mixBits(h, d.clipEnd - d.clipBegin);
    for (std::size_t i = d.clipBegin; i < d.clipEnd; ++i)
        h = mixBits(h, rectBits(clips_[i].rect) ^ static_cast<uint64_t>(clips_[i].op));
    d.hash = h;
}

bool FrameDrawList::sameDraw(const RecordedDraw& a, const FrameDrawList& otherList, const RecordedDraw& b) const
{
    // a's clips are read from this list and b's from otherList. alwaysNew on either side means no
    // match, and the effect is compared by address only; colour, opacity and overlay offset are
    // compared through tint.
    if (a.hash != b.hash || a.alwaysNew || b.alwaysNew || a.kind != b.kind || a.rotationOn != b.rotationOn ||
        a.showOverdraw != b.showOverdraw || a.blitModeDebug != b.blitModeDebug || a.surface != b.surface ||
        a.surfaceVersion != b.surfaceVersion || !sameRect(a.source, b.source) || !sameFloat(a.x, b.x) ||
        !sameFloat(a.y, b.y) || !sameFloat(a.x2, b.x2) || !sameFloat(a.y2, b.y2) || !sameRect(a.rect, b.rect) ||
        !sameFloat(a.origin.x, b.origin.x) || !sameFloat(a.origin.y, b.origin.y) ||
        !sameFloat(a.scale.x, b.scale.x) || !sameFloat(a.scale.y, b.scale.y) || !sameFloat(a.angle, b.angle) ||
        a.tint != b.tint || a.flags != b.flags || a.effect != b.effect || a.overlay != b.overlay ||
        a.overlayVersion != b.overlayVersion || a.clipEnd - a.clipBegin != b.clipEnd - b.clipBegin ||
        !sameRect(a.bounds, b.bounds))
        return false;
    for (std::size_t i = 0; i < a.clipEnd - a.clipBegin; ++i) {
        const engine::ClipRegion::Operation& x = clips_[a.clipBegin + i];
        const engine::ClipRegion::Operation& y = otherList.clips_[b.clipBegin + i];
        if (x.op != y.op || !sameRect(x.rect, y.rect))
            return false;
    }
    return true;
}

void FrameDrawList::blit(engine::Surface* surface, const engine::Recti* source, float x, float y)
{
    if (!surface)
        return;
    RecordedDraw* d = start(RecordedDraw::Blit);
    if (!d)
        return;
    d->surface = surface;
    d->heldSurface = holdIfCounted(surface);
    d->surfaceVersion = surface->getContentVersion();
    // A surface at version 0 keeps no version, so any frame may have changed its pixels.
    if (d->surfaceVersion == 0)
        d->alwaysNew = true;
    // Without a source rectangle the whole surface is drawn.
    d->source = source ? *source : engine::Recti(0, 0, surface->getWidth(), surface->getHeight());
    d->tint = DrawTint::ofBlit(d->showOverdraw, getColorMode(), surface->getAlphaMode(), surface->getAlphaThreshold(),
                               d->alpha, d->color, d->overlay != nullptr, d->overlayOffset);
    d->x = x;
    d->y = y;
    // Only aligned draws at their own size give, cut to a rectangle, exactly
    // their pixels inside it: a cut filtered or scaled draw starts its
    // sampling at the cut (a partly covered first column is dropped), a
    // turned one steps its rows from there, and an overlay draw looks its
    // overlay up from the cut's corner. Those are drawn whole.
    d->cuttable = !isSmoothingFlag(d->flags) && std::fabs(d->scale.x) == 1.0f && std::fabs(d->scale.y) == 1.0f &&
                  std::fabs(d->angle) < kNoTurn && d->effect == nullptr &&
                  getColorMode() != engine::DrawState::kColorOverlay;

    // By default the reach lies beyond kFarAway, so finish keeps the whole clip box as the bounds;
    // this default survives only for a draw that is always new and has an effect.
    engine::Rect<float> reach(-2.0f * kFarAway, -2.0f * kFarAway, 2.0f * kFarAway, 2.0f * kFarAway);
    if (!d->alwaysNew || d->effect == nullptr) {
        // The box of the turned, scaled source rectangle with its pivot on the position.
        float px = 0.0f, py = 0.0f;
        if (const engine::Vector2f* pivot = surface->getPivot()) {
            px = pivot->x;
            py = pivot->y;
        }
        const float w = static_cast<float>(d->source.right) - static_cast<float>(d->source.left);
        const float h = static_cast<float>(d->source.bottom) - static_cast<float>(d->source.top);
        const float sx = d->scale.x, sy = d->scale.y;
        // The corners of the source rectangle, relative to the pivot and scaled. For example, with
        // w = 32, px = 16 and sx = 2, cu = {-32, 32}.
        const float cu[2] = {-px * sx, (w - px) * sx};
        const float cv[2] = {-py * sy, (h - py) * sy};
        // Rotates each corner by -angle around the anchor. At angle 0, c = 1 and s = 0, so the
        // corners above span ax - 32 to ax + 32.
        const float c = std::cos(-d->angle);
        const float s = std::sin(-d->angle);
        const float ax = x + d->origin.x, ay = y + d->origin.y;
        reach = engine::Rect<float>(kFarAway, kFarAway, -kFarAway, -kFarAway);
        for (float u : cu) {
            for (float v : cv) {
                const float X = ax + u * c + v * s;
                const float Y = ay + v * c - u * s;
                reach.left = std::min(reach.left, X);
                reach.top = std::min(reach.top, Y);
                reach.right = std::max(reach.right, X);
                reach.bottom = std::max(reach.bottom, Y);
            }
        }
        // An infinite or NaN corner puts the reach back to the far-away default, so the draw is
        // bounded by its clip box.
        if (!(std::isfinite(reach.left) && std::isfinite(reach.right) && std::isfinite(reach.top) &&
              std::isfinite(reach.bottom)))
            reach = engine::Rect<float>(-2.0f * kFarAway, -2.0f * kFarAway, 2.0f * kFarAway, 2.0f * kFarAway);
    }
    finish(*d, reach);
}

void FrameDrawList::drawSurface(engine::Surface* surface, float x, float y)
{
    // The blit-mode debug setting follows the show flag on every call, even when the surface is
    // null and nothing is recorded.
    setBlitModeDebug(isShowBlitModes());
    if (!surface)
        return;
    const engine::Recti whole(0, 0, surface->getWidth(), surface->getHeight());
    blit(surface, &whole, x, y);
}

void FrameDrawList::drawSurface(engine::Surface* surface)
{
    drawSurface(surface, 0.0f, 0.0f);
}

void FrameDrawList::drawRect(const engine::Recti& rect)
{
    RecordedDraw* d = start(RecordedDraw::Outline);
    if (!d)
        return;
    // An outline cut to a rectangle is not the outline of a smaller one.
    d->cuttable = false;
    d->rect = rect;
    // The origin is truncated toward zero, the same way the replay places a cut fill, so the
    // recorded bounds match the pixels drawn.
    const float ox = std::trunc(d->origin.x), oy = std::trunc(d->origin.y);
    finish(*d, engine::Rect<float>(static_cast<float>(rect.left) + ox, static_cast<float>(rect.top) + oy,
                                   static_cast<float>(rect.right) + ox, static_cast<float>(rect.bottom) + oy));
}

void FrameDrawList::fillRect(const engine::Recti& rect)
{
    RecordedDraw* d = start(RecordedDraw::Fill);
    if (!d)
        return;
    d->rect = rect;
    const float ox = std::trunc(d->origin.x), oy = std::trunc(d->origin.y);
    finish(*d, engine::Rect<float>(static_cast<float>(rect.left) + ox, static_cast<float>(rect.top) + oy,
                                   static_cast<float>(rect.right) + ox, static_cast<float>(rect.bottom) + oy));
}

void FrameDrawList::drawLine(const engine::Vector2f& from, const engine::Vector2f& to)
{
    RecordedDraw* d = start(RecordedDraw::Line);
    if (!d)
        return;
    // A line is drawn whole or not at all.
    d->cuttable = false;
    d->x = from.x;
    d->y = from.y;
    d->x2 = to.x;
    d->y2 = to.y;
    // The reach is the box between the two ends; finish adds the margin that covers the line's
    // width and rounding.
    const float ax = from.x + d->origin.x, ay = from.y + d->origin.y;
    const float bx = to.x + d->origin.x, by = to.y + d->origin.y;
    finish(*d, engine::Rect<float>(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)));
}

void FrameDrawList::drawCircle(const engine::Vector2f& centre, float radius)
{
    RecordedDraw* d = start(RecordedDraw::Circle);
    if (!d)
        return;
    d->cuttable = false;
    d->x = centre.x;
    d->y = centre.y;
    // The radius is stored in x2 with its sign, and only its absolute value sizes the box.
    d->x2 = radius;
    const float cx = centre.x + d->origin.x, cy = centre.y + d->origin.y;
    const float r = std::fabs(radius);
    finish(*d, engine::Rect<float>(cx - r, cy - r, cx + r, cy + r));
}

void FrameDrawList::compositeRegion()
{
    RecordedDraw* d = start(RecordedDraw::Composite);
    if (!d)
        return;
    // The reach is the whole target, so the bounds become the clip box cut to the target.
    finish(*d, engine::Rect<float>(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)));
}

void FrameDrawList::clear()
{
    RecordedDraw* d = start(RecordedDraw::Clear);
    if (d)
        finish(*d, engine::Rect<float>(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)));
}

} // namespace dxdriver
