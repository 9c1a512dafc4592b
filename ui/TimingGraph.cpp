/*
 * Adds a black 200 x 200 panel, then a graph of the same size, as children.
 */
#include "ui/TimingGraph.h"

#include "ui/Graph.h"
#include "ui/RectangleItem.h"

TimingGraph::TimingGraph()
    : panel_(new RectangleItem(0.0f, 0.0f, 200.0f, 200.0f)),
      graph_(new Graph(engine::Rect<float>(0.0f, 0.0f, 200.0f, 200.0f)))
{
    panel_->setColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    addChild(panel_.get());
    addChild(graph_.get());
}
