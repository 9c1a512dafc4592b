/*
 * Cells of this kind carry one ref-counted path segment, hung in the cell's "path" image layer,
 * that links with neighbouring segments into networks. The segment is active only while the cell
 * sits in a pot with pathsEnabled_ set, and the state hooks below switch that flag as the cell
 * idles, previews, turns, falls, is rewarded or condemned. Network questions (hold under the
 * mouse, collect, settled) are walks from the active segment with small visitor functions.
 * Energize colours arrive through setEnergizeColour as a pending value that updateImageState
 * applies on its next pass before choosing the image state.
 */
#include "source/game/board/cell/CPathedCell.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/PathClass.h"
#include "source/game/board/CBasePath.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IPot.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ISceneObject.h"

namespace {

// Setting this mask flag hides an item and clearing it shows it, as showItem does.
constexpr uint32_t kVisible = 1;

void showItem(engine::Component* item, bool shown)
{
    if (!item)
        return;
    if (shown)
        item->clearMaskFlags(kVisible);
    else
        item->setMaskFlags(kVisible);
}

bool holdVisitor(ICellPathSegment* segment, const PathSegmentList&, void*)
{
    if (IGameCell* cell = CBasePath::hostCellOf(segment))
        cell->setHeld(true);
    return true;
}

// The user pointer must be the GameCellSet the walk collects into.
bool collectVisitor(ICellPathSegment* segment, const PathSegmentList&, void* cells)
{
    if (IGameCell* cell = CBasePath::hostCellOf(segment))
        static_cast<GameCellSet*>(cells)->insert(cell);
    return true;
}

// Fires at the first cell of the network that is not settled on its own.
bool unsettledCell(ICellPathSegment* segment, const PathSegmentList&, void*)
{
    // It passes depth -10, which CPathedCell::isSettled treats as "this cell only", so the test
    // never starts a nested network walk.
    IGameCell* cell = CBasePath::hostCellOf(segment);
    IPotContents* contents = cell ? cell->asPotContents() : nullptr;
    return contents && !contents->isSettled(-10);
}

} // namespace

// Either layer may be missing; the path layer's visibility follows the class's pathVisible, while
// the sparkle layer is always shown.
CPathedCell::CPathedCell(CellClass* cellClass) : CBaseCell(cellClass)
{
    pathLayer_ = imageStack_->findLayer("path");
    showItem(pathLayer_.get(), cellClass->pathVisible);
    sparkleLayer_ = imageStack_->findLayer("sparkle");
    showItem(sparkleLayer_.get(), true);
}

CPathedCell::~CPathedCell()
{
    if (segment_)
        segment_->detachHost();
}

// --- the path ------------------------------------------------------------------------------------

void CPathedCell::createPath(const PathID& id, const std::string& pathClass)
{
    // A cell with no path image layer gets no segment and keeps any old one.
    engine::Component* layer = getPathImageLayer();
    if (!layer)
        return;
    const std::string& className = dataClass->explicitPathClass.empty() ? pathClass : dataClass->explicitPathClass;
    // The segment is instantiated before the old one is dropped; if that fails, the old segment is
    // still removed and segment_ ends up null.
    RefPtr<ICellPathSegment> made = instantiateWithArgAs<ICellPathSegment>(nullptr, dataItemKey<PathClass>(className));
    if (segment_) {
        // The old segment leaves its network and the picture before it goes.
        segment_->setActive(false);
        segment_->detachHost();
        if (ISceneObject* old = segment_->asSceneObject())
            old->removeFromScene();
    }
    segment_ = made;
    if (!segment_)
        return;
    segment_->setHost(this);
    // The class's explicit ID wins when valid, then the argument, then "0".
    const PathID explicitID(dataClass->explicitPathId);
    if (isValidPathID(explicitID))
        segment_->setPathID(explicitID);
    else if (isValidPathID(id))
        segment_->setPathID(id);
    else
        segment_->setPathID(PathID("0"));
    // The segment's scene item is added only when the layer is a Container.
    if (auto* container = dynamic_cast<engine::Container*>(layer))
        if (ISceneObject* scene = segment_->asSceneObject())
            container->addChild(scene->getSceneItem());
    // A path given to a cell already in play joins its network at once.
    updatePathActive();
}

// While the mouse is over the cell, a change re-holds the network when the segment is active, or
// releases every held cell when it is not.
void CPathedCell::updatePathActive()
{
    if (!segment_)
        return;
    const bool active = pot_ && pathsEnabled_;
    // setActive is called only on a real change.
    if (active != segment_->isActive())
        segment_->setActive(active);
    if (!mouseOver_)
        return;
    if (active) {
        holdNetwork();
    } else if (INormalGameLevel* level = getLevel()) {
        level->releaseAllCells();
    }
}

void CPathedCell::setPathsEnabled(bool enabled)
{
    pathsEnabled_ = enabled;
    updatePathActive();
}

// The level drops the cell's paths before the segment goes inactive.
void CPathedCell::disablePaths()
{
    if (INormalGameLevel* level = getLevel())
        level->dropCellPaths(this);
    setPathsEnabled(false);
}

void CPathedCell::rotatePath(const Direction& turn)
{
    if (!segment_)
        return;
    PathID id = segment_->getPathID();
    rotatePathID(id, turn);
    segment_->setPathID(id);
}

// --- IPathHost -----------------------------------------------------------------------------------

ICellPathSegment* CPathedCell::getActiveSegment()
{
    // Null while inactive, so walks and neighbour lookups skip a cell whose segment is switched
    // off.
    return segment_ && segment_->isActive() ? segment_.get() : nullptr;
}

void CPathedCell::setEnergizeColour(const std::string& colour)
{
    // Only the pending colour changes here; updateImageState copies it into energizeColour_ on its
    // next pass.
    pendingEnergizeColour_ = colour;
    markImageDirty();
}

IPathHost* CPathedCell::getNeighbourPathHost(const Direction& side)
{
    // Null as soon as there is no pot, no neighbour, no contents, no game cell or no path host.
    IPot* neighbour = pot_ ? pot_->getNeighbour(side) : nullptr;
    IPotContents* contents = neighbour ? neighbour->getContents() : nullptr;
    IGameCell* cell = contents ? contents->asGameCell() : nullptr;
    return cell ? cell->asPathHost() : nullptr;
}

void CPathedCell::refreshEndpointImages()
{
    if (segment_)
        segment_->popUnusedEndpoints();
}

engine::Component* CPathedCell::getPathImageLayer()
{
    // The lookup is retried because the constructor may not have found the layer.
    if (!pathLayer_)
        pathLayer_ = imageStack_->findLayer("path");
    return pathLayer_.get();
}

engine::Component* CPathedCell::getSparkleImageLayer()
{
    return sparkleLayer_ ? sparkleLayer_.get() : getPathImageLayer();
}

// --- the unlock sparkle ---------------------------------------------------------------------------

void CPathedCell::onSparkleEntered(IUnlockProcessor*)
{
    GameCellState* state = getCurrentState();
    // Once the path meter has advanced, a sparkle entering during a reward state does nothing
    // more.
    if (pathMeterAdvanced_ && state && state->isInReward())
        return;
    playSounds("sparkleentered");
    startReward("");
    advancePathMeter();
}

void CPathedCell::onSparkleCrossed(IUnlockProcessor*)
{
    sparkleCrossed_ = true;
    // Crossing unsettles the cell and unlinks its endpoints; extraReward_, set by
    // joinUnlockProcessor, picks the "extra" image family over "primary".
    settled_ = false;
    if (segment_) {
        segment_->clearKeptLinkedSides();
        segment_->unlinkEndpoints();
    }
    imageStack_->setCondition("crossed", true);
    imageStack_->setImageStateFromFour(extraReward_ ? "extra" : "primary", rewardColour_, "sparklecrossed",
                                       "prereward", false);
    playSounds("sparklecrossed");
}

void CPathedCell::onSparkleExited(IUnlockProcessor*)
{
    if (segment_) {
        const PathID copy = segment_->getPathID();
        segment_->clearKeptLinkedSides();
        segment_->unlinkEndpoints();
        // Setting the ID again rebuilds every endpoint without the pushed classes.
        segment_->setPathID(PathID(""));
        segment_->setPathID(copy);
        // Clearing and unlinking again covers the endpoints rebuilt by the two setPathID calls.
        segment_->clearKeptLinkedSides();
        segment_->unlinkEndpoints();
    }
    setImageCondition("exited", true);
    playSounds("sparkleexited");
}

bool CPathedCell::joinUnlockProcessor(IUnlockProcessor* processor)
{
    GameCellState* state = getCurrentState();
    // A cell whose state cannot be interrupted refuses to join and the caller gets false.
    if (!state || !state->canInterrupt())
        return false;
    if (INormalGameLevel* level = getLevel())
        level->setCellUnlockProcessor(this, processor);
    extraReward_ = true;
    if (segment_)
        segment_->popAllEndpoints();
    return true;
}

// --- the cell's operations, path side ---------------------------------------------------------

void CPathedCell::condemn()
{
    const RefPtr<CBaseCell> keep = selfReference();
    // Paths go off first, so the pathChanged signal in CBaseCell::condemn carries a null segment.
    setPathsEnabled(false);
    CBaseCell::condemn();
}

void CPathedCell::pop()
{
    const RefPtr<CBaseCell> keep = selfReference();
    // Indestructible cells keep their paths on, since their pop may end in resetToNormal rather
    // than condemnation.
    if (!dataClass->indestructable)
        setPathsEnabled(false);
    CBaseCell::pop();
}

bool CPathedCell::canSwitch()
{
    GameCellState* state = getCurrentState();
    // A cell is not switched while its active segment is energized, nor in a state that is not
    // idle.
    const bool lit = segment_ && segment_->isActive() && segment_->isEnergized();
    return dataClass->cellSwitchAllowed && (!state || state->isIdle()) && !lit;
}

void CPathedCell::startTimeBomb(float minimum, float maximum)
{
    // Indestructible cells return to the "normal" image with all sides unblocked and the preview
    // image class popped.
    if (dataClass->indestructable) {
        imageStack_->lockState(false);
        imageStack_->setImageState("normal");
        if (segment_) {
            segment_->setAllSidesUnblocked(true);
            segment_->popImageClass(previewImageClass_, nullptr);
        }
    }
    CBaseCell::startTimeBomb(minimum, maximum);
}

void CPathedCell::attachToPot()
{
    CBaseCell::attachToPot();
    updatePathActive();
}

void CPathedCell::detachFromPot()
{
    // The level drops the paths and the cursor is told before pot_ is cleared; clearing pot_ then
    // makes updatePathActive switch the segment off.
    if (INormalGameLevel* level = getLevel())
        level->dropCellPaths(this);
    notifyCursor(false);
    pot_ = nullptr;
    updatePathActive();
}

void CPathedCell::update(float seconds)
{
    const RefPtr<CBaseCell> keep = selfReference();
    const bool energized = !energizeColour_.empty();
    // Energize sounds play only on a change and never while previewing or awaiting a reward;
    // wasEnergized_ is still updated then, so no late sound follows.
    if (!isPreviewing() && !isAwaitingReward()) {
        if (energized && !wasEnergized_)
            playSounds("energize");
        else if (!energized && wasEnergized_)
            playSounds("deenergize");
    }
    wasEnergized_ = energized;
    if (segment_)
        segment_->update(seconds);
    CBaseCell::update(seconds);
}

void CPathedCell::updateImageState()
{
    // The pending colour from setEnergizeColour is applied here, and a change forces a redraw.
    if (pendingEnergizeColour_ != energizeColour_) {
        imageDirty_ = true;
        energizeColour_ = pendingEnergizeColour_;
    }
    if (!imageDirty_)
        return;
    imageDirty_ = false;
    // settleCountdown_ is set on every redraw.
    settleCountdown_ = 1;
    setImageCondition("previewing", false);
    const bool energized = !energizeColour_.empty();
    setImageCondition("energized", energized);
    setImageCondition("normal", !energized);
    GameCellState* state = getCurrentState();
    // No image state is chosen without a state, while awaiting a reward, or while "sparklewaiting"
    // is shown.
    if (!state || isAwaitingReward() || imageStack_->getImageState() == "sparklewaiting")
        return;
    if (!state->isPreviewing()) {
        if (energizeColour_.empty()) {
            imageStack_->setImageState("normal");
            return;
        }
        // With energizeColour_ "red", clashing_ true and clashLow_ false the state is
        // "red_clashing_high"; a colour equal to previewImageClass_ falls through to the preview
        // image.
        if (energizeColour_ != previewImageClass_) {
            if (clashing_)
                imageStack_->setImageState(energizeColour_ + "_clashing_" + (clashLow_ ? "low" : "high"));
            else
                imageStack_->setImageState(energizeColour_ + "_energized");
            return;
        }
    }
    setImageCondition("previewing", true);
    imageStack_->setImageState(previewImageState_);
}

void CPathedCell::onMouseOver()
{
    holdNetwork();
    CBaseCell::onMouseOver();
}

void CPathedCell::onMouseOut()
{
    // Leaving the cell releases every held cell on the level, not only this network.
    if (INormalGameLevel* level = getLevel())
        level->releaseAllCells();
    CBaseCell::onMouseOut();
}

// --- network walks ----------------------------------------------------------------------------

bool CPathedCell::walkNetwork(PathWalk::Function visitor, PathWalk::Function stopTest, void* user)
{
    // The result is whatever the segment's walk returns, and false without an active segment.
    ICellPathSegment* active = getActiveSegment();
    if (!active)
        return false;
    PathWalk w;
    w.rank = kNetworkWalkRank;
    if (visitor)
        w.addVisitor(visitor, user);
    w.stopPredicate = {stopTest, user};
    return active->walk(w);
}

void CPathedCell::holdNetwork()
{
    // Held cells are released first, so only this cell's network ends up held.
    if (INormalGameLevel* level = getLevel())
        level->releaseAllCells();
    walkNetwork(&holdVisitor, nullptr, nullptr);
}

void CPathedCell::collectNetworkCells(GameCellSet& cells)
{
    walkNetwork(&collectVisitor, nullptr, &cells);
}

bool CPathedCell::isSettled(int depth)
{
    if (!CBaseCell::isSettled(depth))
        return false;
    // Depth -10 checks only the cell itself, as does a cell without an active segment; otherwise
    // the walk stops at the first unsettled cell and returns true.
    if (depth == -10 || !getActiveSegment())
        return true;
    return !walkNetwork(nullptr, &unsettledCell, nullptr);
}

bool CPathedCell::isIdleAndAlone()
{
    GameCellSet network;
    collectNetworkCells(network);
    // Removing the cell itself leaves only the other cells of its network; a cell without an
    // active segment collects none and counts as alone when idle.
    network.erase(this);
    GameCellState* state = getCurrentState();
    return state && state->isIdle() && network.empty();
}

// --- the state hooks -----------------------------------------------------------------------------

void CPathedCell::resetToNormal()
{
    CBaseCell::resetToNormal();
    // The colour is cleared through the pending value, so the image follows on the next image
    // update.
    setEnergizeColour("");
    if (segment_)
        segment_->rebuild();
}

void CPathedCell::onEnterIdle()
{
    // Indestructible cells unblock all sides and rebuild before the paths switch back on.
    if (segment_ && dataClass->indestructable) {
        segment_->setAllSidesUnblocked(true);
        segment_->rebuild();
    }
    setPathsEnabled(true);
}

void CPathedCell::onPreviewStart()
{
    // Paths are enabled before the image class is pushed, so an in-pot cell has an active segment
    // to push onto.
    setPathsEnabled(true);
    if (ICellPathSegment* active = getActiveSegment())
        active->pushImageClass(previewImageClass_, nullptr, nullptr);
}

void CPathedCell::onPreviewEnd()
{
    // The class is popped before it is cleared, which is why the order of these two lines matters.
    if (ICellPathSegment* active = getActiveSegment())
        active->popImageClass(previewImageClass_, nullptr);
    previewImageClass_.clear();
}

void CPathedCell::onSparkleWaitStart()
{
    if (ICellPathSegment* active = getActiveSegment())
        active->pushImageClass(sparkleImageClass_, nullptr, nullptr);
}

void CPathedCell::onSparkleWaitEnd()
{
    if (!segment_)
        return;
    segment_->clearKeptLinkedSides();
    segment_->setAllSidesUnblocked(true);
    segment_->popImageClass(previewImageClass_, nullptr);
}

void CPathedCell::onRewardStart()
{
    // The rebuild happens only while the segment is still active, just before paths are switched
    // off.
    if (dataClass->indestructable && getActiveSegment())
        segment_->rebuild();
    setPathsEnabled(false);
}
