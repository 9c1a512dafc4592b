// The census a debug display takes of a component tree (collectStats).
#pragma once

#include <map>
#include <set>

namespace engine {

class Component;

struct ComponentStats {
    struct Entry {
        int childCount = 0;
        int depth = 0;
        bool isContainer = false;
    };

    long depthTotal = 0;       // sum of the depths of every component visited
    int deepest = 0;           // the deepest depth seen
    int containerCount = 0;    // containers visited
    long visitedChildren = 0;  // visible children visited by containers
    std::map<const Component*, Entry> components;
    std::map<int, std::set<const Component*>> byDepth;
};

} // namespace engine
