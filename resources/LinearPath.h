// A motion path that is a polyline through its nodes.
#pragma once

#include "resources/PathImpl.h"
#include "resources/PathNodeLinear.h"

class LinearPath : public PathImpl<PathNodeLinear> {
public:
    // The first node's position when the length is 0; (0, 0) without nodes.
    engine::Vector2<float> pointAt(float t) const override;
    // The index of the node that ends the segment holding t; 0 when the length
    // is 0, count - 1 when no segment holds it.
    int32_t segmentAt(float t) const override;
    // A "linearPath" element with one "linearNode" per node.
    void write(ElementWriter& writer) const override;
    // The distance from node index to the next; 0 for the last node or an
    // index that names no node.
    float getSegmentLength(int32_t index) const override;
    float computeLength() override;
};
