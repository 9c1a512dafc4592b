/*
 * Floods the energiser's image class over its network and keeps track of which segments carry it.
 * rewalk walks from this path with visit, which pushes the class and the class's rank onto each
 * segment and tracks its deactivation. After every energiser has added its reach to a shared set
 * through collectInto, finishAgainst pops the class from segments of the previous walk that none
 * reached. When this path or a tracked segment deactivates, the class is popped at once, so the
 * sets drop that segment.
 */
#include "source/game/board/CEnergizingPath.h"

#include "source/data/PathClass.h"

#include <vector>

CEnergizingPath::CEnergizingPath(PathClass* pathClass)
    : CBasePath(pathClass),
      imageClassName_(pathClass ? pathClass->attributes.getString("energizingpathimageclass", "preview") : "preview")
{
}

// The signals of the tracked segments let go of this one with it.
CEnergizingPath::~CEnergizingPath() = default;

void CEnergizingPath::pushImageClass(const std::string& imageClass, ICellPathSegment* from,
                                     ICellPathSegment* energiser)
{
    // The match is by substring, so any class name containing preview or sparkle is shown.
    if (imageClass.find("preview") == std::string::npos && imageClass.find("sparkle") == std::string::npos)
        return;
    CBasePath::pushImageClass(imageClass, from, energiser);
}

void CEnergizingPath::raiseEnergizeRank(int rank)
{
    // A hosted energiser ignores the rank passed in and keeps its class's constant rank.
    if (hostCell_) {
        rank_ = dataClass->constEnergizeRank;
        return;
    }
    CBasePath::raiseEnergizeRank(rank);
}

void CEnergizingPath::popFrom(ICellPathSegment* segment)
{
    segment->popImageClass(imageClassName_, this);
}

void CEnergizingPath::track(ICellPathSegment* segment)
{
    // Each segment is connected once, however often it is reached. This path is not tracked, since
    // its own deactivation goes through onActiveChanged.
    if (segment == this || !tracked_.insert(segment).second)
        return;
    segment->deactivatedSignal().connect(this, &CEnergizingPath::onReachedDeactivated);
}

void CEnergizingPath::untrack(ICellPathSegment* segment)
{
    if (tracked_.erase(segment))
        segment->deactivatedSignal().disconnect(this);
}

void CEnergizingPath::onReachedDeactivated(ICellPathSegment* segment)
{
    // A segment that leaves the network loses the class now; the sets never
    // keep a segment that may be freed before the next recomputation.
    const bool held = energized_.erase(segment) + previous_.erase(segment) > 0;
    untrack(segment);
    if (held)
        popFrom(segment);
}

void CEnergizingPath::undo()
{
    // Iterates a copy, and leaves energized_ in place; rewalk then moves it into previous_.
    const PathSegmentSet reached = energized_;
    for (ICellPathSegment* segment : reached)
        popFrom(segment);
}

bool CEnergizingPath::visit(ICellPathSegment* segment, const PathSegmentList& pathStack, void* user)
{
    auto* self = static_cast<CEnergizingPath*>(user);
    // The segment before this one on the stack is where energy came from; the start segment has
    // none and is always accepted.
    ICellPathSegment* from = pathStack.size() >= 2 ? pathStack[pathStack.size() - 2] : nullptr;
    if (from && !segment->acceptsRank(from->getEnergizeRank()))
        return false;
    segment->pushImageClass(self->imageClassName_, from, self);
    segment->raiseEnergizeRank(self->dataClass->constEnergizeRank);
    self->energized_.insert(segment);
    self->track(segment);
    // The walk is handed the segment's own passesEnergy, or false for a segment that rejects the
    // incoming rank.
    return segment->passesEnergy();
}

void CEnergizingPath::rewalk()
{
    previous_ = energized_;
    energized_.clear();
    PathWalk w;
    w.rank = dataClass->constEnergizeRank;
    w.addVisitor(&CEnergizingPath::visit, this);
    walk(w);
}

void CEnergizingPath::collectInto(PathSegmentSet& shared)
{
    shared.insert(energized_.begin(), energized_.end());
}

void CEnergizingPath::finishAgainst(const PathSegmentSet& shared)
{
    // Example: with previous {A, B} and shared {B}, only A is popped, and it is untracked unless
    // this walk reached it again.
    for (ICellPathSegment* segment : shared)
        previous_.erase(segment);
    const PathSegmentSet lost = previous_;
    previous_.clear();
    for (ICellPathSegment* segment : lost) {
        popFrom(segment);
        if (!energized_.count(segment))
            untrack(segment);
    }
}

void CEnergizingPath::onActiveChanged()
{
    // On switching off, every reached segment loses the class and every tracked segment is
    // released before the endpoints unlink.
    if (!active_) {
        const PathSegmentSet reached = energized_;
        energized_.clear();
        previous_.clear();
        for (ICellPathSegment* segment : reached)
            popFrom(segment);
        const std::set<ICellPathSegment*> followed = tracked_;
        for (ICellPathSegment* segment : followed)
            untrack(segment);
    }
    CBasePath::onActiveChanged();
}
