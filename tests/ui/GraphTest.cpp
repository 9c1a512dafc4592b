// The graph: the background, lines and stacked bars from a ring's oldest
// sample to its newest in milliseconds, the grid, all within the panel, and
// the timing panel.
#include "engine/TimingRing.h"
#include "tests/support/RecordingDrawContext.h"
#include "ui/Graph.h"
#include "ui/RectangleItem.h"
#include "ui/TimingGraph.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Color;
using engine::Rect;
using engine::Vector2;
using testsupport::RecordingDrawContext;

namespace {

// A ring of four samples pushed in order, so the oldest is the first pushed.
TimingRing ring(std::initializer_list<int64_t> samples)
{
    TimingRing r;
    r.resize(samples.size());
    for (int64_t s : samples)
        r.push(s);
    return r;
}

} // namespace

TEST(Graphs, WithoutGridLinesTheUnitIs50AndNoGridIsDrawn)
{
    Graph graph(Rect<float>(0.0f, 0.0f, 100.0f, 200.0f));
    RecordingDrawContext context;
    graph.drawContent(&context);
    ASSERT_EQ(context.fills().size(), 1u);
    EXPECT_EQ(context.fills()[0].rect, Rect<int>(0, 0, 100, 200));
    EXPECT_EQ(context.fills()[0].color, Color(0, 0, 0, 1));
    EXPECT_TRUE(context.ops(RecordingDrawContext::Kind::Line).empty());
    EXPECT_EQ(graph.getClassName(), "GraphItem");
}

TEST(Graphs, ALineRunsFromTheOldestSampleToTheNewest)
{
    // Pushed 90, 10, 20, 30 ticks of a millisecond into three slots: the ring
    // holds 10, 20, 30 ms oldest first.
    TimingRing r;
    r.resize(3);
    for (int64_t s : {90, 10, 20, 30})
        r.push(s);
    Graph graph(Rect<float>(10.0f, 0.0f, 70.0f, 200.0f));
    graph.setTicksPerSecond(1000);
    graph.addSeries(Color(0, 1, 0, 1), &r, Graph::STYLE_LINE);
    RecordingDrawContext context;
    graph.drawContent(&context);
    const auto lines = context.ops(RecordingDrawContext::Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    // Step 20, unit 50 pixels a band of 10 ms: x from floor(10 + 10) = 20,
    // y = 200 - ms / 10 * 50.
    EXPECT_EQ(lines[0].from, Vector2<float>(20.0f, 150.0f));
    EXPECT_EQ(lines[0].to, Vector2<float>(40.0f, 100.0f));
    EXPECT_EQ(lines[1].to, Vector2<float>(60.0f, 50.0f));
    EXPECT_EQ(lines[0].color, Color(0, 1, 0, 1));
}

TEST(Graphs, BarSeriesStackOnTheBarsBeforeThem)
{
    TimingRing first = ring({10, 20});
    TimingRing second = ring({10, 10});
    Graph graph(Rect<float>(0.0f, 0.0f, 40.0f, 100.0f));
    graph.setTicksPerSecond(1000);  // ticks of a millisecond
    graph.setGridLines(4, 0);       // unit 25 pixels a band of 10 ms
    graph.addSeries(Color(1, 0, 0, 1), &first, Graph::STYLE_BARS);
    graph.addSeries(Color(0, 0, 1, 1), &second, Graph::STYLE_BARS);
    RecordingDrawContext context;
    graph.drawContent(&context);
    const auto fills = context.fills();
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(fills[1].rect, Rect<int>(0, 75, 20, 100));
    EXPECT_EQ(fills[2].rect, Rect<int>(20, 50, 40, 100));
    EXPECT_EQ(fills[3].rect, Rect<int>(0, 50, 20, 75)) << "on top of the first series";
    EXPECT_EQ(fills[4].rect, Rect<int>(20, 25, 40, 50));
    EXPECT_EQ(fills[3].color, Color(0, 0, 1, 1));
    // Four grid lines, white at half opacity, from the bottom up.
    const auto lines = context.ops(RecordingDrawContext::Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].from, Vector2<float>(0.0f, 100.0f));
    EXPECT_EQ(lines[3].to, Vector2<float>(40.0f, 25.0f));
    EXPECT_EQ(lines[0].color, Color(1, 1, 1, 128.0f / 255.0f));
}

// Frames of the game's tick rate (65535 a second) are plotted in
// milliseconds, a grid band of 10 ms, and whatever rises above the panel
// is cut at its top: a 16 ms frame and a 3-second stall, as lines and as
// bars, every operation inside the panel and clipped to it.
TEST(Graphs, RegressionSamplesArePlottedInMillisecondsWithinThePanel)
{
    const int64_t frame = 1049;     // 16 ms
    const int64_t stall = 196605;  // 3 s
    TimingRing r = ring({frame, stall});
    const Rect<float> panel(0.0f, 0.0f, 180.0f, 400.0f);
    for (const int style : {Graph::STYLE_LINE, Graph::STYLE_BARS}) {
        SCOPED_TRACE(style == Graph::STYLE_LINE ? "line" : "bars");
        Graph graph(panel);
        graph.setGridLines(3, 0);  // 133.3 pixels a band of 10 ms
        graph.addSeries(Color(0, 1, 1, 1), &r, style);
        RecordingDrawContext context;
        graph.drawContent(&context);
        const Rect<int> inside(0, 0, 180, 400);
        for (const RecordingDrawContext::Op& op : context.ops()) {
            ASSERT_FALSE(op.unclipped) << context.describe();
            ASSERT_EQ(op.clip.size(), 1u);
            EXPECT_EQ(op.clip[0], inside);
            if (op.kind == RecordingDrawContext::Kind::FillRect) {
                EXPECT_GE(op.rect.top, 0);
                EXPECT_LE(op.rect.bottom, 400);
            } else {
                EXPECT_GE(std::min(op.from.y, op.to.y), 0.0f);
                EXPECT_LE(std::max(op.from.y, op.to.y), 400.0f);
            }
        }
        // 16 ms is 1.6 bands: 213 pixels up from the bottom.
        if (style == Graph::STYLE_LINE) {
            const auto lines = context.ops(RecordingDrawContext::Kind::Line);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].from.y, 187.0f);
            EXPECT_EQ(lines[0].to.y, 0.0f) << "the stall is cut at the top";
        } else {
            const auto fills = context.fills();
            ASSERT_GE(fills.size(), 3u);
            EXPECT_EQ(fills[1].rect, Rect<int>(0, 187, 90, 400));
            EXPECT_EQ(fills[2].rect, Rect<int>(90, 0, 180, 400));
        }
    }
}

TEST(Graphs, AnEmptyRingDrawsNothing)
{
    TimingRing empty;
    Graph graph(Rect<float>(0.0f, 0.0f, 40.0f, 100.0f));
    graph.addSeries(Color(1, 0, 0, 1), &empty, Graph::STYLE_BARS);
    graph.addSeries(Color(1, 0, 0, 1), &empty, Graph::STYLE_LINE);
    RecordingDrawContext context;
    graph.drawContent(&context);
    EXPECT_EQ(context.ops().size(), 1u) << "only the background";
}

TEST(TimingGraphs, AreABlackPanelWithAnEmptyGraph)
{
    RefPtr<TimingGraph> panel = new TimingGraph;
    ASSERT_EQ(panel->getChildCount(), 2);
    EXPECT_EQ(panel->getChild(0), panel->getPanel());
    EXPECT_EQ(panel->getPanel()->getRect(), Rect<float>(0.0f, 0.0f, 200.0f, 200.0f));
    EXPECT_EQ(panel->getPanel()->getColor(), Color(0, 0, 0, 1));
    EXPECT_EQ(panel->getGraph()->getRect(), Rect<float>(0.0f, 0.0f, 200.0f, 200.0f));
    EXPECT_TRUE(panel->getGraph()->getSeries().empty());
    EXPECT_EQ(panel->getGraph()->getGridLines(), 0);
    EXPECT_EQ(panel->getClassName(), "Container");
}
