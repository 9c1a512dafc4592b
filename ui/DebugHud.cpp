/*
 * Builds a HUD with a text panel and a timing graph, both hidden at first. cycleMode shows them
 * step by step and turns the update flag of the whole subtree on or off, so update runs only while
 * the HUD is shown. The graph reads the engine's timing rings directly. The texts show the means
 * of rings 6 to 8 and a rolling average of frame rates.
 */
#include "ui/DebugHud.h"

#include "engine/Color.h"
#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TimingRing.h"
#include "ui/Graph.h"
#include "ui/RectangleItem.h"
#include "ui/TextItem.h"

#include <cstdio>
#include <numeric>

namespace {

// The plotted rings with their colours and styles, drawn in this order.
struct PlottedRing {
    int ring;
    engine::Color color;
    int style;
};

// Each ring index is plotted only if the engine returns that ring; the first three are the rings
// the timing texts read.
const PlottedRing kPlottedRings[] = {
    {6, {0, 0, 1, 1}, Graph::STYLE_BARS},  // update
    {7, {0, 1, 0, 1}, Graph::STYLE_BARS},  // draw
    {8, {1, 0, 0, 1}, Graph::STYLE_BARS},  // present
    {0, {0, 1, 1, 1}, Graph::STYLE_BARS},
    {1, {1, 0, 1, 1}, Graph::STYLE_BARS},
    {3, {1, 1, 1, 1}, Graph::STYLE_BARS},
    {5, {0, 1, 1, 1}, Graph::STYLE_LINE},  // frame interval
    {4, {1, 1, 0, 1}, Graph::STYLE_LINE},
    {10, {1, 0, 1, 1}, Graph::STYLE_LINE},
    {9, {0, 1, 0, 1}, Graph::STYLE_LINE},
};

// The ring's mean in milliseconds; 0 for a ring that holds no samples.
double meanMilliseconds(engine::Engine* engine, int index)
{
    const TimingRing* ring = engine->getTimingRing(index);
    const int64_t ticksPerSecond = engine->getTicksPerSecond();
    if (!ring || ring->size() == 0 || ticksPerSecond <= 0)
        return 0.0;
    // Ticks are converted at the engine's rate: a mean of 16000 ticks at 1000000 ticks per second
    // is 16 ms.
    return static_cast<double>(ring->getAverage()) * 1000.0 / static_cast<double>(ticksPerSecond);
}

void setUpdateFlag(engine::Component* component, bool on)
{
    if (on)
        component->setFlags(engine::Component::FLAG_NEEDS_UPDATE);
    else
        component->clearFlags(engine::Component::FLAG_NEEDS_UPDATE);
    // The flag is applied recursively, so every descendant gets the same setting as the component.
    if (auto* container = dynamic_cast<engine::Container*>(component))
        for (int i = 0; i < container->getChildCount(); ++i)
            setUpdateFlag(container->getChild(i), on);
}

} // namespace

DebugHud::DebugHud(const std::string& fontFile)
    : graphGroup_(new engine::Container("GraphGroup")),
      perfGroup_(new engine::Container("PerfGroup"))
{
    engine::Engine* engine = engine::getEngine();
    if (engine)
        engine->keyDownSignal.disconnect(this);

    addChild(graphGroup_.get());
    addChild(perfGroup_.get());
    graphGroup_->setPosition(0.0f, 200.0f);

    RefPtr<RectangleItem> panel = new RectangleItem(0.0f, 0.0f, 120.0f, 80.0f);
    panel->setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.8f));
    perfGroup_->addChild(panel.get());
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        texts_[i] = new TextItem;
        texts_[i]->setFontByName(fontFile);
        // The six texts stack 10 units apart, from y 0 to 50, over the 120 by 80 panel.
        texts_[i]->setPosition(5.0f, 10.0f * static_cast<float>(i));
        perfGroup_->addChild(texts_[i].get());
    }

    if (engine::Scene* scene = engine::getScene())
        scene->clearInputStackText();

    setMaskFlags(FLAG_INTERACTIVE);
    setAlpha(1.0f);
    setVisible(false);
    perfGroup_->setVisible(false);
    graphGroup_->setVisible(false);
    // Updates start off to match the hidden state, so no per-frame work runs until the first
    // cycleMode.
    setUpdating(false);

    graph_ = new Graph(engine::Rect<float>(0.0f, 0.0f, 180.0f, 400.0f));
    graph_->setGridLines(3, 0);
    graph_->setPosition(0.0f, 0.0f);
    graphGroup_->addChild(graph_.get());
    if (engine)
        graph_->setTicksPerSecond(engine->getTicksPerSecond());
    if (engine)
        for (const PlottedRing& plotted : kPlottedRings)
            if (const TimingRing* ring = engine->getTimingRing(plotted.ring))
                graph_->addSeries(plotted.color, ring, plotted.style);
}

DebugHud::~DebugHud() = default;

void DebugHud::setUpdating(bool on)
{
    setUpdateFlag(this, on);
}

bool DebugHud::cycleMode()
{
    // MODE_GRAPH is 3, so text mode (1) steps to 2, which the default branch turns into
    // MODE_GRAPH. From 3 the next step exceeds it and wraps to MODE_OFF.
    mode_ = mode_ + 1 > MODE_GRAPH ? MODE_OFF : mode_ + 1;
    switch (mode_) {
    case MODE_OFF:
        setVisible(false);
        perfGroup_->setVisible(false);
        graphGroup_->setVisible(false);
        setUpdating(false);
        return false;
    case MODE_TEXT:
        setVisible(true);
        setUpdating(true);
        perfGroup_->setVisible(true);
        return false;
    default:
        // The text panel and updates stay on from text mode, and the graph is added to them.
        graphGroup_->setVisible(true);
        mode_ = MODE_GRAPH;
        return true;
    }
}

void DebugHud::update(engine::UpdateContext* context)
{
    if (engine::Engine* engine = engine::getEngine()) {
        char text[64];
        const float fps = engine->getFrameRate();
        std::snprintf(text, sizeof text, "FPS: %.2f", fps);
        texts_[0]->setString(text);

        samples_.push_back(fps);
        // Only the newest kAverageSamples rates are kept, and the oldest is dropped first.
        while (samples_.size() > kAverageSamples)
            samples_.pop_front();
        // The mean of the samples held: a HUD shown a moment ago has fewer
        // than the full count.
        const double sum = std::accumulate(samples_.begin(), samples_.end(), 0.0);
        const double average = samples_.empty() ? 0.0 : sum / static_cast<double>(samples_.size());
        std::snprintf(text, sizeof text, "Avg FPS: %.2f", average);
        texts_[1]->setString(text);
        // Frame time comes from the average rate: 60 fps gives 1000 / 60 = 16.67 ms. A zero
        // average prints 0 rather than dividing by zero.
        std::snprintf(text, sizeof text, "Frame Time: %.2fms", average > 0.0 ? 1000.0 / average : 0.0);
        texts_[2]->setString(text);

        static const char* const kTimeNames[] = {"Update", "Draw", "Present"};
        for (int i = 0; i < 3; ++i) {
            std::snprintf(text, sizeof text, "%s Time: %.2fms", kTimeNames[i], meanMilliseconds(engine, 6 + i));
            texts_[static_cast<std::size_t>(3 + i)]->setString(text);
        }
    }
    // The base update runs even without an engine, so the children still update.
    ScreenLayout::update(context);
}
