// A node of a spline path: a position, the shape of the curve at it, and what
// the path derived for the segment that starts here (its arc length and the
// fraction of the whole path's length reached at eleven evenly spaced samples).
#pragma once

#include "resources/PathNode.h"

class PathNodeSpline : public PathNode {
public:
    static constexpr int kArcSamples = 11;

    // Shape -1 passes through the node.
    PathNodeSpline() = default;
    PathNodeSpline(const engine::Vector2<float>& position_, float shape);

    // A "splineNode" element with its "pos" and "sv".
    void write(ElementWriter& writer) const override;

    // Shapes are kept within -1 .. 1 (negative: through the node, 0: a corner,
    // positive: near it); a value that is not a number gives -1.
    void setShape(float shape);
    float getShape() const { return shape_; }

    float segmentLength = 0.0f;
    float arcTable[kArcSamples] = {};

private:
    float shape_ = -1.0f;
};
