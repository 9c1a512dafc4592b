// A bitmap font: one image holding up to 256 glyphs packed in rows of cells,
// and per character the widths before, of and after its body, plus the
// font-wide height, space width and overlaps. It is read from a small XML
// description that names the image and lists the glyphs in order; the glyph
// rectangles follow from that order, the gap, the height and the image width.
// The engine creates fonts through its font factory (Font::create).
#pragma once

#include "engine/AbstractDocHandler.h"
#include "engine/Object.h"
#include "engine/Rect.h"

#include <string>

namespace engine {

class Engine;
class Surface;

class Font : public Object {
public:
    // The handler the loaders parse a description with: "font" elements set
    // the image and metrics, "glyph" elements add glyphs; nothing else counts.
    class FontDocHandler : public AbstractDocHandler {
    public:
        explicit FontDocHandler(Font* font) : font_(font) {}
        void startElement(const std::string& name, const Params& attributes) override;

    private:
        Font* font_;  // not counted: the handler lives on the loader's stack
        bool sawFontElement_ = false;
    };

    explicit Font(Engine* engine);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The engine's font factory: a new, empty font (reference count 0).
    static Font* create(Engine* engine);

    // Parses the named resource; false when it cannot be read or the parse
    // throws.
    virtual bool loadFromResource(const std::string& name);
    // Parses the file; an exception of the parse passes to the caller.
    virtual bool loadFromFile(const std::string& path);
    // Stores the widths of c and places its cell after the previous one.
    virtual void addGlyph(char c, int before, int body, int after);
    virtual bool hasGlyph(char c) const;
    // before + body + after - leftOverlap - rightOverlap, or the space width
    // for a character without a glyph.
    virtual int getCharWidth(char c) const;
    // The sum of getCharWidth over the bytes of the text (unscaled pixels).
    virtual int getTextWidth(const char* text) const;

    // Takes the image (null for none) and metrics of a "font" element and
    // starts placing glyphs at the top-left cell.
    void setImage(Surface* image);
    void setMetrics(int height, int spaceWidth, int gap, int leftOverlap, int rightOverlap,
                    int topOverlap, int bottomOverlap);

    Engine* getEngine() const { return engine_; }
    Surface* getImage() const { return image_; }
    int getHeight() const { return height_; }
    int getSpaceWidth() const { return spaceWidth_; }
    int getGap() const { return gap_; }
    int getLeftOverlap() const { return leftOverlap_; }
    int getRightOverlap() const { return rightOverlap_; }
    int getTopOverlap() const { return topOverlap_; }
    int getBottomOverlap() const { return bottomOverlap_; }
    // The A, B and C widths of a character (meaningful when it has a glyph).
    int getBefore(char c) const { return before_[index(c)]; }
    int getBody(char c) const { return body_[index(c)]; }
    int getAfter(char c) const { return after_[index(c)]; }
    // The glyph's rectangle in the image; empty for a character without one.
    const Rect<int>& getGlyphRect(char c) const { return glyphRects_[index(c)]; }

private:
    static unsigned index(char c) { return static_cast<unsigned char>(c); }

    Engine* engine_;           // not counted
    Surface* image_ = nullptr;  // counted
    int before_[256] = {};
    int body_[256] = {};
    int after_[256] = {};
    Rect<int> glyphRects_[256] = {};
    int height_ = 0;
    int spaceWidth_ = 0;
    int gap_ = 0;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int leftOverlap_ = 0;
    int rightOverlap_ = 0;
    int topOverlap_ = 0;
    int bottomOverlap_ = 0;
};

// Makes a new, empty font bound to the engine (reference count 0).
using FontFactory = Font* (*)(Engine* engine);

} // namespace engine
