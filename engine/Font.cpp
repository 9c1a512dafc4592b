/*
 * Loads a bitmap font from an XML description and measures text with it. A FontDocHandler, passed
 * by loadFromResource or loadFromFile to the engine's XML parser, hands each "font" element to
 * setImage and setMetrics and each "glyph" element to addGlyph, in document order. setMetrics
 * resets the placement cursor, so the glyphs after a font element are packed from the top-left
 * cell, each rectangle following from the one before. getCharWidth and getTextWidth then read the
 * stored widths and overlaps.
 */
#include "engine/Font.h"

#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <cstdint>
#include <limits>

namespace engine {

namespace {

bool fitsInt(int64_t v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

int clampInt(int64_t v)
{
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace

void Font::FontDocHandler::startElement(const std::string& name, const Params& attributes)
{
    if (name == "font") {
        const std::string image = attributes.getString("image");
        Engine* engine = font_->getEngine();
        // Without an image every glyph is placed as on an image 0 pixels
        // wide: the widths measure and nothing is drawn.
        font_->setImage(!image.empty() && engine ? engine->getSurface(image) : nullptr);
        sawFontElement_ = true;
        font_->setMetrics(attributes.getInt("height"), attributes.getInt("spaceWidth"),
                          attributes.getInt("gap"), attributes.getInt("leftOverlap"),
                          attributes.getInt("rightOverlap"), attributes.getInt("topOverlap"),
                          attributes.getInt("bottomOverlap"));
    } else if (name == "glyph") {
        // Only the low 8 bits pick the slot: 321 and 65 both name slot 65, and -1 names slot 255.
        const int code = attributes.getInt("char") & 0xFF;
        // A glyph is refused only when no font element was seen and no image is set, so an image
        // already on the font lets glyphs through even without a font element.
        if (!sawFontElement_ && !font_->getImage()) {
            // Placing a glyph needs the font element's metrics and image.
            if (Engine* engine = font_->getEngine())
                engine->log("Font glyph %d comes before the font element's image; glyph ignored\n", code);
            return;
        }
        font_->addGlyph(static_cast<char>(code), attributes.getInt("a"), attributes.getInt("b"),
                        attributes.getInt("c"));
    }
}

Font::Font(Engine* engine) : engine_(engine) {}

Font::~Font()
{
    assignCounted(image_, static_cast<Surface*>(nullptr));
}

Font* Font::create(Engine* engine)
{
    return new Font(engine);
}

bool Font::loadFromResource(const std::string& name)
{
    if (!engine_)
        return false;
    RefPtr<FontDocHandler> handler = new FontDocHandler(this);
    try {
        // Any exception from the parse becomes false here, unlike in loadFromFile.
        return engine_->parseXmlResource(name, handler.get());
    } catch (...) {
        return false;
    }
}

bool Font::loadFromFile(const std::string& path)
{
    if (!engine_)
        return false;
    RefPtr<FontDocHandler> handler = new FontDocHandler(this);
    return engine_->parseXmlFile(path, handler.get());
}

void Font::setImage(Surface* image)
{
    assignCounted(image_, image);
}

void Font::setMetrics(int height, int spaceWidth, int gap, int leftOverlap, int rightOverlap,
                      int topOverlap, int bottomOverlap)
{
    height_ = height;
    spaceWidth_ = spaceWidth;
    gap_ = gap;
    leftOverlap_ = leftOverlap;
    rightOverlap_ = rightOverlap;
    topOverlap_ = topOverlap;
    bottomOverlap_ = bottomOverlap;
    cursorX_ = 0;
    cursorY_ = 0;
}

void Font::addGlyph(char c, int before, int body, int after)
{
    const unsigned i = index(c);
    before_[i] = before;
    body_[i] = body;
    after_[i] = after;

    // Cells are packed left to right and wrap when the next one would pass
    // the image's right edge. Sums are taken wide so that absurd values from
    // a file give an empty (missing) glyph rather than an overflow.
    const int64_t width = image_ ? image_->getWidth() : 0;
    const int64_t gap = gap_;
    int64_t x = cursorX_;
    int64_t y = cursorY_;
    // Wrap test: with image width 100, gap 1 and body 8, a cursor at 95 needs 2 + 95 + 8 = 105 >
    // 100, so the cell moves down by 2 * gap + height (12 for height 10) and back to x = 0.
    if (width < 2 * gap + x + body) {
        y += 2 * gap + height_;
        x = 0;
    }
    // The cell's inside starts one gap in from its corner: cursor (0, 0) with gap 1, body 8 and
    // height 10 gives the rectangle 1,1 to 9,11.
    const int64_t left = gap + x;
    const int64_t top = gap + y;
    const int64_t right = left + body;
    const int64_t bottom = top + height_;
    // Any coordinate outside int leaves an empty rectangle, so hasGlyph reports the character as
    // missing and its width falls back to the space width.
    if (fitsInt(left) && fitsInt(top) && fitsInt(right) && fitsInt(bottom))
        glyphRects_[i] = Rect<int>(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                   static_cast<int>(bottom));
    else
        glyphRects_[i] = Rect<int>();
    // The next cell starts after this body and a gap on each side: 0 + 8 + 2 = 10 in the example
    // above.
    cursorX_ = clampInt(x + body + 2 * gap);
    cursorY_ = clampInt(y);
}

bool Font::hasGlyph(char c) const
{
    return !glyphRects_[index(c)].isEmpty();
}

int Font::getCharWidth(char c) const
{
    // Characters without a glyph, the space among them unless it has one, take the font's space
    // width.
    if (!hasGlyph(c))
        return spaceWidth_;
    const unsigned i = index(c);
    // Summed in 64 bits and clamped: before 1, body 8 and after 2 with overlaps 1 and 1 give 9.
    return clampInt(static_cast<int64_t>(before_[i]) + body_[i] + after_[i] - leftOverlap_ - rightOverlap_);
}

int Font::getTextWidth(const char* text) const
{
    if (!text)
        return 0;
    int64_t sum = 0;
    for (const char* p = text; *p; ++p)
        sum += getCharWidth(*p);
    return clampInt(sum);
}

} // namespace engine
