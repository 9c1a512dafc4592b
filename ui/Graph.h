// A panel that plots engine timing rings, each as a line or as bars stacked
// on the bars of the series before it, over a black rectangle with
// horizontal grid lines. Samples are ticks, plotted in milliseconds: one grid
// band stands for kMillisecondsPerBand; whatever rises above the panel is
// cut off at its edge (nothing is painted outside the rectangle).
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/TimingRing.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Graph : public engine::Component {
public:
    static constexpr int STYLE_LINE = 0;
    static constexpr int STYLE_BARS = 1;
    // The time one grid band (the vertical unit) stands for.
    static constexpr double kMillisecondsPerBand = 10.0;
    // The engine's tick rate, until setTicksPerSecond says otherwise.
    static constexpr int64_t kDefaultTicksPerSecond = 65535;

    // One plotted ring (not counted: the engine keeps its rings).
    struct Series {
        engine::Color color;
        int style = STYLE_LINE;
        const TimingRing* ring = nullptr;
    };

    explicit Graph(const engine::Rect<float>& rect);
    ~Graph() override = default;

    std::string getClassName() const override;
    // Background, then each series from its oldest sample to its newest, then
    // the grid, all clipped to the rectangle.
    void drawContent(engine::DrawContext* context) override;
    // A graph keeps an empty box: it is never hit by the mouse.
    void updateBounds() override;

    virtual void setRect(const engine::Rect<float>& rect);
    // Grid lines, which also set the vertical unit (the height over their
    // number; 50 pixels without lines). The second number is not used.
    virtual void setGridLines(int lines, int unused);
    void addSeries(const engine::Color& color, const TimingRing* ring, int style);
    // The rate of the rings' ticks (values of 0 or less are ignored).
    void setTicksPerSecond(int64_t ticksPerSecond);

    const engine::Rect<float>& getRect() const { return rect_; }
    const std::vector<Series>& getSeries() const { return series_; }
    int getGridLines() const { return gridLines_; }
    int64_t getTicksPerSecond() const { return ticksPerSecond_; }

private:
    // The height in pixels of a sample (in the ring's divisor units of ticks)
    // with unit pixels per grid band.
    double heightOf(const TimingRing& ring, std::size_t index, float unit) const;
    // A y of the plot, held within the rectangle.
    double withinRect(double y) const;
    void drawLine(engine::DrawContext* context, const Series& series, float step, float unit) const;
    void drawBars(engine::DrawContext* context, const Series& series, float step, float unit,
                  std::vector<float>& baselines) const;

    engine::Rect<float> rect_;
    std::vector<Series> series_;
    int gridLines_ = 0;
    int64_t ticksPerSecond_ = kDefaultTicksPerSecond;
};
