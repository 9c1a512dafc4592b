/*
 * Keeps a button's caption as a text item child of the owner, plus three fonts and three colours
 * indexed by look. Any setter that takes the owner creates the item on first use, and show copies
 * one look's font and colour onto it.
 */
#include "ui/ButtonCaption.h"

#include "engine/Container.h"
#include "engine/DrawState.h"

TextItem* ButtonCaption::create(engine::Container* owner)
{
    // Replacing the item first detaches the old one, so the owner never holds two captions.
    if (item_)
        owner->removeChild(item_.get());
    item_ = new TextItem;
    item_->setColorMode(engine::DrawState::kColorMultiply);
    owner->addChild(item_.get());
    return item_.get();
}

TextItem* ButtonCaption::ensure(engine::Container* owner)
{
    return item_ ? item_.get() : create(owner);
}

void ButtonCaption::setString(engine::Container* owner, const std::string& text)
{
    ensure(owner)->setString(text);
}

std::string ButtonCaption::getString() const
{
    // Reading does not create an item; without one the caption is empty.
    return item_ ? item_->getString() : std::string();
}

void ButtonCaption::setXAlign(engine::Container* owner, int align)
{
    ensure(owner)->setXAlign(align);
}

void ButtonCaption::setYAlign(engine::Container* owner, int align)
{
    ensure(owner)->setYAlign(align);
}

void ButtonCaption::addStyle(engine::Container* owner, int bits)
{
    TextItem* item = ensure(owner);
    // Bits are ORed into the current style, so style bits that are already set are never cleared
    // here.
    item->setStyle(item->getStyle() | bits);
}

void ButtonCaption::setFonts(engine::Font* up, engine::Font* over, engine::Font* active)
{
    fonts_[0] = up;
    fonts_[1] = over;
    fonts_[2] = active;
}

void ButtonCaption::setColors(const engine::Color& up, const engine::Color& over, const engine::Color& active)
{
    colors_[0] = up;
    colors_[1] = over;
    colors_[2] = active;
}

void ButtonCaption::dimColors()
{
    for (engine::Color& c : colors_) {
        c.r = 1.0f / 255.0f;
        c.g = 1.0f / 255.0f;
        c.b = 1.0f / 255.0f;
    }
    if (item_)
        item_->setColor(colors_[0]);
}

void ButtonCaption::show(int look)
{
    // A look outside 0 to 2, for example 3, is ignored and the item keeps its font and colour.
    if (!item_ || look < 0 || look > 2)
        return;
    item_->setFont(fonts_[look].get());
    item_->setColor(colors_[look]);
}
