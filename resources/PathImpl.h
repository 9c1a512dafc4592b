// The node list of a path for one node type: counted nodes in path order.
// Every change recomputes the path (update).
#pragma once

#include "engine/FatalError.h"
#include "engine/RefPtr.h"
#include "resources/Path.h"

#include <vector>

// Node is the concrete node type stored; addNode rejects any node of another type.
template <class Node>
class PathImpl : public Path {
public:
    engine::Vector2<float> getNodePosition(int32_t index) const override
    {
        return isNodeIndex(index) ? nodes_[static_cast<std::size_t>(index)]->position : engine::Vector2<float>();
    }
    int32_t getNodeCount() const override { return static_cast<int32_t>(nodes_.size()); }

    void setNodePosition(int32_t index, float x, float y) override
    {
        if (!isNodeIndex(index))
            return;
        // Changes the shared node itself, so every holder of that node sees the new position.
        nodes_[static_cast<std::size_t>(index)]->position = engine::Vector2<float>(x, y);
        update();
    }
    void clearNodes() override
    {
        nodes_.clear();
        update();
    }
    void removeNode(int32_t index) override
    {
        if (!isNodeIndex(index))
            return;
        // The index is already known to be in range, so erase gets a valid iterator; update then
        // recomputes the length without the node.
        nodes_.erase(nodes_.begin() + index);
        update();
    }
    void addNode(PathNode* node) override
    {
        // The reference is taken before the type check, so a node given with no other owner is
        // released by this scope when it is not kept.
        RefPtr<PathNode> held(node);
        Node* typed = dynamic_cast<Node*>(node);
        if (!typed)
            engine::fatalError("PATH NODE OF THE WRONG KIND ADDED TO A PATH");
        nodes_.emplace_back(typed);
        update();
    }
    // Both accessors return null out of range; getNode gives the base type and nodeAt the concrete
    // Node.
    PathNode* getNode(int32_t index) const override { return nodeAt(index); }

    Node* nodeAt(int32_t index) const
    {
        return isNodeIndex(index) ? nodes_[static_cast<std::size_t>(index)].get() : nullptr;
    }

protected:
    // The sign is checked first, so a negative index is never converted into a huge size_t.
    bool isNodeIndex(int32_t index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < nodes_.size();
    }

    std::vector<RefPtr<Node>> nodes_;
};
