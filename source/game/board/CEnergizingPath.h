// The energiser path kind: the source that floods its network with its own
// path image class. The level drives it in four passes (undo, rewalk,
// collect, finish) so that after a recomputation a segment carries the
// energiser's class exactly when this energiser reached it; the segments it
// reached lose the class when it switches off or when they switch off.
#pragma once

#include "engine/sigslot.h"
#include "source/game/board/CBasePath.h"
#include "source/game/board/PathWalk.h"

#include <set>
#include <string>

class CEnergizingPath : public CBasePath, public sigslot::HasSlots {
public:
    explicit CEnergizingPath(PathClass* pathClass);
    ~CEnergizingPath() override;

    // --- ICellPathSegment --------------------------------------------------------------------
    // Only a preview or sparkle class is shown on the energiser itself.
    void pushImageClass(const std::string& imageClass, ICellPathSegment* from,
                        ICellPathSegment* energiser) override;
    // A hosted energiser keeps its class's rank.
    void raiseEnergizeRank(int rank) override;
    bool passesEnergy() override { return true; }
    bool marksVisited() override { return true; }

    // --- the level's energy passes -------------------------------------------------------------
    // Pops the class from every segment of the last walk.
    void undo();
    // The last walk becomes the previous one; walks the network again.
    void rewalk();
    // Adds the segments of this walk to the shared set.
    void collectInto(PathSegmentSet& shared);
    // Pops the class from every segment of the previous walk that no
    // energiser reached in this recomputation.
    void finishAgainst(const PathSegmentSet& shared);

    const std::string& getImageClassName() const { return imageClassName_; }
    const PathSegmentSet& getEnergized() const { return energized_; }

protected:
    void onActiveChanged() override;

private:
    static bool visit(ICellPathSegment* segment, const PathSegmentList& pathStack, void* self);
    // Pops the class from the segment (which may be this one).
    void popFrom(ICellPathSegment* segment);
    // Follows a reached segment, so it never outlives the sets.
    void track(ICellPathSegment* segment);
    void untrack(ICellPathSegment* segment);
    void onReachedDeactivated(ICellPathSegment* segment);

    std::string imageClassName_;
    PathSegmentSet energized_;
    PathSegmentSet previous_;
    // The segments whose deactivation is followed, by address only: the set
    // never asks a segment anything.
    std::set<ICellPathSegment*> tracked_;
};
