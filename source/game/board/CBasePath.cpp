/*
 * Models one path piece held by a board cell. The digits of its PathID name the sides that carry
 * endpoints, and each such side gets a PathEndpointImage in a container under the path's scene
 * item. The host set by setHost drives rotation, neighbour lookup and energize colour, and most
 * queries return null or false without it. Linking joins endpoint images with mutually connected
 * neighbours. walk runs a depth-first search over such neighbours for visitors. Image classes
 * pushed onto endpoints decide whether the path is energized and its rank. notifyPending_,
 * relinkPending_ and relinkCountdown_ defer notifying and relinking to update.
 */
#include "source/game/board/CBasePath.h"

#include "engine/Container.h"
#include "source/data/PathClass.h"
#include "source/data/PathImageClass.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IdentityTag.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/VornhelmDebugManager.h"

#include <algorithm>
#include <vector>

// The rank starts at the class's constant, or 0 without a class. The endpoint container joins the
// scene item only if that item is a Container.
CBasePath::CBasePath(PathClass* pathClass)
    : VornhelmClassInstance<PathClass>(pathClass),
      rank_(pathClass ? pathClass->constEnergizeRank : 0),
      endpointContainer_(new engine::Container),
      identityTag_(nextIdentityTag())
{
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->addChild(endpointContainer_.get());
}

CBasePath::~CBasePath() = default;

IGameCell* CBasePath::hostCellOf(ICellPathSegment* segment)
{
    IPathHost* host = segment ? segment->getHost() : nullptr;
    return host ? host->asGameCell() : nullptr;
}

// The level is looked up once from the host cell and then cached. Later host changes do not
// replace a non-null cached level.
INormalGameLevel* CBasePath::level()
{
    if (!level_ && hostCell_)
        level_ = hostCell_->getLevel();
    return level_;
}

void CBasePath::setHost(IPathHost* host)
{
    host_ = host;
    hostCell_ = host ? host->asGameCell() : nullptr;
}

void CBasePath::detachHost()
{
    host_ = nullptr;
    hostCell_ = nullptr;
}

// --- the endpoints -------------------------------------------------------------------------------

PathEndpointImage* CBasePath::makeEndpoint(const Direction& side)
{
    // Any image already at this side is replaced in endpoints_. The new image starts with the
    // path's base image class.
    RefPtr<PathEndpointImage> image = new PathEndpointImage(side);
    image->setOwner(this);
    endpoints_[side] = image;
    image->pushImageClass(dataClass->pathImageClass);
    endpointContainer_->addChild(image->getSceneItem());
    return image.get();
}

void CBasePath::setPathID(const PathID& id)
{
    // clearPath resets pathID_, so the new id is assigned after it. Each character becomes a side,
    // so "02" gives endpoints on sides 0 and 2. relinkCountdown_ makes update relink on each of
    // the next kRelinkUpdates updates while active. An empty id leaves no endpoints.
    clearPath();
    pathID_ = id;
    if (!pathID_.text().empty()) {
        endpoints_.clear();
        for (char c : pathID_.text())
            makeEndpoint(Direction::fromSide(c - '0'));
        relinkCountdown_ = kRelinkUpdates;
    }
    rank_ = dataClass->constEnergizeRank;
}

void CBasePath::clearPath()
{
    // Kept-linked sides are cleared first, so unlinkEndpoints then unlinks every side.
    keptLinkedSides_.clear();
    blockedSides_.clear();
    endpointContainer_->removeAllChildren();
    unlinkEndpoints();
    for (auto& [side, image] : endpoints_) {
        image->removeChildren();
        image->clearImages();
        image->link(nullptr);
    }
    endpoints_.clear();
    pathID_ = PathID();
}

PathEndpointImage* CBasePath::getEndpointImage(const Direction& side)
{
    const auto it = endpoints_.find(side);
    return it != endpoints_.end() ? it->second.get() : nullptr;
}

void CBasePath::setSideUnblocked(const Direction& side, bool unblock)
{
    // Sides without an endpoint are ignored. Blocking an already blocked side returns early and
    // keeps its current image.
    if (!endpoints_.count(side))
        return;
    if (unblock) {
        blockedSides_.erase(side);
        return;
    }
    if (!blockedSides_.insert(side).second)
        return;
    // The old image goes with its links and pushed classes.
    RefPtr<PathEndpointImage> old = endpoints_[side];
    endpointContainer_->removeChild(old->getSceneItem());
    makeEndpoint(side);
}

void CBasePath::setAllSidesUnblocked(bool unblockAll)
{
    if (unblockAll) {
        blockedSides_.clear();
        return;
    }
    // Blocking covers every side from 0 up to Direction::kCount, including sides without an
    // endpoint.
    for (int side = 0; side < Direction::kCount; ++side)
        blockedSides_.insert(Direction::fromSide(side));
}

// --- neighbours and links ------------------------------------------------------------------------

ICellPathSegment* CBasePath::getConnectedNeighbour(const Direction& side, bool mutual)
{
    if (!host_)
        return nullptr;
    // side is in board terms. Subtracting the host's rotation gives the path's own side, which
    // must be in the PathID and not blocked.
    const Direction own = Direction::difference(side, host_->getPathRotation());
    const char digit = own.isValid() ? own.digit() : 'x';
    if (pathID_.text().find(digit) == std::string::npos)
        return nullptr;
    if (blockedSides_.count(own))
        return nullptr;
    IPathHost* neighbourHost = host_->getNeighbourPathHost(side);
    ICellPathSegment* neighbour = neighbourHost ? neighbourHost->getActiveSegment() : nullptr;
    if (!neighbour || !mutual)
        return neighbour;
    // With mutual set, the neighbour is asked back along the opposite side with mutual off, which
    // stops the recursion after one step. The neighbour counts only if it names this path.
    return neighbour->getConnectedNeighbour(side.opposite(), false) == this ? neighbour : nullptr;
}

void CBasePath::linkEndpoints()
{
    // The pending flag makes update run a second pass if the path can preview.
    relinkPending_ = true;
    linkPass();
}

void CBasePath::relinkIfPreviewable()
{
    if (canPreview())
        linkPass();
}

void CBasePath::linkPass()
{
    for (auto& [side, image] : endpoints_) {
        ICellPathSegment* neighbour = getConnectedNeighbour(side, true);
        IGameCell* cell = hostCellOf(neighbour);
        // Neighbours without a cell, or whose cell is unsettled, are skipped, and those images
        // keep their current link.
        if (neighbour && cell && !cell->isUnsettled())
            image->link(neighbour->getEndpointImage(side.opposite()));
    }
}

void CBasePath::unlinkEndpoints()
{
    // Sides in keptLinkedSides_ stay linked.
    for (auto& [side, image] : endpoints_)
        if (!keptLinkedSides_.count(side))
            image->link(nullptr);
}

void CBasePath::redrawEndpointImages()
{
    for (auto& [side, image] : endpoints_)
        image->refresh();
    relinkPending_ = true;
}

// --- activation ----------------------------------------------------------------------------------

void CBasePath::setActive(bool active)
{
    if (!active)
        energized_ = false;
    if (active == active_)
        return;
    active_ = active;
    onActiveChanged();
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    if (debug && debug->statsOn)
        endpointContainer_->setAlpha(active_ ? 1.0f : 0.5f);
    if (!active_ && energized_)
        rebuild();
}

void CBasePath::onActiveChanged()
{
    if (active_) {
        linkEndpoints();
        // The network notice waits for the next update.
        notifyPending_ = true;
    } else {
        // A reference is held during the emit only when the count is above zero, so a listener
        // dropping the path cannot free it before unlinkEndpoints.
        const RefPtr<CBasePath> keep = getRefCount() > 0 ? this : nullptr;
        deactivated_.emit(this);
        unlinkEndpoints();
    }
    if (INormalGameLevel* l = level())
        l->markBoardChanged("");
}

void CBasePath::rebuild()
{
    setAllSidesUnblocked(true);
    // setPathID clears pathID_ before reading its argument, so a copy is passed.
    const PathID copy = pathID_;
    setPathID(copy);
    linkEndpoints();
}

// --- the walk ------------------------------------------------------------------------------------

bool CBasePath::walk(PathWalk& w)
{
    if (marksVisited())
        w.visited.insert(this);
    w.pathStack.push_back(this);
    --w.depthLeft;
    int agreed = 0;
    for (const PathWalk::Callback& visitor : w.visitors)
        if (visitor.function && visitor.function(this, w.pathStack, visitor.user))
            ++agreed;
    if (agreed == w.getVisitorCount()) {
        if (w.stopPredicate.function && w.stopPredicate.function(this, w.pathStack, w.stopPredicate.user))
            return true;
        for (ConnectedSideIterator it = sidesBegin(); !(it == sidesEnd()); ++it) {
            ICellPathSegment* next = it.getNeighbour();
            if (next && next->acceptsRank(w.rank) && !w.visited.count(next) && w.depthLeft != 0 && next->walk(w))
                return true;
        }
    }
    ++w.depthLeft;
    w.pathStack.pop_back();
    return false;
}

namespace {

// Always agrees, so the notifying walk reaches every segment it can. The user pointer carries the
// origin.
bool notifyVisitor(ICellPathSegment* segment, const PathSegmentList& pathStack, void* origin)
{
    segment->notifyNetworkChange(static_cast<ICellPathSegment*>(origin), pathStack);
    return true;
}

} // namespace

// With no stop predicate, each reachable segment hears of this origin and the stack leading to it.
void CBasePath::notifyNetwork()
{
    PathWalk w;
    w.addVisitor(&notifyVisitor, static_cast<ICellPathSegment*>(this));
    walk(w);
}

void CBasePath::notifyNetworkChange(ICellPathSegment* origin, const PathSegmentList& pathStack)
{
    if (host_)
        host_->onNetworkChange(origin ? origin->getHost() : nullptr, pathStack);
}

void CBasePath::update(float)
{
    // Order per update: deferred network notice, then countdown relink while active (the countdown
    // holds while inactive), then clash checks, then the pending relink.
    if (notifyPending_) {
        notifyPending_ = false;
        notifyNetwork();
    }
    if (relinkCountdown_ > 0 && active_) {
        --relinkCountdown_;
        linkEndpoints();
    }
    for (auto& [side, image] : endpoints_)
        image->updateClash();
    if (relinkPending_) {
        relinkPending_ = false;
        relinkIfPreviewable();
    }
}

// --- energy and ranks ----------------------------------------------------------------------------

void CBasePath::pushImageClass(const std::string& imageClass, ICellPathSegment*, ICellPathSegment*)
{
    // Blocked sides do not get the class, and the energize state is recomputed afterwards.
    for (auto& [side, image] : endpoints_)
        if (!blockedSides_.count(side))
            image->pushImageClass(imageClass);
    updateEnergized();
}

void CBasePath::popImageClass(const std::string& imageClass, ICellPathSegment*)
{
    // Popping covers blocked sides too. Each connected neighbour then recomputes its own state.
    for (auto& [side, image] : endpoints_)
        image->popImageClass(imageClass);
    updateEnergized();
    for (ConnectedSideIterator it = sidesBegin(); !(it == sidesEnd()); ++it)
        if (ICellPathSegment* neighbour = it.getNeighbour())
            neighbour->updateEnergized();
}

void CBasePath::updateEnergized()
{
    energized_ = false;
    // The rank resets to the class constant, with negatives becoming 0. Each endpoint whose top
    // class has an energize colour raises the rank and sets the host's colour, so the last such
    // endpoint in map order decides the colour. For example, constant 0 with top ranks 2 and 3
    // gives 3.
    rank_ = dataClass->constEnergizeRank >= 1 ? dataClass->constEnergizeRank : 0;
    if (host_ && !endpoints_.empty())
        for (auto& [side, image] : endpoints_) {
            PathEndpointImage::EndpointImage* top = image->getTopRecord();
            if (!top || top->imageClass->energizeColour.empty())
                continue;
            energized_ = true;
            host_->setEnergizeColour(top->imageClass->energizeColour);
            raiseEnergizeRank(top->imageClass->energizeRank);
        }
    if (energized_) {
        relinkPending_ = true;
        return;
    }
    if (host_)
        host_->setEnergizeColour("");
    raiseEnergizeRank(0);
}

void CBasePath::raiseEnergizeRank(int rank)
{
    // The rank never drops below its current value or the class constant.
    rank_ = std::max(std::max(rank_, rank), dataClass->constEnergizeRank);
}

bool CBasePath::canPreview()
{
    return hostCell_ && hostCell_->canPreview();
}

bool CBasePath::acceptsRank(int rank)
{
    // A negative rank counts as 0, and the path accepts ranks at or above its own. With rank_ 2,
    // it accepts 2 or 3 but not 1.
    return canPreview() && hostCell_ && std::max(rank, 0) >= rank_;
}

bool CBasePath::clashesWithRank(int rank)
{
    // Only two different nonzero ranks clash, such as 1 against 2. A zero rank never clashes.
    if (!hostCell_ || rank == 0 || rank_ == 0 || rank == rank_)
        return false;
    return canPreview();
}

// --- unlocking -----------------------------------------------------------------------------------

void CBasePath::sparkle()
{
    if (host_)
        host_->sparkle();
}

void CBasePath::requestPopUnusedEndpoints()
{
    if (host_)
        host_->refreshEndpointImages();
}

void CBasePath::startPreview(IUnlockProcessor* processor)
{
    if (hostCell_)
        hostCell_->startPreview(processor);
}

void CBasePath::endPreview()
{
    if (hostCell_)
        hostCell_->endPreview();
}

void CBasePath::popEndpoint(const Direction& side, bool keepSide, bool block, SideSet& removed)
{
    // The local reference keeps the image alive while setSideUnblocked may replace it in the map.
    const RefPtr<PathEndpointImage> image = getEndpointImage(side);
    if (!image)
        return;
    if (keepSide) {
        PathEndpointImage* kept = image.get();
        // Blocking swaps in a fresh, unlinked image. If the side was already blocked, the same
        // image is kept.
        if (block) {
            setSideUnblocked(side, false);
            kept = getEndpointImage(side);
            kept->link(nullptr);
            kept->updateClash();
        }
        kept->burst();
        kept->clearImages();
        // A kept side is reset to just the path's base image class.
        kept->pushImageClass(dataClass->pathImageClass);
        if (block)
            kept->updateClash();
        return;
    }
    // A removed side leaves the PathID and the scene. The side is only recorded here, and callers
    // erase it from endpoints_ after their own loop.
    PathID::removeSide(pathID_, side);
    image->burst();
    image->clearImages();
    image->link(nullptr);
    image->removeChildren();
    image->removeFromScene();
    removed.insert(side);
}

void CBasePath::popUnusedEndpoints()
{
    if (!hostCell_)
        return;
    IUnlockProcessor* own = hostCell_->getUnlockProcessor();
    const bool indestructible = hostCell_->isIndestructible();
    SideSet removed;
    std::vector<Direction> sides;
    // Sides are copied first and erased after the loop, so endpoints_ does not change under its
    // own iteration.
    for (auto& [side, image] : endpoints_)
        sides.push_back(side);
    for (const Direction& side : sides) {
        IGameCell* facing = hostCellOf(getConnectedNeighbour(side, true));
        IUnlockProcessor* theirs = facing ? facing->getUnlockProcessor() : nullptr;
        // A side stays only when its mutual neighbour's cell has the same non-null unlock
        // processor. Indestructible cells keep and block the other sides, and other cells lose
        // them.
        if (theirs && theirs == own)
            continue;
        popEndpoint(side, indestructible, true, removed);
    }
    for (const Direction& side : removed)
        endpoints_.erase(side);
    if (INormalGameLevel* l = level())
        l->markBoardChanged("");
}

void CBasePath::popAllEndpoints()
{
    if (!hostCell_)
        return;
    // Indestructible cells keep every side with a reset, unblocked image. Other cells lose every
    // side.
    const bool indestructible = hostCell_->isIndestructible();
    SideSet removed;
    std::vector<Direction> sides;
    for (auto& [side, image] : endpoints_)
        sides.push_back(side);
    for (const Direction& side : sides)
        popEndpoint(side, indestructible, false, removed);
    for (const Direction& side : removed)
        endpoints_.erase(side);
    if (INormalGameLevel* l = level())
        l->markBoardChanged("");
}

std::string CBasePath::getDebugName()
{
    if (!hostCell_)
        return "Anon Path popping unused endpoints";
    return "Path (" + dataClass->attributes.getString("name", "???") + ") of " + hostCell_->getDebugName();
}
