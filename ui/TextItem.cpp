/*
 * Keeps the raw text and the lines it was split into. setString splits it, either plainly at each
 * backslash-n pair or wrapped at a pixel width, then recomputes the bounds. setNumber and setTime
 * store a single line directly without splitting. Bounds use the item's own font, while drawing
 * uses the font of the draw state and draws a shadow pass before the main one.
 */
#include "ui/TextItem.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/StringUtil.h"

#include <algorithm>
#include <utility>

TextItem::TextItem()
{
    setFlags(FLAG_VISIBLE);
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

std::string TextItem::getClassName() const
{
    return "TextItem";
}

void TextItem::setFont(engine::Font* font)
{
    // A null font leaves the current lines as they were; only a real font triggers a re-split.
    engine::Component::setFont(font);
    if (font)
        setString(text_);
}

void TextItem::setFontByName(const std::string& name)
{
    engine::Engine* engine = engine::getEngine();
    if (engine)
        setFont(engine->getFont(name));
}

int TextItem::getLineHeight() const
{
    if (!font_)
        return 0;
    // Example: height 20 with overlaps 2 and 3 gives a line height of 15.
    return font_->getHeight() - font_->getTopOverlap() - font_->getBottomOverlap();
}

void TextItem::setString(const std::string& text)
{
    text_ = text;
    if (!font_) {
        // An unnamed item with empty text is silent. In either case the old lines stay until a
        // font arrives.
        if (!name_.empty() || !text.empty()) {
            if (engine::Engine* engine = engine::getEngine())
                engine->debugPrint("setting Item String on a Text Item with no font! (name:\"%s\" string:\"%s\")\n",
                                   name_.c_str(), text.c_str());
        }
        return;
    }
    lines_.clear();
    if (wrapWidth_ < 1)
        splitLines();
    else
        splitWrapped();
    updateBounds();
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

// Splits at the two-character sequence. "a\\nb" gives "a" and "b", a trailing pair gives an empty
// last line, and empty text gives one empty line.
void TextItem::splitLines()
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text_.find("\\n", start);
        if (at == std::string::npos)
            break;
        lines_.push_back(text_.substr(start, at - start));
        start = at + 2;
    }
    lines_.push_back(text_.substr(start));
}

// Accumulates pixel width from the start of the current line, remembering the last space, and
// breaks once the width reaches wrapWidth_ (equal counts as reaching).
void TextItem::splitWrapped()
{
    const engine::Font* font = font_;
    const std::size_t length = text_.size();
    int x = 0;
    std::size_t lineStart = 0;
    std::size_t lastSpace = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text_[i];
        int width = 0;
        if (c == ' ') {
            width = font->getSpaceWidth();
            lastSpace = i;
        } else if (c == '\\') {
            // A backslash contributes no width itself; only the character after it is measured,
            // and a final lone backslash adds nothing.
            if (i + 1 < length) {
                ++i;
                if (text_[i] == 'n') {
                    lines_.push_back(text_.substr(lineStart, i - 1 - lineStart));
                    lineStart = i + 1;
                    x = 0;
                    continue;
                }
                width = font->getCharWidth(text_[i]);
            }
        } else {
            width = font->getCharWidth(c);
        }
        x += width;
        if (x < wrapWidth_)
            continue;
        // Only a space inside the current line counts, since lastSpace is reset to lineStart after
        // each break. Example: wrap 30 with letters 10 and a space 5, "ab cd" reaches 35 at 'c'
        // and splits into "ab" and "cd", with the space dropped and x restarting at the width of
        // "c".
        if (lastSpace > lineStart) {
            lines_.push_back(text_.substr(lineStart, lastSpace - lineStart));
            lineStart = lastSpace + 1;
            lastSpace = lineStart;
            x = font->getTextWidth(text_.substr(lineStart, i + 1 - lineStart).c_str());
        } else if (i > lineStart) {
            // The character that overflowed begins the next line. A line
            // always keeps at least one character, so a character wider than
            // the wrap width stands on a line of its own.
            lines_.push_back(text_.substr(lineStart, i - lineStart));
            lineStart = i;
            lastSpace = lineStart;
            x = font->getCharWidth(text_[i]);
        }
    }
    lines_.push_back(text_.substr(lineStart));
}

void TextItem::setXAlign(int align)
{
    // Only marks the bounds dirty; the box is recomputed on the next bounds update.
    if (align == xAlign_)
        return;
    xAlign_ = align;
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void TextItem::setYAlign(int align)
{
    if (align == yAlign_)
        return;
    yAlign_ = align;
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void TextItem::setWrapWidth(int pixels)
{
    if (pixels == wrapWidth_)
        return;
    wrapWidth_ = pixels;
    // Without a font the new width is kept and used when setFont re-splits the text.
    if (font_)
        setString(text_);
}

void TextItem::setNumber(int value, const std::string& prefix)
{
    std::string grouped;
    formatNumber(grouped, formatString("%d", value));
    text_ = prefix + grouped;
    // Always exactly one line; the text is not scanned for line breaks.
    lines_.assign(1, text_);
    updateBounds();
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void TextItem::setTime(int seconds, bool alwaysShowMinutes)
{
    std::string text;
    formatDuration(seconds, text, alwaysShowMinutes);
    text_ = text;
    lines_.assign(1, text_);
    updateBounds();
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void TextItem::updateBounds()
{
    if (!font_) {
        bounds_ = engine::Rect<float>();
        clearDirty(FLAG_BOUNDS_DIRTY);
        return;
    }
    int widest = 0;
    for (const std::string& line : lines_)
        widest = std::max(widest, font_->getTextWidth(line.c_str()));
    const float w = static_cast<float>(widest);
    const float h = static_cast<float>(lines_.size()) * static_cast<float>(getLineHeight());
    // Example: two lines with widest 100 and line height 15, aligned centre and bottom, at
    // position (10,10) and scale 1, give left -50, top -30 and the box (-40,-20,60,10).
    const float left = xAlign_ == 1 ? -w / 2.0f : xAlign_ == 2 ? -w : 0.0f;
    const float top = yAlign_ == 1 ? -h / 2.0f : yAlign_ == 2 ? -h : 0.0f;
    // The box where drawing puts the text: the position plus the scaled block.
    engine::Rect<float> box(position_.x + left * scale_.x, position_.y + top * scale_.y,
                            position_.x + (left + w) * scale_.x, position_.y + (top + h) * scale_.y);
    // A negative scale flips the box, so the edges are swapped back into order.
    if (box.left > box.right)
        std::swap(box.left, box.right);
    if (box.top > box.bottom)
        std::swap(box.top, box.bottom);
    bounds_ = box;
    clearDirty(FLAG_BOUNDS_DIRTY);
}

void TextItem::drawContent(engine::DrawContext* context)
{
    if (text_.empty() || !(getEffectiveSubtreeFlags() & FLAG_VISIBLE) || alpha_ <= 0.0f)
        return;
    // The shadow pass draws the lines first, under the main pass. It is offset by the shadow
    // offset times the state scale, drawn with colour (-1,-1,-1,1) in add colour mode, and has its
    // alpha multiplied by the shadow opacity.
    if (style_ & STYLE_SHADOW) {
        context->pushState();
        engine::DrawState& state = context->getState();
        context->translate(shadowOffset_.x * state.scale.x, shadowOffset_.y * state.scale.y);
        state.color = engine::Color(-1.0f, -1.0f, -1.0f, 1.0f);
        state.setColorMode(engine::DrawState::kColorAdd);
        state.alpha *= shadowOpacity_;
        drawLines(context);
        context->popState();
    }
    drawLines(context);
}

void TextItem::drawLines(engine::DrawContext* context)
{
    if (!context->getState().font)
        return;
    context->pushState();
    engine::DrawState& state = context->getState();
    const engine::Font* font = state.font.get();
    state.setHAlign(xAlign_);
    state.setVAlign(yAlign_);
    const float sx = state.scale.x;
    const float sy = state.scale.y;

    const int lineHeight = font->getHeight() - font->getTopOverlap() - font->getBottomOverlap();
    const int n = static_cast<int>(lines_.size());
    // The lines span n-1 gaps. Example: 3 lines of height 15 give 30, and middle alignment moves
    // up by 15 times the y scale, so the middle line sits on the origin.
    const float span = static_cast<float>(n * lineHeight - lineHeight);
    if (yAlign_ == 1)
        context->translate(0.0f, -span / 2.0f * sy);
    else if (yAlign_ == 2)
        context->translate(0.0f, -span * sy);

    const int half = lineHeight / 2;
    for (const std::string& line : lines_) {
        context->drawText(line.c_str());
        if (style_ & (STYLE_STRIKETHROUGH | STYLE_UNDERLINE)) {
            const int w = font->getTextWidth(line.c_str());
            const int d = xAlign_ == 1 ? -(w / 2) : xAlign_ == 2 ? -w : 0;
            // Draws a one-pixel-high rule across the line's drawn width, shifted for horizontal
            // alignment and scaled by the state.
            auto rule = [&](int e) {
                const int left = engine::clampToInt(static_cast<float>(d) * sx);
                const int right = engine::clampToInt(static_cast<float>(d + w) * sx);
                const int top = engine::clampToInt(static_cast<float>(e) * sy);
                context->fillRect(engine::Rect<int>(left, top, right, top + 1));
            };
            if (style_ & STYLE_STRIKETHROUGH)
                rule(yAlign_ == 0 ? half : yAlign_ == 1 ? 0 : -half);
            if (style_ & STYLE_UNDERLINE)
                rule(yAlign_ == 0 ? lineHeight : yAlign_ == 1 ? half : 0);
        }
        // Moves the origin down one line for the next line.
        context->translate(0.0f, static_cast<float>(lineHeight) * sy);
    }
    context->popState();
}
