// A panel that plots engine timing rings, each as a line or as bars stacked
// on the bars of the series before it, over a black rectangle with
// horizontal grid lines.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/TimingRing.h"

#include <vector>

class Graph : public engine::Component {
public:
    static constexpr int STYLE_LINE = 0;
    static constexpr int STYLE_BARS = 1;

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
    // the grid.
    void drawContent(engine::DrawContext* context) override;
    // A graph keeps an empty box: it is never hit by the mouse.
    void updateBounds() override;

    virtual void setRect(const engine::Rect<float>& rect);
    // Grid lines, which also set the vertical unit (the height over their
    // number; 50 pixels without lines). The second number is not used.
    virtual void setGridLines(int lines, int unused);
    void addSeries(const engine::Color& color, const TimingRing* ring, int style);

    const engine::Rect<float>& getRect() const { return rect_; }
    const std::vector<Series>& getSeries() const { return series_; }
    int getGridLines() const { return gridLines_; }

private:
    void drawLine(engine::DrawContext* context, const Series& series, float step, float unit) const;
    void drawBars(engine::DrawContext* context, const Series& series, float step, float unit,
                  std::vector<float>& baselines) const;

    engine::Rect<float> rect_;
    std::vector<Series> series_;
    int gridLines_ = 0;
};
