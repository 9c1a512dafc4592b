// The debug HUD: its display modes, the texts it reads from the engine's
// timing rings, the running average over the frame rates it holds, and the
// rings its graph plots, inside its panel.
#include "engine/Container.h"
#include "engine/TimingRing.h"
#include "engine/UpdateContext.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "ui/DebugHud.h"
#include "ui/Graph.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::Component;

namespace {

class DebugHudTest : public testsupport::HeadlessEngineTest {
protected:
    // Fills every slot of the ring with the value.
    void seed(int ring, int64_t ticks)
    {
        TimingRing* r = engine().getTimingRing(ring);
        for (std::size_t i = 0; i < r->size(); ++i)
            r->push(ticks);
    }
    void frames(DebugHud& hud, int count)
    {
        engine::UpdateContext context;
        for (int i = 0; i < count; ++i)
            hud.update(&context);
    }
    static std::string text(const DebugHud& hud, int index) { return hud.getText(index)->getString(); }
    static bool shown(const Component* c) { return !(c->getMaskFlags() & Component::FLAG_VISIBLE); }
    static bool updating(const Component* c) { return c->getSubtreeFlags() & Component::FLAG_NEEDS_UPDATE; }
};

TEST_F(DebugHudTest, StartsHiddenIdleAndDeafToInput)
{
    RefPtr<DebugHud> hud = new DebugHud("res/fonts/debug.xml");
    EXPECT_EQ(hud->getMode(), DebugHud::MODE_OFF);
    EXPECT_FALSE(shown(hud.get()));
    EXPECT_FALSE(shown(hud->getPerfGroup()));
    EXPECT_FALSE(shown(hud->getGraphGroup()));
    EXPECT_FALSE(updating(hud.get()));
    EXPECT_TRUE(hud->getMaskFlags() & Component::FLAG_INTERACTIVE);
    EXPECT_EQ(hud->getGraphGroup()->getName(), "GraphGroup");
    EXPECT_EQ(hud->getPerfGroup()->getName(), "PerfGroup");
    EXPECT_EQ(hud->getGraphGroup()->getPosition(), engine::Vector2<float>(0.0f, 200.0f));
}

TEST_F(DebugHudTest, CyclesOffTextTextAndGraphOff)
{
    RefPtr<DebugHud> hud = new DebugHud("res/fonts/debug.xml");
    const struct {
        bool graphShownNow;
        int mode;
        bool hud, perf, graph;
    } steps[] = {
        {false, DebugHud::MODE_TEXT, true, true, false},
        {true, DebugHud::MODE_GRAPH, true, true, true},
        {false, DebugHud::MODE_OFF, false, false, false},
        {false, DebugHud::MODE_TEXT, true, true, false},
    };
    int step = 0;
    for (const auto& s : steps) {
        EXPECT_EQ(hud->cycleMode(), s.graphShownNow) << "step " << step;
        EXPECT_EQ(hud->getMode(), s.mode) << "step " << step;
        EXPECT_EQ(shown(hud.get()), s.hud) << "step " << step;
        EXPECT_EQ(shown(hud->getPerfGroup()), s.perf) << "step " << step;
        EXPECT_EQ(shown(hud->getGraphGroup()), s.graph) << "step " << step;
        EXPECT_EQ(updating(hud.get()), s.hud) << "step " << step;
        ++step;
    }
}

TEST_F(DebugHudTest, TextsComeFromTheSeededRings)
{
    seed(5, 13107);  // 65535 / 13107 = 5 frames per second
    seed(6, 1311);   // 20.0 ms
    seed(7, 3277);   // 50.0 ms
    seed(8, 0);
    RefPtr<DebugHud> hud = new DebugHud("res/fonts/debug.xml");
    frames(*hud, 1);
    EXPECT_EQ(text(*hud, 0), "FPS: 5.00");
    EXPECT_EQ(text(*hud, 1), "Avg FPS: 5.00");
    EXPECT_EQ(text(*hud, 2), "Frame Time: 200.00ms");
    EXPECT_EQ(text(*hud, 3), "Update Time: 20.00ms");
    EXPECT_EQ(text(*hud, 4), "Draw Time: 50.00ms");
    EXPECT_EQ(text(*hud, 5), "Present Time: 0.00ms");
}

// The average used to be the sum over 20 whatever the number of samples, so
// a HUD just switched on showed a quarter of the rate after five frames.
TEST_F(DebugHudTest, AverageDividesByTheSamplesHeldNotByTwenty)
{
    seed(5, 13107);
    RefPtr<DebugHud> hud = new DebugHud("res/fonts/debug.xml");
    frames(*hud, 5);
    EXPECT_EQ(hud->getSamples().size(), 5u);
    EXPECT_EQ(text(*hud, 1), "Avg FPS: 5.00");

    // Only the last 20 rates count: 10 at 5 and 10 at about 10.
    frames(*hud, 20);
    seed(5, 6553);  // 10.0008 frames per second
    frames(*hud, 10);
    EXPECT_EQ(hud->getSamples().size(), DebugHud::kAverageSamples);
    EXPECT_EQ(text(*hud, 1), "Avg FPS: 7.50");
    EXPECT_EQ(text(*hud, 2), "Frame Time: 133.33ms");
}

// An empty ring used to be divided by its count of zero samples.
TEST_F(DebugHudTest, AnEmptyRingReadsZero)
{
    for (int ring : {5, 6, 7, 8})
        engine().getTimingRing(ring)->resize(0);
    RefPtr<DebugHud> hud = new DebugHud("res/fonts/debug.xml");
    frames(*hud, 1);
    EXPECT_EQ(text(*hud, 0), "FPS: 0.00");
    EXPECT_EQ(text(*hud, 1), "Avg FPS: 0.00");
    EXPECT_EQ(text(*hud, 2), "Frame Time: 0.00ms");
    EXPECT_EQ(text(*hud, 3), "Update Time: 0.00ms");
    EXPECT_EQ(text(*hud, 4), "Draw Time: 0.00ms");
    EXPECT_EQ(text(*hud, 5), "Present Time: 0.00ms");
}

TEST_F(DebugHudTest, TheGraphPlotsTenRingsAsBarsThenLines)
{
    RefPtr<DebugHud> hud = new DebugHud("res/fonts/debug.xml");
    Graph* graph = hud->getGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->getGridLines(), 3);
    EXPECT_EQ(graph->getRect(), engine::Rect<float>(0.0f, 0.0f, 180.0f, 400.0f));
    const int rings[] = {6, 7, 8, 0, 1, 3, 5, 4, 10, 9};
    ASSERT_EQ(graph->getSeries().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(graph->getSeries()[i].ring, engine().getTimingRing(rings[i])) << i;
        EXPECT_EQ(graph->getSeries()[i].style, i < 6 ? Graph::STYLE_BARS : Graph::STYLE_LINE) << i;
    }
    EXPECT_EQ(graph->getSeries()[0].color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(graph->getSeries()[6].color, engine::Color(0, 1, 1, 1));
}

// Control+F1's graph on the engine's rings of 16 ms frames (every ring
// seeded so): drawn, it stays inside its 180 x 400 panel; the frame interval
// line runs at 16 ms, 1.6 bands of 10 ms above the bottom.
TEST_F(DebugHudTest, RegressionTheGraphPlotsTheEnginesFramesInsideItsPanel)
{
    const int64_t frameTicks = engine().getTicksPerSecond() * 16 / 1000;
    for (int ring = 0; ring < engine::Engine::kTimingRingCount; ++ring)
        seed(ring, frameTicks);
    RefPtr<DebugHud> hud = new DebugHud("res/fonts/debug.xml");
    Graph* graph = hud->getGraph();
    EXPECT_EQ(graph->getTicksPerSecond(), engine().getTicksPerSecond());
    testsupport::RecordingDrawContext context;
    graph->drawContent(&context);
    ASSERT_GT(context.ops().size(), 1u);
    for (const testsupport::RecordingDrawContext::Op& op : context.ops()) {
        ASSERT_EQ(op.clip, std::vector<engine::Rect<int>>{engine::Rect<int>(0, 0, 180, 400)});
        if (op.kind == testsupport::RecordingDrawContext::Kind::FillRect)
            EXPECT_GE(op.rect.top, 0) << context.describe();
        else
            EXPECT_GE(std::min(op.from.y, op.to.y), 0.0f) << context.describe();
    }
    const auto lines = context.ops(testsupport::RecordingDrawContext::Kind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines[0].from.y, 400.0f - 1.6f * 400.0f / 3.0f, 1.0f);
}

} // namespace
