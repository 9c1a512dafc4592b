// What every draw operation of the scene graph receives: a stack of draw
// states, a clip region, and the drawing operations that a renderer
// implements over one target surface. Text is laid out here, glyph by glyph
// through blit. Implementations supply the reference counting.
#pragma once

#include "engine/ClipRegion.h"
#include "engine/DrawState.h"
#include "engine/Interface.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {

class Surface;

class DrawContext : public virtual Interface {
public:
    DrawContext();
    virtual ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // --- drawing (positions are offsets in target pixels from the origin) --
    // Draws the source rectangle of the surface (all of it for null) with its
    // anchor at (x, y).
    virtual void blit(Surface* surface, const Rect<int>* source, float x, float y) = 0;
    // The whole surface, through blit.
    virtual void drawSurface(Surface* surface, float x, float y);
    virtual void drawSurface(Surface* surface);
    // One line of text in the state's font, aligned by the state's flags.
    virtual void drawText(const char* text, float x, float y);
    virtual void drawText(const char* text);
    virtual void drawChar(char c);
    // One-pixel outline in the state colour.
    virtual void drawRect(const Rect<int>& rect) = 0;
    // (0, 0, width, height), truncated to integers.
    virtual void drawRect(float width, float height);
    virtual void fillRect(const Rect<int>& rect) = 0;
    virtual void fillRect(float width, float height);
    virtual void drawLine(const Vector2<float>& from, const Vector2<float>& to) = 0;
    virtual void drawCircle(const Vector2<float>& centre, float radius) = 0;
    virtual void compositeRegion() = 0;
    // Fills the whole target with the state colour.
    virtual void clear() = 0;

    // --- state stack ---------------------------------------------------------
    // The current (top) state; valid until the next push or pop.
    DrawState& getState() { return states_.back(); }
    const DrawState& getState() const { return states_.back(); }
    int getStateCount() const { return static_cast<int>(states_.size()); }
    // Pushes a copy of the current state.
    void pushState();
    // Removes the current state and cuts the clip region back to the count of
    // the state that becomes current. The initial state is never removed.
    void popState();
    // Origin moves are turned by the state angle while rotation is on.
    void setOrigin(float x, float y);
    void translate(float x, float y);
    void setOverlay(const Vector2<float>& offset, Surface* overlay);
    // The state's colour mode; 5 without an overlay surface reads as 3.
    int getColorMode() const;
    // Adds an operation to the clip region (ClipRegion::kUnion, kIntersect,
    // kSubtract) and records the region's count in the current state.
    void clip(int op, const Rect<int>& rect);
    // Intersects the clip region with a rectangle given in the current
    // state's local coordinates (its origin and scale applied, rotation not),
    // widened to whole target pixels.
    void clipToLocal(const Rect<float>& rect);

    ClipRegion& getClipRegion() { return clipRegion_; }
    const ClipRegion& getClipRegion() const { return clipRegion_; }
    bool isRotationOn() const { return rotationOn_; }
    void setRotationOn(bool on) { rotationOn_ = on; }
    bool isMarkedOnly() const { return markedOnly_; }
    void setMarkedOnly(bool on) { markedOnly_ = on; }
    bool isShowOverdraw() const { return showOverdraw_; }
    void setShowOverdraw(bool on) { showOverdraw_ = on; }
    bool isShowBlitModes() const { return showBlitModes_; }
    void setShowBlitModes(bool on) { showBlitModes_ = on; }

    // The engine's detail level when the context was made (0 without an
    // engine); detail-dependent drawing reads it.
    int detailLevel = 0;

private:
    Vector2<float> turned(float x, float y) const;

    bool rotationOn_ = false;
    ClipRegion clipRegion_;
    bool markedOnly_ = false;
    bool showOverdraw_ = false;
    bool showBlitModes_ = false;
    std::vector<DrawState> states_;
};

} // namespace engine
