/*
 * Draws a timing graph. drawContent fills the rectangle black, plots each series in insertion
 * order, then draws the grid, all inside one pushed, clipped draw state. Samples run from the
 * ring's cursor slot round to the slot before it. heightOf turns each sample into pixels and
 * withinRect holds the result inside the rectangle. Bar series share one baselines vector during a
 * draw, so each column of bars rises from the top that earlier bar series left in that column.
 */
#include "ui/Graph.h"

#include "engine/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace {

int toPixel(double value)
{
    return engine::clampToInt(value);
}

} // namespace

Graph::Graph(const engine::Rect<float>& rect) : rect_(rect)
{
    setFlags(FLAG_VISIBLE);
}

std::string Graph::getClassName() const
{
    return "GraphItem";
}

void Graph::setRect(const engine::Rect<float>& rect)
{
    rect_ = rect;
}

void Graph::setGridLines(int lines, int)
{
    gridLines_ = lines;
}

void Graph::addSeries(const engine::Color& color, const TimingRing* ring, int style)
{
    series_.push_back({color, style, ring});
}

void Graph::setTicksPerSecond(int64_t ticksPerSecond)
{
    // heightOf divides by this rate, so only positive rates are kept.
    if (ticksPerSecond > 0)
        ticksPerSecond_ = ticksPerSecond;
}

void Graph::updateBounds()
{
    // Only the flag is cleared; no box is computed.
    clearDirty(FLAG_BOUNDS_DIRTY);
}

double Graph::heightOf(const TimingRing& ring, std::size_t index, float unit) const
{
    // A divisor of 0 counts as 1, so the sample is used as it stands.
    const int64_t divisor = ring.getDivisor() != 0 ? ring.getDivisor() : 1;
    const double ticks = static_cast<double>(ring.getSample(index)) / static_cast<double>(divisor);
    const double milliseconds = ticks * 1000.0 / static_cast<double>(ticksPerSecond_);
    // With 1000 ticks per second, divisor 1 and a 30-pixel unit, a sample of 20 is 20 ticks, which
    // is 20 ms, which is 2 bands, which is 60 pixels.
    return milliseconds / kMillisecondsPerBand * unit;
}

double Graph::withinRect(double y) const
{
    // std::clamp needs top to be no greater than bottom.
    return std::clamp(y, static_cast<double>(rect_.top), static_cast<double>(rect_.bottom));
}

void Graph::drawLine(engine::DrawContext* context, const Series& series, float step, float unit) const
{
    const TimingRing& ring = *series.ring;
    const std::size_t n = ring.size();
    // The cursor's slot is taken as the oldest sample, and (oldest + i) % n walks on to the
    // newest.
    const std::size_t oldest = ring.getCursor();
    // The first point sits half a step in. Each later x adds one step and is floored, so n points
    // span n - 1 steps on whole pixels.
    double x = std::floor(rect_.left + step * 0.5);
    // Heights are measured up from the bottom edge, so a larger sample gives a smaller y.
    double y = std::ceil(withinRect(rect_.bottom - heightOf(ring, oldest % n, unit)));
    for (std::size_t i = 1; i < n; ++i) {
        const double nx = std::floor(x + step);
        const double ny = std::ceil(withinRect(rect_.bottom - heightOf(ring, (oldest + i) % n, unit)));
        context->drawLine(engine::Vector2<float>(static_cast<float>(x), static_cast<float>(y)),
                          engine::Vector2<float>(static_cast<float>(nx), static_cast<float>(ny)));
        x = nx;
        y = ny;
    }
}

void Graph::drawBars(engine::DrawContext* context, const Series& series, float step, float unit,
                     std::vector<float>& baselines) const
{
    const TimingRing& ring = *series.ring;
    const std::size_t n = ring.size();
    const std::size_t oldest = ring.getCursor();
    // Columns that no earlier bar series reached start on the bottom edge.
    if (baselines.size() < n)
        baselines.resize(n, rect_.bottom);
    double x = std::floor(rect_.left);
    for (std::size_t i = 0; i < n; ++i) {
        const double nx = std::floor(x + step);
        // A bar rises from the column's current baseline, and its top becomes the baseline for the
        // next bar series.
        const double top = std::ceil(withinRect(baselines[i] - heightOf(ring, (oldest + i) % n, unit)));
        context->fillRect(engine::Rect<int>(toPixel(x), toPixel(top), toPixel(nx), toPixel(baselines[i])));
        baselines[i] = static_cast<float>(top);
        x = nx;
    }
}

void Graph::drawContent(engine::DrawContext* context)
{
    context->pushState();
    context->clipToLocal(rect_);
    engine::DrawState& state = context->getState();
    state.color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    context->fillRect(engine::Rect<int>(toPixel(rect_.left), toPixel(rect_.top), toPixel(rect_.right),
                                        toPixel(rect_.bottom)));
    const float width = rect_.right - rect_.left;
    // A 200-pixel-high rectangle with 4 grid lines gives 50 pixels per band.
    const float unit = gridLines_ > 0 ? (rect_.bottom - rect_.top) / static_cast<float>(gridLines_) : 50.0f;
    std::vector<float> baselines;
    for (const Series& series : series_) {
        // An empty ring would make step infinite and the % n index divide by zero, so it is
        // skipped.
        if (!series.ring || series.ring->size() == 0)
            continue;
        // A 300-pixel width with 60 samples gives 5 pixels per sample.
        const float step = width / static_cast<float>(series.ring->size());
        context->getState().color = series.color;
        if (series.style == STYLE_BARS)
            drawBars(context, series, step, unit, baselines);
        else
            drawLine(context, series, step, unit);
    }
    context->getState().color = engine::Color(1.0f, 1.0f, 1.0f, 128.0f / 255.0f);
    for (int i = 0; i < gridLines_; ++i) {
        const float y = rect_.bottom - static_cast<float>(i) * unit;
        context->drawLine(engine::Vector2<float>(rect_.left, y), engine::Vector2<float>(rect_.right, y));
    }
    // Restores the colour and clip that were pushed at the start.
    context->popState();
}
