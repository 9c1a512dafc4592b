// The frame's draw context when only what changed is drawn: it draws nothing
// itself but writes down every drawing operation of the frame, with the
// state, clip and content version it ran under and the target pixels it can
// touch. FrameRedraw compares two frames' lists and draws the new one into
// the back surface where they differ.
#pragma once

#include "dxdriver/DrawTint.h"
#include "engine/BltFx.h"
#include "engine/ClipRegion.h"
#include "engine/Color.h"
#include "engine/DrawContext.h"
#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dxdriver {

// One drawing operation as the frame asked for it.
struct RecordedDraw {
    enum Kind : uint8_t { Blit, Outline, Fill, Line, Circle, Composite, Clear };

    Kind kind = Blit;
    bool rotationOn = false;
    bool showOverdraw = false;
    bool blitModeDebug = false;
    // Its pixels can change from frame to frame without anything here
    // changing (a wave effect, a surface that keeps no version): always
    // taken as new.
    bool alwaysNew = false;
    // Can be drawn cut to any rectangle with the same pixels inside it.
    bool cuttable = true;

    // Blits: the surface and the content it had. Held for the frame (unless
    // nobody counts it), compared by address and version afterwards.
    engine::Surface* surface = nullptr;
    RefPtr<engine::Surface> heldSurface;
    uint64_t surfaceVersion = 0;
    engine::Recti source;
    // Blit position, line start or circle centre; line end in (x2, y2),
    // circle radius in x2.
    float x = 0.0f, y = 0.0f, x2 = 0.0f, y2 = 0.0f;
    engine::Recti rect; // outline and fill

    // The draw state (the font plays no part: text arrives glyph by glyph).
    // Colour, opacity and the overlay's offset are compared through the
    // tint, at the precision the pixel routines take them in.
    engine::Vector2f origin;
    engine::Vector2f scale;
    float angle = 0.0f;
    float alpha = 1.0f;
    engine::Color color;
    uint32_t flags = 0;
    engine::BltFx* effect = nullptr;
    RefPtr<engine::BltFx> heldEffect;
    engine::Surface* overlay = nullptr;
    RefPtr<engine::Surface> heldOverlay;
    uint64_t overlayVersion = 0;
    engine::Vector2f overlayOffset;
    DrawTint tint;

    // The clip operations in force: [clipBegin, clipEnd) of the list's clips.
    std::size_t clipBegin = 0, clipEnd = 0;

    // Target pixels it can touch (never empty: what touches none is not kept),
    // and the box of its clip (the whole target for what ignores the clip).
    engine::Recti bounds;
    engine::Recti reachBox;
    uint64_t hash = 0;
};

class FrameDrawList : public engine::Object, public engine::DrawContext {
public:
    // Starts a frame's list over a target of width x height pixels: the
    // state stack and clip are new, the operations none.
    void begin(int width, int height);
    // Drops the holds on surfaces and effects; the rest stays for comparing.
    void releaseHolds();

    const std::vector<RecordedDraw>& draws() const { return draws_; }
    const std::vector<engine::ClipRegion::Operation>& clips() const { return clips_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The same operation with the same inputs: it draws the same pixels.
    bool sameDraw(const RecordedDraw& a, const FrameDrawList& otherList, const RecordedDraw& b) const;

    void blit(engine::Surface* surface, const engine::Recti* source, float x, float y) override;
    void drawSurface(engine::Surface* surface, float x, float y) override;
    void drawSurface(engine::Surface* surface) override;
    using engine::DrawContext::drawRect;
    using engine::DrawContext::fillRect;
    void drawRect(const engine::Recti& rect) override;
    void fillRect(const engine::Recti& rect) override;
    void drawLine(const engine::Vector2f& from, const engine::Vector2f& to) override;
    void drawCircle(const engine::Vector2f& centre, float radius) override;
    void compositeRegion() override;
    void clear() override;

private:
    // A new operation with the current state and clip; null when the clip
    // lets nothing through.
    RecordedDraw* start(RecordedDraw::Kind kind);
    // Brings the shared clip operations and their box up to the clip region;
    // false when it lets nothing through.
    bool refreshClip();
    // Cuts the bounds to the target and the clip; keeps the operation when
    // something is left, with its hash.
    void finish(RecordedDraw& draw, const engine::Rect<float>& reach);

    int width_ = 0;
    int height_ = 0;
    std::vector<RecordedDraw> draws_;
    std::vector<engine::ClipRegion::Operation> clips_;
    std::size_t lastClipBegin_ = 0;
    std::size_t lastClipEnd_ = 0;
    // The bounding box of what the current clip lets through.
    engine::Recti clipBox_;
    bool clipKnown_ = false;
};

} // namespace dxdriver
