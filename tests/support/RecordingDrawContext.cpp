/*
 * Records draw calls instead of drawing them. Each override calls record to copy the current state
 * and clip region, fills the fields its kind uses and appends the result to ops_. Only drawText
 * also draws: it then calls the base implementation, whose glyphs come back through blit and are
 * recorded as well. ops(kind) filters the record, and describe prints it for failure messages.
 */
#include "tests/support/RecordingDrawContext.h"

#include "engine/StringUtil.h"
#include "engine/Surface.h"

namespace testsupport {

RecordingDrawContext::Op RecordingDrawContext::record(Kind kind)
{
    // Values are copied, while font, effect and overlay are kept as raw pointers that only
    // identify the objects.
    Op op;
    op.kind = kind;
    const engine::DrawState& s = getState();
    op.origin = s.origin;
    op.scale = s.scale;
    op.angle = s.angle;
    op.alpha = s.alpha;
    op.color = s.color;
    op.colorMode = getColorMode();
    op.flags = s.flags;
    op.font = s.font.get();
    op.effect = s.effect.get();
    op.overlay = s.overlay.get();
    op.rotationOn = isRotationOn();
    op.clipCount = getClipRegion().getCount();
    // currentClip resolves the region, which is why record cannot be const.
    op.clip = currentClip();
    op.unclipped = getClipRegion().isUnclipped();
    return op;
}

std::vector<engine::Rect<int>> RecordingDrawContext::currentClip()
{
    engine::ClipRegion& region = getClipRegion();
    // An unclipped region gives an empty list, although clipCount is still recorded from the
    // region.
    if (region.isUnclipped())
        return {};
    region.resolve();
    return region.getRectangles();
}

void RecordingDrawContext::blit(engine::Surface* surface, const engine::Rect<int>* source, float x, float y)
{
    Op op = record(Kind::Blit);
    op.surface = surface;
    // A null source leaves hasSource false and source at its default.
    if (source) {
        op.hasSource = true;
        op.source = *source;
    }
    op.x = x;
    op.y = y;
    ops_.push_back(op);
}

void RecordingDrawContext::drawRect(const engine::Rect<int>& rect)
{
    Op op = record(Kind::DrawRect);
    op.rect = rect;
    ops_.push_back(op);
}

void RecordingDrawContext::fillRect(const engine::Rect<int>& rect)
{
    Op op = record(Kind::FillRect);
    op.rect = rect;
    ops_.push_back(op);
}

void RecordingDrawContext::drawLine(const engine::Vector2<float>& from, const engine::Vector2<float>& to)
{
    Op op = record(Kind::Line);
    op.from = from;
    op.to = to;
    ops_.push_back(op);
}

void RecordingDrawContext::drawCircle(const engine::Vector2<float>& centre, float radius)
{
    Op op = record(Kind::Circle);
    // A circle keeps its centre in from.
    op.from = centre;
    op.radius = radius;
    ops_.push_back(op);
}

void RecordingDrawContext::compositeRegion()
{
    ops_.push_back(record(Kind::Composite));
}

void RecordingDrawContext::clear()
{
    ops_.push_back(record(Kind::Clear));
}

void RecordingDrawContext::drawText(const char* text, float x, float y)
{
    Op op = record(Kind::Text);
    // A null text is recorded as "", but the base drawText still receives the original pointer.
    op.text = text ? text : "";
    op.x = x;
    op.y = y;
    ops_.push_back(op);
    // The text op is pushed first, so it comes before its own glyph blits in ops_.
    engine::DrawContext::drawText(text, x, y);
}

std::vector<RecordingDrawContext::Op> RecordingDrawContext::ops(Kind kind) const
{
    std::vector<Op> out;
    // Filtered copies keep the recording order.
    for (const Op& op : ops_)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

std::string RecordingDrawContext::describe() const
{
    // Indexed by Kind's value, so this order must match the enum declaration.
    static const char* const names[] = {"blit", "drawRect", "fillRect", "line", "circle", "composite", "clear", "text"};
    std::string out;
    for (const Op& op : ops_) {
        out += formatString("%s origin=(%g,%g) scale=(%g,%g) angle=%g alpha=%g colour=(%g,%g,%g,%g) mode=%d",
                            names[static_cast<int>(op.kind)], op.origin.x, op.origin.y, op.scale.x, op.scale.y,
                            static_cast<double>(op.angle), static_cast<double>(op.alpha),
                            static_cast<double>(op.color.r), static_cast<double>(op.color.g),
                            static_cast<double>(op.color.b), static_cast<double>(op.color.a), op.colorMode);
        if (op.kind == Kind::Blit) {
            out += formatString(" surface=%s at=(%g,%g)", op.surface ? op.surface->getName().c_str() : "<null>",
                                static_cast<double>(op.x), static_cast<double>(op.y));
            if (op.hasSource)
                out += formatString(" source=(%d,%d,%d,%d)", op.source.left, op.source.top, op.source.right,
                                    op.source.bottom);
        } else if (op.kind == Kind::Text) {
            out += formatString(" \"%s\" at=(%g,%g)", op.text.c_str(), static_cast<double>(op.x),
                                static_cast<double>(op.y));
        } else {
            // Every other kind prints rect, which only outlines and fills set.
            out += formatString(" rect=(%d,%d,%d,%d)", op.rect.left, op.rect.top, op.rect.right, op.rect.bottom);
        }
        // Counts the resolved rectangles, not clipCount.
        out += formatString(" clips=%d", static_cast<int>(op.clip.size()));
        out += "\n";
    }
    return out;
}

} // namespace testsupport
