/*
 * Reads its unlock colour from the class attributes, using "red" when none is given, and creates
 * its default path. The four energy passes go to the hosted segment only when that segment is an
 * energizing path, and otherwise do nothing. A network change sets a search request. The search
 * walks simple paths depth-first from the cell's own segment and emits each path that reaches a
 * segment hosted by another energy cell that is a source of the same colour.
 */
#include "source/game/cells/kinds/CEnergyCell.h"

#include "source/data/CellClass.h"
#include "source/game/board/CBasePath.h"
#include "source/game/board/CEnergizingPath.h"
#include "source/game/board/ICellPathSegment.h"

#include <algorithm>

CEnergyCell::CEnergyCell(CellClass* cellClass)
    : CPathedCell(cellClass), unlockColour_(cellClass->attributes.getString("unlockcolour", "red"))
{
    createDefaultPath(PathID());
}

CEnergyCell::~CEnergyCell() = default;

const std::string& CEnergyCell::getPreviewPathImageClass()
{
    return dataClass->previewPathImageClass;
}

std::string CEnergyCell::getSparklePathImageClass()
{
    return dataClass->sparklePathImageClass;
}

std::string CEnergyCell::getUnlockProcessorName()
{
    return dataClass->unlockProcessor;
}

CEnergizingPath* CEnergyCell::energiser()
{
    return dynamic_cast<CEnergizingPath*>(segment_.get());
}

void CEnergyCell::collectEnergized(PathSegmentSet& segments)
{
    if (CEnergizingPath* path = energiser())
        path->collectInto(segments);
}

void CEnergyCell::rewalkEnergy()
{
    if (CEnergizingPath* path = energiser())
        path->rewalk();
}

void CEnergyCell::finishEnergy(PathSegmentSet& segments)
{
    if (CEnergizingPath* path = energiser())
        path->finishAgainst(segments);
}

void CEnergyCell::undoEnergy()
{
    if (CEnergizingPath* path = energiser())
        path->undo();
}

void CEnergyCell::update(float seconds)
{
    // While a search is requested, the segment's host is set again to the host it already has,
    // before the base update.
    if (searchRequested_ && segment_)
        segment_->setHost(segment_->getHost());
    CPathedCell::update(seconds);
}

// --- the network search ------------------------------------------------------------------------

void CEnergyCell::searchNetworks()
{
    if (!segment_)
        return;
    // The cell stays alive while a receiver of the signal reacts.
    const RefPtr<CBaseCell> keep = selfReference();
    PathSegmentList path;
    visit(segment_.get(), path);
}

bool CEnergyCell::completesNetwork(ICellPathSegment* segment, ICellPathSegment* start)
{
    IGameCell* cell = CBasePath::hostCellOf(segment);
    IGameCell* own = CBasePath::hostCellOf(start);
    // The segment must have a host cell, that cell must not host the start, and it must be an
    // energy cell that is a source of this cell's colour.
    return cell && cell != own && cell->asEnergyCell() && cell->isEnergySourceOf(unlockColour_);
}

void CEnergyCell::visit(ICellPathSegment* segment, PathSegmentList& path)
{
    path.push_back(segment);
    // The start is always the front of the path, which is the cell's own segment.
    ICellPathSegment* start = path.front();
    // The walk stops at a completing segment, so an emitted path never passes through another
    // matching energy cell.
    if (segment != start && completesNetwork(segment, start)) {
        PathSegmentList found = path;
        // A copy is emitted, so receivers keep a stable list while the walk goes on changing the
        // path.
        networkCompleted.emit(found);
    } else if (segment->passesEnergy()) {
        // Every step is tested against the start segment's rank, not the current segment's rank.
        const int rank = start->getEnergizeRank();
        for (ConnectedSideIterator it = segment->sidesBegin(); !(it == segment->sidesEnd()); ++it) {
            ICellPathSegment* next = it.getNeighbour();
            // Null neighbours and segments already on the path are skipped, which keeps each path
            // simple and stops loops.
            if (!next || std::find(path.begin(), path.end(), next) != path.end())
                continue;
            if (next->acceptsRank(rank))
                visit(next, path);
        }
    }
    // Popping returns the path to the caller's state, so sibling branches start from the same
    // prefix.
    path.pop_back();
}
