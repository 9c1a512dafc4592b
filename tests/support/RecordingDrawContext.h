// A draw context that draws nothing and records what it is asked to draw:
// every text, blit, outline, fill, line, circle, composite and clear (a text
// is recorded once as a whole, then its glyphs as blits), each with a
// copy of the draw state in force and the clip region at that moment
// (operation count and resolved rectangles). Counted like any object; it may
// also live on the stack of a test.
#pragma once

#include "engine/DrawContext.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingDrawContext : public engine::Object, public engine::DrawContext {
public:
    enum class Kind { Blit, DrawRect, FillRect, Line, Circle, Composite, Clear, Text };

    struct Op {
        Kind kind = Kind::Blit;
        engine::Surface* surface = nullptr;  // identity only, not held
        bool hasSource = false;
        engine::Rect<int> source;            // blits with a source rectangle
        float x = 0.0f;                      // blit anchor, from the origin
        float y = 0.0f;
        engine::Rect<int> rect;              // outlines and fills
        engine::Vector2<float> from, to;     // lines; circles use from as centre
        float radius = 0.0f;
        std::string text;                    // texts; x and y hold their position

        // The state in force.
        engine::Vector2<float> origin;
        engine::Vector2<float> scale;
        float angle = 0.0f;
        float alpha = 0.0f;
        engine::Color color;
        int colorMode = 0;                   // as getColorMode() reads it
        uint32_t flags = 0;
        engine::Font* font = nullptr;
        engine::BltFx* effect = nullptr;
        engine::Surface* overlay = nullptr;
        bool rotationOn = false;

        // The clip region.
        int clipCount = 0;
        bool unclipped = true;
        std::vector<engine::Rect<int>> clip;

        // Where the anchor lands in target pixels (origin + offset).
        engine::Vector2<float> at() const { return {origin.x + x, origin.y + y}; }
    };

    RecordingDrawContext() = default;

    void blit(engine::Surface* surface, const engine::Rect<int>* source, float x, float y) override;
    void drawRect(const engine::Rect<int>& rect) override;
    void fillRect(const engine::Rect<int>& rect) override;
    void drawLine(const engine::Vector2<float>& from, const engine::Vector2<float>& to) override;
    void drawCircle(const engine::Vector2<float>& centre, float radius) override;
    void compositeRegion() override;
    void clear() override;
    void drawText(const char* text, float x, float y) override;
    using engine::DrawContext::drawText;
    using engine::DrawContext::drawRect;
    using engine::DrawContext::fillRect;

    const std::vector<Op>& ops() const { return ops_; }
    std::vector<Op> ops(Kind kind) const;
    std::vector<Op> blits() const { return ops(Kind::Blit); }
    std::vector<Op> fills() const { return ops(Kind::FillRect); }
    std::vector<Op> texts() const { return ops(Kind::Text); }
    void clearOps() { ops_.clear(); }

    // The clip region now: its resolved rectangles (empty when unclipped).
    std::vector<engine::Rect<int>> currentClip();

    // One line per recorded operation, for failure messages.
    std::string describe() const;

private:
    Op record(Kind kind);

    std::vector<Op> ops_;
};

} // namespace testsupport
