// The component that shows text in a bitmap font: the text is split into
// lines at the two characters backslash and n (and optionally wrapped at a
// pixel width), the block is aligned about the item's position, and it can be
// underlined, struck through and shadowed. Numbers and times get the
// program's number and time formats.
#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

#include <string>
#include <vector>

class TextItem : public engine::Component {
public:
    // Style bits.
    static constexpr int STYLE_UNDERLINE = 1;
    static constexpr int STYLE_STRIKETHROUGH = 2;
    static constexpr int STYLE_SHADOW = 4;

    TextItem();
    ~TextItem() override = default;

    // --- Component ------------------------------------------------------------
    // Sets the font, then splits the current text again with it.
    void setFont(engine::Font* font) override;
    // The text with its shadow, in the item's state.
    void drawContent(engine::DrawContext* context) override;
    // The box of the text block about the position (empty without a font).
    void updateBounds() override;
    std::string getClassName() const override;

    // --- own ------------------------------------------------------------------
    // Draws the lines, aligned, from the state's origin in the state's font.
    virtual void drawLines(engine::DrawContext* context);

    // Stores the text and splits it into lines; without a font the text is
    // kept, reported to the debug output, and split once a font arrives.
    void setString(const std::string& text);
    std::string getString() const { return text_; }
    const std::vector<std::string>& getLines() const { return lines_; }

    // 0 left / top, 1 centre / middle, 2 right / bottom.
    void setXAlign(int align);
    void setYAlign(int align);
    int getXAlign() const { return xAlign_; }
    int getYAlign() const { return yAlign_; }

    // prefix + the value with thousands grouping; needs no font.
    void setNumber(int value, const std::string& prefix);
    // "H:mm:ss", "m:ss" (minutes, or always), else "s".
    void setTime(int seconds, bool alwaysShowMinutes);
    // The engine's cached font of that name.
    void setFontByName(const std::string& name);

    // Lines wrap where their width reaches this many pixels; below 1 no
    // wrapping. A change splits the text again.
    void setWrapWidth(int pixels);
    int getWrapWidth() const { return wrapWidth_; }
    void setStyle(int bits) { style_ = bits; }
    int getStyle() const { return style_; }
    void setShadowOffset(const engine::Vector2<float>& offset) { shadowOffset_ = offset; }
    const engine::Vector2<float>& getShadowOffset() const { return shadowOffset_; }
    void setShadowOpacity(float opacity) { shadowOpacity_ = opacity; }
    float getShadowOpacity() const { return shadowOpacity_; }

    // Height of one line: the font's height less its top and bottom overlaps.
    int getLineHeight() const;

private:
    void splitLines();
    void splitWrapped();

    std::string text_;
    std::vector<std::string> lines_;
    int xAlign_ = 0;
    int yAlign_ = 0;
    int style_ = 0;
    int wrapWidth_ = 0;
    float shadowOpacity_ = 0.5f;
    engine::Vector2<float> shadowOffset_{2.0f, 2.0f};
};
