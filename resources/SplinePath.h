// A motion path that is an X-spline through (or near) its nodes, each node's
// shape saying how: -1 passes through it smoothly, 0 makes a corner, 1 passes
// near it. Control points before the first and after the last node count as
// (0, 0) with their weights kept, which pulls the end segments a little; path
// data is made with that curve. Points are spaced by arc length through a
// table of eleven samples per segment.
#pragma once

#include "resources/PathImpl.h"
#include "resources/PathNodeSpline.h"

class SplinePath : public PathImpl<PathNodeSpline> {
public:
    engine::Vector2<float> pointAt(float t) const override;
    // The index of the node that starts the segment holding t.
    int32_t segmentAt(float t) const override;
    // A "splinePath" element with one "splineNode" per node.
    void write(ElementWriter& writer) const override;
    // The arc length of the segment that starts at the node (0 on the last).
    float getSegmentLength(int32_t index) const override;
    float computeLength() override;

    // The point at fraction t of the length of segment s.
    virtual engine::Vector2<float> pointInSegment(float t, int32_t segment) const;
    // The curve at u in node units: node i lies at u = i.
    virtual engine::Vector2<float> evaluate(float u) const;
    // The sum of the ten chords of segment i between u = i and i + 1.
    virtual float segmentArcLength(int32_t index) const;

private:
    engine::Vector2<float> controlPoint(int32_t index) const;
};
