/*
 * Implements the shared parts of the draw context: the state stack and the clip counts it records,
 * origin moves turned by the state angle, clipping from local coordinates, and text layout that
 * places each glyph and hands it to the renderer's blit. Renderers supply blit, rectangles, lines,
 * circles and clearing. The methods here only read and write the current state.
 */
#include "engine/DrawContext.h"

#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/Surface.h"

#include <cmath>
#include <utility>

namespace engine {

// Starts with one default state, the base that popState keeps, so getState always has a back() to
// return.
DrawContext::DrawContext() : states_(1)
{
    if (const Engine* engine = getEngine())
        detailLevel = engine->getDetailLevel();
}

DrawContext::~DrawContext()
{
    while (!states_.empty())
        states_.pop_back();
}

void DrawContext::drawSurface(Surface* surface, float x, float y)
{
    if (!surface)
        return;
    const Rect<int> whole(0, 0, surface->getWidth(), surface->getHeight());
    blit(surface, &whole, x, y);
}

void DrawContext::drawSurface(Surface* surface)
{
    drawSurface(surface, 0.0f, 0.0f);
}

void DrawContext::drawText(const char* text, float x, float y)
{
    if (!text)
        return;
    // Copied out: a blit may look at the state but the layout must not change under it.
    const DrawState& state = getState();
    RefPtr<Font> font = state.font;
    if (!font)
        return;
    const Vector2<float> scale = state.scale;
    const int hAlign = state.getHAlign();
    const int vAlign = state.getVAlign();

    // Alignment becomes the fraction of the extent to pull back: start 0, centre 0.5, end 1. A
    // 100-pixel-wide text at scale 1, centred at x = 200, starts its pen at 150.
    const float fx = hAlign == DrawState::kAlignCenter ? 0.5f : hAlign == DrawState::kAlignEnd ? 1.0f : 0.0f;
    const float fy = vAlign == DrawState::kAlignCenter ? 0.5f : vAlign == DrawState::kAlignEnd ? 1.0f : 0.0f;
    const float width = static_cast<float>(font->getTextWidth(text));

    // Moves up by the same fraction of the scaled font height; top-aligned text is then raised,
    // and bottom-aligned text lowered, by the scaled top overlap.
    float top = y - fy * scale.y * static_cast<float>(font->getHeight());
    if (vAlign == DrawState::kAlignStart)
        top -= scale.y * static_cast<float>(font->getTopOverlap());
    else if (vAlign == DrawState::kAlignEnd)
        top += scale.y * static_cast<float>(font->getTopOverlap());

    float pen = x - fx * scale.x * width;
    Surface* image = font->getImage();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const char c = static_cast<char>(*p);
        if (font->hasGlyph(c)) {
            // The glyph sits after its leading space minus the left overlap. The pen then moves
            // past its body and trailing space minus the right overlap, all scaled horizontally.
            const float gx = pen + scale.x * static_cast<float>(font->getBefore(c) - font->getLeftOverlap());
            if (image)
                blit(image, &font->getGlyphRect(c), gx, top);
            pen = gx + scale.x * static_cast<float>(font->getBody(c) + font->getAfter(c) - font->getRightOverlap());
        } else {
            // A character the font lacks draws nothing and moves the pen by the font's space
            // width.
            pen += static_cast<float>(font->getSpaceWidth());
        }
    }
}

void DrawContext::drawText(const char* text)
{
    drawText(text, 0.0f, 0.0f);
}

void DrawContext::drawChar(char c)
{
    const char text[2] = {c, '\0'};
    drawText(text);
}

void DrawContext::drawRect(float width, float height)
{
    drawRect(Rect<int>(0, 0, clampToInt(width), clampToInt(height)));
}

void DrawContext::fillRect(float width, float height)
{
    fillRect(Rect<int>(0, 0, clampToInt(width), clampToInt(height)));
}

void DrawContext::pushState()
{
    // Copied before push_back because the push may reallocate and leave a reference to back()
    // dangling.
    DrawState copy = states_.back();
    states_.push_back(std::move(copy));
}

void DrawContext::popState()
{
    if (states_.size() <= 1)
        return;
    states_.pop_back();
    // Clip operations added since the matching push are dropped, restoring the region this state
    // recorded.
    clipRegion_.truncate(states_.back().clipCount);
}

Vector2<float> DrawContext::turned(float x, float y) const
{
    // Without rotation offsets pass unchanged; with it they turn by the state angle, so (1, 0) at
    // an angle of pi/2 becomes (0, 1).
    if (!rotationOn_)
        return {x, y};
    const float a = getState().angle;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
}

void DrawContext::setOrigin(float x, float y)
{
    getState().origin = turned(x, y);
}

void DrawContext::translate(float x, float y)
{
    getState().origin += turned(x, y);
}

void DrawContext::setOverlay(const Vector2<float>& offset, Surface* overlay)
{
    DrawState& state = getState();
    state.overlayOffset = offset;
    state.overlay = overlay;
}

int DrawContext::getColorMode() const
{
    const DrawState& state = getState();
    const int mode = state.getColorModeField();
    if (mode == DrawState::kColorOverlay && !state.overlay)
        return DrawState::kColorMultiply;
    return mode;
}

void DrawContext::clip(int op, const Rect<int>& rect)
{
    clipRegion_.add(rect, op);
    getState().clipCount = clipRegion_.getCount();
}

void DrawContext::clipToLocal(const Rect<float>& rect)
{
    const DrawState& state = getState();
    // Edges are computed in double. A negative scale leaves them reversed, which the swaps below
    // undo.
    double left = state.origin.x + static_cast<double>(state.scale.x) * rect.left;
    double right = state.origin.x + static_cast<double>(state.scale.x) * rect.right;
    double top = state.origin.y + static_cast<double>(state.scale.y) * rect.top;
    double bottom = state.origin.y + static_cast<double>(state.scale.y) * rect.bottom;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // floor and ceil widen to whole pixels: local 0.2..3.5 at origin 10 and scale 2 gives
    // 10.4..17, clipped as 10..17.
    clip(ClipRegion::kIntersect, Rect<int>(clampToInt(std::floor(left)), clampToInt(std::floor(top)),
                                           clampToInt(std::ceil(right)), clampToInt(std::ceil(bottom))));
}

} // namespace engine
