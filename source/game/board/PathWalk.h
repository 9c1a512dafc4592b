// The context of one walk over a network of path segments
// (ICellPathSegment::walk): how deep it may still go, the rank a segment must
// accept to be entered, the segments from the start to the current one, an
// optional stop predicate, the visitors called on every segment, and the
// segments already visited. The walk's creator fills it.
#pragma once

#include "source/game/board/IdentityTag.h"

#include <vector>

class ICellPathSegment;

// A path through the board: segments in walking order.
using PathSegmentList = std::vector<ICellPathSegment*>;
// Segments in identity order.
using PathSegmentSet = IdentitySet<ICellPathSegment>;

struct PathWalk {
    // A predicate or visitor: the segment, the path stack and the user value.
    using Function = bool (*)(ICellPathSegment* segment, const PathSegmentList& pathStack, void* user);
    struct Callback {
        Function function = nullptr;
        void* user = nullptr;
    };

    void addVisitor(Function function, void* user) { visitors.push_back({function, user}); }
    int getVisitorCount() const { return static_cast<int>(visitors.size()); }

    int depthLeft = 100;            // one less for every segment on the current path
    int rank = 0;                   // tested by ICellPathSegment::acceptsRank before entering
    PathSegmentList pathStack;      // the start to the current segment
    Callback stopPredicate;         // no function: never stops
    std::vector<Callback> visitors;
    PathSegmentSet visited;
};
