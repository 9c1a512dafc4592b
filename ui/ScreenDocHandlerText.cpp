// The text elements of screen layouts: "text", "textSub", "editBox",
// "listBox", "table" and its "column"s.
#include "ui/ScreenDocHandler.h"

#include "engine/DataPath.h"
#include "engine/DrawState.h"
#include "engine/Engine.h"
#include "engine/ListBox.h"
#include "engine/Table.h"
#include "ui/EditBox.h"
#include "ui/ScreenLayout.h"
#include "ui/TextItem.h"

namespace {

// Style words are found anywhere in the value.
int styleBits(const std::string& style)
{
    // Each word found sets its own bit, so "underline shadow" gives underline | shadow. Matching
    // is by substring, so any value containing a word counts.
    int bits = 0;
    if (style.find("underline") != std::string::npos)
        bits |= TextItem::STYLE_UNDERLINE;
    if (style.find("strikethrough") != std::string::npos)
        bits |= TextItem::STYLE_STRIKETHROUGH;
    if (style.find("shadow") != std::string::npos)
        bits |= TextItem::STYLE_SHADOW;
    return bits;
}

// A sound named by a file outside the data is not played.
std::string soundName(const engine::Params& attributes, const std::string& key)
{
    const std::string name = attributes.getString(key);
    return engine::isSafeDataPath(name) ? name : std::string();
}

} // namespace

void ScreenDocHandler::buildText(const engine::Params& attributes)
{
    // Texts keeping this default name are registered as components but never as text items.
    static const std::string kDefaultName = "_Text_";
    const std::string string = attributes.getString("string");
    const std::string font = attributes.getString("font");
    const std::string name = attributes.getString("name", kDefaultName);
    // The name defaults to a non-empty value, so the string test drops an element only when its
    // name came out empty.
    if ((string.empty() && name.empty()) || font.empty())
        return;
    const float scale = attributes.getFloat("scale", 1.0f);
    // Only a positive "wordWrap" sets a wrap width.
    const int wrap = attributes.getInt("wordWrap", 0);

    RefPtr<TextItem> text = new TextItem;
    applyVisibility(text.get(), attributes);
    if (wrap > 0)
        text->setWrapWidth(wrap);
    text->setFont(getFont(font));
    text->setString(string);
    // Multiply mode lets "color" tint the glyphs; the default white leaves them unchanged.
    text->setColorMode(engine::DrawState::kColorMultiply);
    text->setColor(readColorAttribute(attributes, "color", kWhite));
    text->setXAlign(horizontalAlign(attributes.getString("xAlign")));
    text->setYAlign(verticalAlign(attributes.getString("yAlign")));
    text->setStyle(styleBits(attributes.getString("style")));
    text->setShadowOpacity(attributes.getFloat("shadowOpacity", 1.0f));
    text->setShadowOffset(attributes.getVector2f("shadowOffset", engine::Vector2<float>(1.0f, 1.0f)));
    text->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    // "scale" multiplies both axes: scaleX 2 with scale 0.5 gives 1.
    text->setScale(attributes.getFloat("scaleX", 1.0f) * scale, attributes.getFloat("scaleY", 1.0f) * scale);
    text->setAlpha(attributes.getFloat("opacity", 1.0f));
    text->setName(name);
    // Every text is registered as a component; only a named one also enters the text-item
    // registry.
    layout_->registerComponent(text.get(), name);
    if (name != kDefaultName)
        layout_->registerTextItem(text.get(), name);
    applyRenderAttributes(text.get(), attributes);
    currentGroup()->addChild(text.get());
}

void ScreenDocHandler::buildTextSub(const engine::Params& attributes)
{
    const std::string name = attributes.getString("name");
    // The retry lets a mixed-case name match the lower-cased key stored at registration; the match
    // is then also stored under the name as asked.
    engine::Component* component = layout_->findComponent(name, true);
    if (!component)
        return;
    // Only a text item takes the new string; any other component only produces a warning naming
    // its class.
    if (auto* text = dynamic_cast<TextItem*>(component))
        text->setString(attributes.getString("string"));
    else
        warn("\"textSub\" names \"" + name + "\", a " + component->getClassName() + ", not a text");
}

void ScreenDocHandler::buildEditBox(const engine::Params& attributes)
{
    // Unlike most builders here, the edit box joins its group before it is set up.
    RefPtr<EditBox> box = new EditBox;
    applyRenderAttributes(box.get(), attributes);
    currentGroup()->addChild(box.get());

    const std::string name = attributes.getString("name", "_EditBox_");
    const bool noFatalError = attributes.getBool("nofatalerror", false);
    engine::Surface* background = namedImage(attributes, "bgImg", noFatalError);
    engine::Surface* caret = namedImage(attributes, "cursorImg", noFatalError);
    box->setup(background, caret, getFont(attributes.getString("font")));

    const engine::Color color = readColorAttribute(attributes, "color", kWhite);
    // Only a non-white colour switches the inner text to multiply mode. Alpha is not tested, so
    // white with an alpha below 1 changes nothing.
    if (color.r != 1.0f || color.g != 1.0f || color.b != 1.0f) {
        box->getTextItem()->setColorMode(engine::DrawState::kColorMultiply);
        box->getTextItem()->setColor(color);
    }
    box->setAction(attributes.getString("action"));
    box->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    box->setAlpha(attributes.getFloat("opacity", 1.0f));
    box->setCaretOffset(attributes.getVector2f("cursorOffset", engine::Vector2<float>(0.0f, 0.0f)));
    // The caret is placed after its offset is set; the text offset and maximum length follow.
    box->placeCaret();
    box->setBlinkTime(attributes.getFloat("cursorBlinkTime", 1.0f));
    box->setTextOffset(attributes.getVector2f("textOffset", engine::Vector2<float>(0.0f, 0.0f)));
    box->setMaxLength(attributes.getInt("strLen", 12));
    layout_->registerComponent(box.get(), name);
    // The initial string is set last, after the maximum length and registration.
    box->setString(attributes.getString("initialString"));
}

void ScreenDocHandler::buildListBox(const engine::Params& attributes)
{
    RefPtr<engine::ListBox> list = new engine::ListBox;
    const std::string name = attributes.getString("name", "_ListBox_");
    // Each default is the list's own current colour, read before any setter runs.
    const engine::Color textColor = readColorAttribute(attributes, "textColor", list->getTextColor());
    const engine::Color highlightColor = readColorAttribute(attributes, "highlightColor", list->getHoverTextColor());
    const engine::Color selectionColor = readColorAttribute(attributes, "selectionColor", list->getSelectionColor());
    list->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    list->setScale(attributes.getFloat("scaleX", 1.0f), attributes.getFloat("scaleY", 1.0f));
    list->setAlpha(attributes.getFloat("opacity", 1.0f));
    list->setName(name);
    list->setSize(attributes.getFloat("width", 0.0f), attributes.getFloat("height", 0.0f));
    list->setFont(getFont(attributes.getString("font")));
    list->setBackgroundColor(readColorAttribute(attributes, "backgroundColor", list->getBackgroundColor()));
    list->setTextColor(textColor);
    list->setHoverTextColor(highlightColor);
    // The selection background falls back to "selectionColor" and then to the list's own selection
    // colour. Selected text and selected hover fall back to the plain text and highlight colours.
    list->setSelectionColor(readColorAttribute(attributes, "selectionBackgroundColor", selectionColor));
    list->setSelectedTextColor(readColorAttribute(attributes, "selectionTextColor", textColor));
    list->setSelectedHoverTextColor(readColorAttribute(attributes, "selectionHighlightColor", highlightColor));
    list->setTextIndent(attributes.getInt("indent", 0));
    list->setTextAlign(horizontalAlign(attributes.getString("xAlign", "left")));
    list->setSounds(soundName(attributes, "overSound"), soundName(attributes, "activeSound"));
    // Bounds are updated after size, font and indent are all set.
    list->updateBounds();
    applyRenderAttributes(list.get(), attributes);
    currentGroup()->addChild(list.get());
    layout_->registerComponent(list.get(), name);
}

void ScreenDocHandler::buildTable(const engine::Params& attributes)
{
    // The table is kept in currentTable_ so the following column elements add to it; a later table
    // element replaces it.
    currentTable_ = new engine::Table;
    engine::Table* table = currentTable_.get();
    const std::string name = attributes.getString("name", "_Table_");
    const engine::Color background = readColorAttribute(attributes, "backgroundColor", table->getBackgroundColor());
    const engine::Color text = readColorAttribute(attributes, "textColor", table->getTextColor());
    table->setName(name);
    table->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    table->setFont(getFont(attributes.getString("font")));
    table->setRows(attributes.getInt("rows", 10));
    table->setBackgroundColor(background);
    table->setTextColor(text);
    table->setSelectionBackgroundColor(readColorAttribute(attributes, "selectionBackgroundColor", background));
    // Numbers only: a word names no theme colour here.
    table->setSelectionTextColor(attributes.getColor("selectionTextColor", text));
    applyRenderAttributes(table, attributes);
    currentGroup()->addChild(table);
    layout_->registerComponent(table, name);
}

void ScreenDocHandler::buildColumn(const engine::Params& attributes)
{
    // Columns go to the table from the most recent table element.
    engine::Table* table = currentTable_.get();
    // The name and alignment are set only if getColumn returns the new column, but the width goes
    // to setColumnData regardless.
    const int index = table->addColumn();
    engine::TableColumn* column = table->getColumn(index);
    if (column)
        column->name = attributes.getString("name");
    table->setColumnData(index, attributes.getInt("width", 0));
    if (column)
        column->align = horizontalAlign(attributes.getString("xAlign"));
}
