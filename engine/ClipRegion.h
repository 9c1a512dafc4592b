// The clip of a draw context: an ordered list of rectangle operations (union,
// intersect, subtract), resolved on demand into a cached list of disjoint
// rectangles. A region without operations does not clip at all.
#pragma once

#include "engine/Rect.h"

#include <vector>

namespace engine {

class ClipRegion {
public:
    static constexpr int kUnion = 0;
    static constexpr int kIntersect = 1;
    static constexpr int kSubtract = 2;

    struct Operation {
        Rect<int> rect;
        int op = kUnion;
    };

    // Records one operation; an empty rectangle is ignored whatever the op.
    // Ops other than the three above are kept but have no effect.
    void add(const Rect<int>& rect, int op);
    int getCount() const { return static_cast<int>(operations_.size()); }
    // Cuts the operations back to the first count of them (a negative count
    // counts as 0). The cached rectangles survive when nothing is cut.
    void truncate(int count);
    // Builds the rectangle list when it is empty; a built list is kept.
    void resolve();

    // True while there are no operations: draws go to the whole target.
    bool isUnclipped() const { return operations_.empty(); }
    const std::vector<Operation>& getOperations() const { return operations_; }
    // The resolved region: pairwise disjoint, none empty. Only meaningful
    // after resolve(); with operations present, an empty list means that
    // nothing may be drawn.
    const std::vector<Rect<int>>& getRectangles() const { return rectangles_; }

private:
    void applyIntersect(const Rect<int>& s);
    void applySubtract(const Rect<int>& s);
    void applyUnion(const Rect<int>& r);

    std::vector<Operation> operations_;
    std::vector<Rect<int>> rectangles_;
    std::vector<Rect<int>> pending_;
};

} // namespace engine
