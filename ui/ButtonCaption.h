// The caption of the text-bearing buttons (text and combo buttons): a text
// item child of the button in multiply colour mode, and a font and a colour
// for each of the three looks (up, over, pressed).
#pragma once

#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/RefPtr.h"
#include "ui/TextItem.h"

#include <string>

namespace engine {
class Container;
}

class ButtonCaption {
public:
    // A new text item, in multiply colour mode, added to the owner in place
    // of the previous one.
    TextItem* create(engine::Container* owner);
    // The item, created when there is none yet.
    TextItem* ensure(engine::Container* owner);
    TextItem* getItem() const { return item_.get(); }

    void setString(engine::Container* owner, const std::string& text);
    std::string getString() const;
    // Alignments mark the item's bounds dirty when they change.
    void setXAlign(engine::Container* owner, int align);
    void setYAlign(engine::Container* owner, int align);
    void addStyle(engine::Container* owner, int bits);

    void setFonts(engine::Font* up, engine::Font* over, engine::Font* active);
    engine::Font* getFont(int look) const { return fonts_[look].get(); }
    void setColors(const engine::Color& up, const engine::Color& over, const engine::Color& active);
    const engine::Color& getColor(int look) const { return colors_[look]; }
    // Red, green and blue of the three colours become 1/255 (alpha kept),
    // and the item takes the up colour.
    void dimColors();
    // The look's font (0 up, 1 over, 2 pressed) and then its colour on the item.
    void show(int look);

private:
    RefPtr<TextItem> item_;  // a child of the owner
    RefPtr<engine::Font> fonts_[3];
    engine::Color colors_[3] = {engine::Color(1.0f, 1.0f, 1.0f, 1.0f), engine::Color(1.0f, 1.0f, 1.0f, 1.0f),
                                engine::Color(1.0f, 1.0f, 1.0f, 1.0f)};
};
