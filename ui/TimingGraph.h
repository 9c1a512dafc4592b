// A black 200 x 200 panel holding an empty graph, kept by the debug manager
// for timing plots.
#pragma once

#include "engine/Container.h"
#include "engine/RefPtr.h"

class Graph;
class RectangleItem;

class TimingGraph : public engine::Container {
public:
    TimingGraph();
    ~TimingGraph() override = default;

    RectangleItem* getPanel() const { return panel_.get(); }
    Graph* getGraph() const { return graph_.get(); }

private:
    RefPtr<RectangleItem> panel_;  // a child
    RefPtr<Graph> graph_;          // a child
};
