#include "engine/ClipRegion.h"

#include <algorithm>

namespace engine {

namespace {

// Appends to out the parts of q outside s (q and s overlap): a full-width band
// above s, a full-width band below it, then the left and right parts of the
// middle band.
void cutAround(const Rect<int>& q, const Rect<int>& s, std::vector<Rect<int>>& out)
{
    int bandTop = q.top;
    int bandBottom = q.bottom;
    if (q.top < s.top) {
        const Rect<int> piece(q.left, q.top, q.right, s.top);
        if (!piece.isEmpty())
            out.push_back(piece);
        bandTop = s.top;
    }
    if (s.bottom < q.bottom) {
        const Rect<int> piece(q.left, s.bottom, q.right, q.bottom);
        if (!piece.isEmpty())
            out.push_back(piece);
        bandBottom = s.bottom;
    }
    if (q.left < s.left) {
        const Rect<int> piece(q.left, bandTop, s.left, bandBottom);
        if (!piece.isEmpty())
            out.push_back(piece);
    }
    if (s.right < q.right) {
        const Rect<int> piece(s.right, bandTop, q.right, bandBottom);
        if (!piece.isEmpty())
            out.push_back(piece);
    }
}

} // namespace

void ClipRegion::add(const Rect<int>& rect, int op)
{
    if (rect.isEmpty())
        return;
    operations_.push_back({rect, op});
    rectangles_.clear();
}

void ClipRegion::truncate(int count)
{
    const size_t keep = static_cast<size_t>(std::max(count, 0));
    if (keep >= operations_.size())
        return;
    operations_.resize(keep);
    rectangles_.clear();
}

void ClipRegion::resolve()
{
    if (!rectangles_.empty())
        return;
    pending_.clear();
    for (const Operation& o : operations_) {
        switch (o.op) {
        case kUnion:
            applyUnion(o.rect);
            break;
        case kIntersect:
            applyIntersect(o.rect);
            break;
        case kSubtract:
            applySubtract(o.rect);
            break;
        default:
            break;
        }
    }
}

void ClipRegion::applyIntersect(const Rect<int>& s)
{
    if (rectangles_.empty()) {
        rectangles_.push_back(s);
        return;
    }
    for (Rect<int>& q : rectangles_)
        intersectRect(q, s, q);
    std::erase_if(rectangles_, [](const Rect<int>& q) { return q.isEmpty(); });
}

void ClipRegion::applySubtract(const Rect<int>& s)
{
    pending_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < rectangles_.size(); ++i) {
        const Rect<int> q = rectangles_[i];
        if (rectsOverlap(q, s))
            cutAround(q, s, pending_);
        else
            rectangles_[kept++] = q;
    }
    rectangles_.resize(kept);
    rectangles_.insert(rectangles_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void ClipRegion::applyUnion(const Rect<int>& r)
{
    // Each piece waiting in pending is either already covered, cut into the
    // parts outside the first rectangle it overlaps (which wait in turn), or
    // disjoint from the whole list and appended. Pieces only shrink, so this ends.
    pending_.clear();
    pending_.push_back(r);
    while (!pending_.empty()) {
        const Rect<int> p = pending_.back();
        pending_.pop_back();
        bool survives = true;
        for (const Rect<int>& q : rectangles_) {
            if (!rectsOverlap(p, q))
                continue;
            cutAround(p, q, pending_);
            survives = false;
            break;
        }
        if (survives)
            rectangles_.push_back(p);
    }
}

} // namespace engine
