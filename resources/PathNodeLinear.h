// A node of a linear path (a polyline corner).
#pragma once

#include "resources/PathNode.h"

class PathNodeLinear : public PathNode {
public:
    PathNodeLinear() = default;
    explicit PathNodeLinear(const engine::Vector2<float>& position_) : PathNode(position_) {}

    // A "linearNode" element with its "pos".
    void write(ElementWriter& writer) const override;
};
