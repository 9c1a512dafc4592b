/*
 * Tracks which sides of a combo segment have taken energy and at what rank, and turns that into
 * image conditions on the host cell, a delayed sound and the decision to pass energy on.
 * pushImageClass finds the side the energy came in on, records it in the cell's frame with its
 * rank, and refreshes conditions and ranks. popImageClass clears every side and rank at once.
 * update announces gathered changes once the interval has passed, and passesEnergy, acceptsRank
 * and clashesWithRank read the state that recomputeRanks keeps.
 */
#include "source/game/board/CComboPath.h"

#include "source/data/PathImageClass.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/INormalGameLevel.h"

#include <algorithm>

namespace {

const char* const kMetals[] = {"copper", "silver", "gold"};

} // namespace

CComboPath::CComboPath(PathClass* pathClass) : CBasePath(pathClass) {}

CComboPath::~CComboPath() = default;

Direction CComboPath::cellFrame(const Direction& side)
{
    // Without a host cell, the orientation is taken as up.
    return Direction::difference(side, hostCell_ ? hostCell_->getOrientation() : Direction::up);
}

void CComboPath::pushImageClass(const std::string& imageClass, ICellPathSegment* from, ICellPathSegment* energiser)
{
    // A push with no neighbour or no energiser has no side to record, so only the base behaviour
    // runs.
    if (!from || !energiser) {
        CBasePath::pushImageClass(imageClass, from, energiser);
        return;
    }
    // Without a host no side can be resolved, so the lit sides are dropped and no announcement is
    // left pending.
    if (!host_) {
        energizedSides_.clear();
        announcePending_ = false;
        CBasePath::pushImageClass(imageClass, from, energiser);
        return;
    }
    Direction side = Direction::none;
    // Looks for the side whose mutual neighbour is the pushing segment; if no side faces it, the
    // push is ignored entirely.
    for (int d = 0; d < Direction::kCount; ++d)
        if (getConnectedNeighbour(Direction::fromSide(d), true) == from) {
            side = Direction::fromSide(d);
            break;
        }
    if (!side.isValid())
        return;
    // Endpoints and blocked sides are kept in the path's own frame.
    const Direction own = Direction::difference(side, host_->getPathRotation());
    // A blocked side takes no energy, so nothing is recorded for it.
    if (blockedSides_.count(own))
        return;
    const Direction k = cellFrame(side);
    energizedSides_.insert(k);
    PathEndpointImage* endpoint = getEndpointImage(own);
    if (endpoint)
        endpoint->pushImageClass(imageClass);
    updateEnergized();
    updateEndpointConditions();
    announcePending_ = true;
    PathEndpointImage::EndpointImage* top = endpoint ? endpoint->getTopRecord() : nullptr;
    // The side's rank is that of the class now on top of its endpoint, or 0 with no endpoint or
    // class; a later push on the same side overwrites it.
    incomingRanks_[k] = top && top->imageClass ? top->imageClass->energizeRank : 0;
    recomputeRanks();
}

// Example: ranks {2, 2} give highest 2 and equal; {2, 3} give highest 3 and not equal; an empty
// map gives 0 and equal.
void CComboPath::recomputeRanks()
{
    highestRank_ = 0;
    ranksEqual_ = true;
    for (const auto& [side, rank] : incomingRanks_) {
        highestRank_ = std::max(highestRank_, rank);
        ranksEqual_ = ranksEqual_ && rank == incomingRanks_.begin()->second;
    }
}

void CComboPath::popImageClass(const std::string& imageClass, ICellPathSegment* energiser)
{
    if (INormalGameLevel* l = level())
        l->markBoardChanged(getDebugName() + " was deenergized");
    // Any pop clears every lit side and rank, not just one side.
    energizedSides_.clear();
    incomingRanks_.clear();
    announcePending_ = true;
    updateEndpointConditions();
    CBasePath::popImageClass(imageClass, energiser);
}

void CComboPath::updateEndpointConditions()
{
    if (!host_ || !hostCell_)
        return;
    for (const auto& [side, image] : endpoints_) {
        const Direction k = cellFrame(side);
        // The name is "comboendpoint" plus the side's digit, or 'x' for an invalid side.
        const std::string name = std::string("comboendpoint") + (k.isValid() ? k.digit() : 'x');
        PathEndpointImage::EndpointImage* top = image->getTopRecord();
        const bool reached = top && top->imageClass && !energizedSides_.empty() && energizedSides_.count(k);
        const std::string colour = reached ? top->imageClass->energizeColour : "";
        // Without a colour the plain condition is set; a colour in kMetals sets its suffixed
        // variant, such as "_gold". An unknown colour sets neither.
        hostCell_->setImageCondition(name, reached && colour.empty());
        for (const char* metal : kMetals)
            hostCell_->setImageCondition(name + "_" + metal, reached && colour == metal);
    }
}

void CComboPath::update(float seconds)
{
    announceTimer_ += seconds;
    if (announceTimer_ > kAnnounceInterval) {
        announceTimer_ = 0.0f;
        if (announcePending_) {
            announcePending_ = false;
            announce();
        }
    }
    CBasePath::update(seconds);
}

void CComboPath::announce()
{
    // Only a change in lit sides is announced, and not while the cell awaits a reward. Going back
    // to no lit sides updates the record silently.
    if (energizedSides_ == announcedSides_ || !hostCell_ || hostCell_->isAwaitingReward())
        return;
    announcedSides_ = energizedSides_;
    if (announcedSides_.empty())
        return;
    // Sound names run from comboconnect1 to comboconnect5; six lit sides still play the fifth.
    const size_t count = std::min<size_t>(announcedSides_.size(), 5);
    hostCell_->playSounds("comboconnect" + std::to_string(count));
}

bool CComboPath::acceptsRank(int)
{
    return canPreview();
}

bool CComboPath::clashesWithRank(int rank)
{
    // A rank clashes when it is nonzero and differs from the highest rank received so far.
    return canPreview() && host_ && hostCell_ && rank != highestRank_ && rank != 0;
}

bool CComboPath::passesEnergy()
{
    // Example: three endpoints with two lit sides, or all lit but with ranks 2 and 3, pass
    // nothing.
    return ranksEqual_ && energizedSides_.size() == endpoints_.size();
}
