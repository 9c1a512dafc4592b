// A motion path: a curve through a list of nodes that objects travel along by
// a parameter t from 0 (first node) to 1 (last node), t being the fraction of
// the curve's length. Every change of the nodes recomputes the length and
// emits changed, so that users can refresh what they derived from the path.
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"

#include <cstdint>

class ElementWriter;
class PathNode;

class Path : public engine::Object {
public:
    Path() = default;
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
    ~Path() override = default;

    virtual engine::Vector2<float> pointAt(float t) const = 0;
    // (0, 0) for an index that names no node.
    virtual engine::Vector2<float> getNodePosition(int32_t index) const = 0;
    virtual int32_t segmentAt(float t) const = 0;
    // The t among 0, 0.01, 0.02, ... (below 1) whose point is nearest; 1 when
    // every sample is 100000 or more away.
    virtual float closestParameter(const engine::Vector2<float>& point) const;
    virtual int32_t getNodeCount() const = 0;
    // Recomputes the length and emits changed.
    virtual void update();
    virtual void write(ElementWriter& writer) const = 0;
    virtual float getLength() const { return length_; }
    virtual float getSegmentLength(int32_t index) const = 0;
    // Changes nothing (and emits nothing) for an index that names no node.
    virtual void setNodePosition(int32_t index, float x, float y) = 0;
    virtual void clearNodes() = 0;
    virtual void removeNode(int32_t index) = 0;
    // Appends the node with a reference. The node must be of the path's kind.
    virtual void addNode(PathNode* node) = 0;
    virtual PathNode* getNode(int32_t index) const = 0;
    virtual float computeLength() = 0;

    sigslot::signal0 changed;

protected:
    float length_ = 0.0f;
};
