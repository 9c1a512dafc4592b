// One node of a motion path: a position the path runs through or near.
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"

class ElementWriter;

class PathNode : public engine::Object {
public:
    PathNode() = default;
    explicit PathNode(const engine::Vector2<float>& position_) : position(position_) {}
    ~PathNode() override = default;

    virtual void write(ElementWriter& writer) const = 0;

    engine::Vector2<float> position;
};
