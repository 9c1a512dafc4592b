/*
 * Keeps two FrameDrawLists that swap roles each frame: beginFrame hands out lists_[current_], and
 * finishFrame compares it with the other list, the previous frame's. Tiles are marked under draws
 * that are new, reordered or gone, and the marked tiles are merged into rectangles. The new list
 * is then replayed into the target, each draw either cut to every rectangle it overlaps or drawn
 * whole. The first frame, a different or externally changed target, a size change, or marking 60 %
 * of the tiles forces a whole redraw. In check mode the previous picture is saved and the full
 * replay is compared with the result pixel by pixel.
 */
#include "dxdriver/FrameRedraw.h"

#include "dxdriver/BlitModeDebug.h"
#include "dxdriver/DXDrawContext.h"
#include "dxdriver/EngineSurface.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dxdriver {

namespace {

// Past this share of the tiles a frame is drawn whole: cutting every draw
// to many rectangles would cost more than it saves.
constexpr int kWholeFramePercent = 60;

engine::Recti cutRect(const engine::Recti& a, const engine::Recti& b)
{
    // When a and b do not meet, the result is inverted and therefore empty.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool overlaps(const engine::Recti& a, const engine::Recti& b)
{
    // Strict comparisons: rectangles that only share an edge do not overlap, and an empty
    // rectangle overlaps nothing.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Puts the recorded state and clip into the context; with a cut, the clip is
// further intersected with it.
void applyRecordedState(DXDrawContext& context, const FrameDrawList& list, const RecordedDraw& d,
                        const engine::Recti* cut)
{
    // The recorded values are written straight into the current state without pushing it, so each
    // replay fully replaces what the previous draw set.
    engine::DrawState& s = context.getState();
    s.origin = d.origin;
    s.scale = d.scale;
    s.angle = d.angle;
    s.alpha = d.alpha;
    s.color = d.color;
    s.flags = d.flags;
    s.effect = d.effect;
    s.overlay = d.overlay;
    s.overlayOffset = d.overlayOffset;
    context.setRotationOn(d.rotationOn);
    context.setShowOverdraw(d.showOverdraw);
    if (isBlitModeDebugOn() != d.blitModeDebug)
        setBlitModeDebug(d.blitModeDebug);
    engine::ClipRegion& region = context.getClipRegion();
    // The clip is rebuilt from the list's own run of operations, with the cut intersected last so
    // that it narrows the whole region.
    region.truncate(0);
    for (std::size_t i = d.clipBegin; i < d.clipEnd; ++i)
        region.add(list.clips()[i].rect, list.clips()[i].op);
    if (cut)
        region.add(*cut, engine::ClipRegion::kIntersect);
}

// One recorded draw again, within the cut (null: whole, for draws that
// cannot be cut).
void replayDraw(DXDrawContext& context, engine::Surface* target, const FrameDrawList& list, const RecordedDraw& d,
                const engine::Recti* cut)
{
    applyRecordedState(context, list, d, cut);
    switch (d.kind) {
    case RecordedDraw::Blit:
        context.blit(d.surface, &d.source, d.x, d.y);
        break;
    case RecordedDraw::Fill:
        if (cut) {
            // A fill sets each pixel by itself: the cut part of the placed
            // rectangle, placed back by the same truncated origin.
            const int ox = static_cast<int>(std::trunc(d.origin.x));
            const int oy = static_cast<int>(std::trunc(d.origin.y));
            // For example, an origin of (3.7, -1.2) truncates to ox = 3, oy = -1. The rectangle
            // (0, 0, 10, 10) is placed at (3, -1, 13, 9), a cut of (8, 0, 16, 16) leaves (8, 0,
            // 13, 9), and the fill is given (5, 1, 10, 10).
            const engine::Recti placed(d.rect.left + ox, d.rect.top + oy, d.rect.right + ox, d.rect.bottom + oy);
            const engine::Recti part = cutRect(placed, *cut);
            if (!part.isEmpty())
                context.fillRect(engine::Recti(part.left - ox, part.top - oy, part.right - ox, part.bottom - oy));
        } else {
            context.fillRect(d.rect);
        }
        break;
    case RecordedDraw::Outline:
        context.drawRect(d.rect);
        break;
    case RecordedDraw::Line:
        context.drawLine(engine::Vector2f(d.x, d.y), engine::Vector2f(d.x2, d.y2));
        break;
    case RecordedDraw::Circle:
        context.drawCircle(engine::Vector2f(d.x, d.y), d.x2);
        break;
    case RecordedDraw::Composite:
        context.compositeRegion();
        break;
    case RecordedDraw::Clear:
        if (cut) {
            // A cut clear fills the target directly with the recorded colour, limited to the
            // target's bounds.
            const engine::Recti part = cutRect(*cut, engine::Recti(0, 0, target->getWidth(), target->getHeight()));
            if (!part.isEmpty())
                target->fillRect(d.color, part);
        } else {
            context.clear();
        }
        break;
    }
}

} // namespace

FrameRedraw::FrameRedraw()
{
    lists_[0] = new FrameDrawList();
    lists_[1] = new FrameDrawList();
}

bool FrameRedraw::fullRedrawAsked()
{
    const char* value = std::getenv("VH_REDRAW");
    // Only the exact value "full" turns recording off; "check" and any other value leave it on.
    return value != nullptr && std::strcmp(value, "full") == 0;
}

bool FrameRedraw::checkAsked()
{
    const char* value = std::getenv("VH_REDRAW");
    return value != nullptr && std::strcmp(value, "check") == 0;
}

FrameDrawList* FrameRedraw::beginFrame(int width, int height)
{
    FrameDrawList* list = lists_[current_].get();
    // begin empties the list, so the frame two back is overwritten here.
    list->begin(width, height);
    return list;
}

FrameRedraw::TileRange FrameRedraw::tilesUnder(const engine::Recti& box) const
{
    // Left and top are rounded down to tile indices and right and bottom up. A box lying wholly
    // left of or above the target gives an empty range, and the far ends are capped at the grid.
    return {std::max(box.left, 0) / kTileSize, std::max(box.top, 0) / kTileSize,
            std::min((box.right + kTileSize - 1) / kTileSize, tilesX_),
            std::min((box.bottom + kTileSize - 1) / kTileSize, tilesY_)};
}

void FrameRedraw::markTiles(const engine::Recti& box)
{
    const TileRange t = tilesUnder(box);
    for (int y = t.y0; y < t.y1; ++y) {
        uint8_t* row = &tiles_[static_cast<std::size_t>(y) * tilesX_];
        for (int x = t.x0; x < t.x1; ++x) {
            // Counts only tiles that were not yet marked, so tilesMarked_ is the number of
            // distinct marked tiles; the whole-frame threshold and the all-tiles test depend on
            // that.
            tilesMarked_ += row[x] == 0 ? 1 : 0;
            row[x] = 1;
        }
    }
}

bool FrameRedraw::anyTile(const engine::Recti& box) const
{
    // An empty range gives false here and true in allTiles.
    const TileRange t = tilesUnder(box);
    for (int y = t.y0; y < t.y1; ++y) {
        const uint8_t* row = &tiles_[static_cast<std::size_t>(y) * tilesX_];
        for (int x = t.x0; x < t.x1; ++x)
            if (row[x])
                return true;
    }
    return false;
}

bool FrameRedraw::allTiles(const engine::Recti& box) const
{
    const TileRange t = tilesUnder(box);
    for (int y = t.y0; y < t.y1; ++y) {
        const uint8_t* row = &tiles_[static_cast<std::size_t>(y) * tilesX_];
        for (int x = t.x0; x < t.x1; ++x)
            if (!row[x])
                return false;
    }
    return true;
}

void FrameRedraw::compareWithLast(const FrameDrawList& now, const FrameDrawList& last)
{
    const std::vector<RecordedDraw>& draws = now.draws();
    const std::vector<RecordedDraw>& lastDraws = last.draws();
    lastByHash_.clear();
    for (std::size_t k = 0; k < lastDraws.size(); ++k)
        lastByHash_.emplace_back(lastDraws[k].hash, static_cast<uint32_t>(k));
    // Sorted pairs put equal hashes next to each other in index order, so the search below finds
    // the earliest unused equal draw first.
    std::sort(lastByHash_.begin(), lastByHash_.end());
    lastUsed_.assign(lastDraws.size(), 0);

    // Each draw is matched with an unused equal one of the last frame, the
    // next in order when that fits. A draw without a match, or whose match
    // comes before one already taken (the order of two draws changed), is
    // new where it lies; a last draw left over is gone where it lay.
    std::size_t next = 0;
    long highest = -1;
    for (const RecordedDraw& d : draws) {
        long match = -1;
        // The fast path tries the draw right after the previous match, which is the usual case
        // when a frame repeats the last one.
        if (next < lastDraws.size() && !lastUsed_[next] && now.sameDraw(d, last, lastDraws[next])) {
            match = static_cast<long>(next);
        } else {
            auto it = std::lower_bound(lastByHash_.begin(), lastByHash_.end(), std::make_pair(d.hash, uint32_t{0}));
            for (; it != lastByHash_.end() && it->first == d.hash; ++it) {
                if (!lastUsed_[it->second] && now.sameDraw(d, last, lastDraws[it->second])) {
                    match = it->second;
                    break;
                }
            }
        }
        if (match < 0) {
            markTiles(d.bounds);
            continue;
        }
        lastUsed_[static_cast<std::size_t>(match)] = 1;
        // A match earlier than one already used means two draws swapped order. For example, last
        // A, B and now B, A: B matches 1, then A matches 0 < 1 and A's tiles are marked.
        if (match < highest)
            markTiles(d.bounds);
        highest = std::max(highest, match);
        next = static_cast<std::size_t>(match) + 1;
    }
    // Last-frame draws left unmatched are marked at their old bounds, so whatever they covered is
    // drawn again.
    for (std::size_t k = 0; k < lastDraws.size(); ++k)
        if (!lastUsed_[k])
            markTiles(lastDraws[k].bounds);

    // A draw that cannot be cut is drawn whole wherever any of it is drawn
    // again, so all of its tiles are drawn again; that can reach further ones.
    bool grew = tilesMarked_ > 0;
    // Repeats until a pass marks nothing new; tiles are only ever set, so the loop ends.
    while (grew) {
        grew = false;
        for (const RecordedDraw& d : draws) {
            if (!d.cuttable && anyTile(d.bounds) && !allTiles(d.bounds)) {
                markTiles(d.bounds);
                grew = true;
            }
        }
    }
}

void FrameRedraw::buildChangedRects(int width, int height)
{
    changed_.clear();
    for (int ty = 0; ty < tilesY_; ++ty) {
        const uint8_t* row = &tiles_[static_cast<std::size_t>(ty) * tilesX_];
        const int top = ty * kTileSize;
        const int bottom = std::min(top + kTileSize, height);
        for (int tx = 0; tx < tilesX_;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < tilesX_ && row[tx])
                ++tx;
            const int left = start * kTileSize;
            const int right = std::min(tx * kTileSize, width);
            // A run under one of the same width that ends here makes it taller.
            bool joined = false;
            for (engine::Recti& r : changed_) {
                // A run joins a rectangle with the same left and right edges whose bottom is this
                // row's top. With tile size T, runs over tiles 1 and 2 in rows 0 and 1 become one
                // rectangle (T, 0, 3T, 2T).
                if (r.left == left && r.right == right && r.bottom == top) {
                    r.bottom = bottom;
                    joined = true;
                    break;
                }
            }
            if (!joined)
                changed_.emplace_back(left, top, right, bottom);
        }
    }
}

void FrameRedraw::drawChanged(const FrameDrawList& now, engine::Surface* target)
{
    lastDrawCount_ = 0;
    if (changed_.empty())
        return;
    // A context is created only when something changed, so a frame equal to the last one leaves
    // the target untouched.
    RefPtr<DXDrawContext> context(new DXDrawContext(target));
    const bool whole = tilesMarked_ == tilesX_ * tilesY_;
    for (const RecordedDraw& d : now.draws()) {
        // Non-cuttable draws are replayed whole once if any of their tiles is marked;
        // compareWithLast has already marked all of their tiles. Cuttable draws are replayed once
        // per changed rectangle they overlap.
        if (!d.cuttable || whole) {
            if (whole || anyTile(d.bounds)) {
                replayDraw(*context, target, now, d, nullptr);
                ++lastDrawCount_;
            }
            continue;
        }
        for (const engine::Recti& r : changed_) {
            if (overlaps(r, d.bounds)) {
                replayDraw(*context, target, now, d, &r);
                ++lastDrawCount_;
            }
        }
    }
}

void FrameRedraw::keepLastPicture(engine::Surface* target)
{
    lastPicture_.clear();
    // Copies the target row by row, width pixels each without the pitch's padding, before
    // drawChanged, so the check starts from the same previous picture.
    engine::SurfaceLock* locked = target->lockToRead();
    if (locked && locked->bits) {
        for (int y = 0; y < locked->height; ++y) {
            const uint32_t* row = locked->bits + static_cast<std::ptrdiff_t>(y) * locked->pitch;
            lastPicture_.insert(lastPicture_.end(), row, row + locked->width);
        }
    }
    target->unlock();
}

void FrameRedraw::checkAgainstWhole(const FrameDrawList& now, engine::Surface* target)
{
    const int width = target->getWidth();
    const int height = target->getHeight();
    // The check runs only when the saved picture has exactly the target's size.
    if (lastPicture_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) || width <= 0)
        return;
    RefPtr<EngineSurface> whole(new EngineSurface());
    whole->setSize(width, height);
    std::copy(lastPicture_.begin(), lastPicture_.end(), whole->getPixels());
    {
        // The inner block destroys the context before the copy is read.
        RefPtr<DXDrawContext> context(new DXDrawContext(whole.get()));
        for (const RecordedDraw& d : now.draws())
            replayDraw(*context, whole.get(), now, d, nullptr);
    }
    engine::SurfaceLock* locked = target->lockToRead();
    int differing = 0;
    int firstX = -1, firstY = -1;
    if (locked && locked->bits) {
        const uint32_t* expected = whole->getPixels();
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = locked->bits + static_cast<std::ptrdiff_t>(y) * locked->pitch;
            for (int x = 0; x < width; ++x) {
                if (row[x] != expected[static_cast<std::size_t>(y) * width + x]) {
                    // Counts every differing pixel but keeps only the position of the first in
                    // row-major order.
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
    }
    target->unlock();
    ++checkedFrames_;
    if (differing == 0)
        return;
    ++mismatchedFrames_;
    if (engine::Engine* engine = engine::getEngine())
        engine->log("REDRAW MISMATCH: %d pixels differ from a whole redraw, the first at (%d, %d)\n", differing,
                    firstX, firstY);
}

const std::vector<engine::Recti>& FrameRedraw::finishFrame(engine::Surface* target)
{
    FrameDrawList& now = *lists_[current_];
    FrameDrawList& last = *lists_[1 - current_];
    const int width = now.width();
    const int height = now.height();
    tilesX_ = (width + kTileSize - 1) / kTileSize;
    tilesY_ = (height + kTileSize - 1) / kTileSize;
    tiles_.assign(static_cast<std::size_t>(tilesX_) * tilesY_, 0);
    tilesMarked_ = 0;

    // The target must still hold exactly the picture the last list produced: no previous frame,
    // another target, version 0, a version changed since the last frame, or any size change makes
    // comparing meaningless.
    const bool whole = !known_ || target != lastTarget_ || target->getContentVersion() == 0 ||
                       target->getContentVersion() != lastTargetVersion_ || last.width() != width ||
                       last.height() != height || target->getWidth() != width || target->getHeight() != height;
    if (!whole)
        compareWithLast(now, last);
    // Example: with 100 tiles, 60 marked gives 6000 >= 6000, so the whole frame is marked.
    if (whole || tilesMarked_ * 100 >= tilesX_ * tilesY_ * kWholeFramePercent)
        markTiles(engine::Recti(0, 0, width, height));
    buildChangedRects(width, height);
    if (checking_)
        keepLastPicture(target);
    drawChanged(now, target);
    if (checking_)
        checkAgainstWhole(now, target);

    now.releaseHolds();
    lastTarget_ = target;
    // Recorded after drawing, so this frame's own drawing is counted as the known content.
    lastTargetVersion_ = target->getContentVersion();
    known_ = true;
    // Swaps the lists. The returned rectangles are empty when nothing changed, which
    // FrameDrawing::finish reports as an unchanged picture.
    current_ = 1 - current_;
    return changed_;
}

} // namespace dxdriver
