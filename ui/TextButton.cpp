/*
 * Forwards text, alignment, style, fonts and colours to a ButtonCaption that owns the text item.
 * refreshLook shows the caption's look for the current button state. setFonts creates the text
 * item before storing the fonts, while setFontNames stores them first, then creates the item and
 * gives it the up font. Both end in resetLook.
 */
#include "ui/TextButton.h"

#include "engine/Engine.h"

std::string TextButton::getClassName() const
{
    return "TextButton";
}

void TextButton::refreshLook()
{
    caption_.show(lookOf(state_));
}

void TextButton::setString(const std::string& text)
{
    caption_.setString(this, text);
}

void TextButton::setXAlign(int align)
{
    caption_.setXAlign(this, align);
}

void TextButton::setYAlign(int align)
{
    caption_.setYAlign(this, align);
}

void TextButton::addTextStyle(int bits)
{
    caption_.addStyle(this, bits);
}

std::string TextButton::getString() const
{
    return caption_.getString();
}

void TextButton::createTextItem()
{
    caption_.create(this);
}

void TextButton::resetLook()
{
    setFlags(FLAG_INTERACTIVE | FLAG_NEEDS_UPDATE);
    updateBounds();
    caption_.dimColors();
}

void TextButton::setFonts(engine::Font* up, engine::Font* over, engine::Font* active)
{
    createTextItem();
    caption_.setFonts(up, over, active);
    resetLook();
}

bool TextButton::setFontNames(const std::string& up, const std::string& over, const std::string& active)
{
    if (up.empty())
        return false;
    engine::Engine* engine = engine::getEngine();
    // Without an engine every font is null. Example: ("a", "", "") gives all three states font
    // "a".
    RefPtr<engine::Font> upFont = engine ? engine->getFont(up) : nullptr;
    RefPtr<engine::Font> overFont = over.empty() || !engine ? upFont : RefPtr<engine::Font>(engine->getFont(over));
    RefPtr<engine::Font> activeFont =
        active.empty() || !engine ? overFont : RefPtr<engine::Font>(engine->getFont(active));
    caption_.setFonts(upFont.get(), overFont.get(), activeFont.get());
    createTextItem();
    // Setting the up font on the item re-splits its text at once, so bounds are right before any
    // refresh.
    getTextItem()->setFont(upFont.get());
    resetLook();
    return true;
}

void TextButton::setColors(const engine::Color& up, const engine::Color& over, const engine::Color& active)
{
    caption_.setColors(up, over, active);
    refreshLook();
}
