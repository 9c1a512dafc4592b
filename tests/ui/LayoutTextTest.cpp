// The text elements of screen layouts: texts and their styles, text
// substitution, edit boxes, list boxes and tables with their columns.
#include "engine/DrawState.h"
#include "engine/ListBox.h"
#include "engine/Table.h"
#include "tests/support/TestSurface.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/EditBox.h"
#include "ui/TextItem.h"

#include <gmock/gmock.h>

#include <string>

using ::testing::HasSubstr;

namespace {

// Adds only a typed lookup to the layout fixture.
class LayoutText : public uitest::LayoutTest {
protected:
    template <class T>
    T* find(ScreenLayout* layout, const std::string& name)
    {
        return dynamic_cast<T*>(layout->findComponent(name));
    }
};

// Turns 0-255 channels into the float colours the layout builds, multiplying by 1/255; an alpha of
// 255 becomes exactly 1.0.
engine::Color byte(int r, int g, int b, int a = 255)
{
    const float k = 1.0f / 255.0f;
    return engine::Color(static_cast<float>(r) * k, static_cast<float>(g) * k, static_cast<float>(b) * k,
                         a == 255 ? 1.0f : static_cast<float>(a) * k);
}

} // namespace

// A text needs a font, and either a string or a non-empty name; only a named text is registered as
// a text item.
TEST_F(LayoutText, ATextNeedsAFontAndAStringOrAName)
{
    const struct {
        const char* attributes;
        bool built;
        bool textItem;  // registered as a text item under "t"
    } cases[] = {
        {"font='fonts/f.xml'", true, false},
        {"font='fonts/f.xml' name=''", false, false},
        {"font='fonts/f.xml' name='' string='x'", true, false},
        {"font='fonts/f.xml' name='t'", true, true},
        {"string='x' name='t'", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        RefPtr<ScreenLayout> layout = load(std::string("<text ") + c.attributes + "/>");
        EXPECT_EQ(layout->getChildCount(), c.built ? 1 : 0);
        EXPECT_EQ(layout->findTextItem("t") != nullptr, c.textItem);
    }
    // An unnamed text with a string is reachable as a component under "_text_", but is not
    // registered as a text item, since the text-item lookup below also ignores case.
    RefPtr<ScreenLayout> unnamed = load("<text font='fonts/f.xml' string='hello'/>");
    EXPECT_NE(find<TextItem>(unnamed.get(), "_text_"), nullptr) << "a component under its default name";
    EXPECT_EQ(unnamed->findTextItem("_Text_"), nullptr);
}

// Style words are found anywhere in the string with any separator, but case must match: shadow
// with underline gives 5, strikethrough 2, all three 7, while "bold" and "Shadow" give 0.
TEST_F(LayoutText, StyleWordsAreFoundAnywhere)
{
    const struct {
        const char* style;
        int bits;
    } cases[] = {{"shadow underline", 5}, {"bold", 0}, {"strikethrough", 2}, {"underline|strikethrough|shadow", 7},
                 {"Shadow", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        RefPtr<ScreenLayout> layout = load(std::string("<text name='t' font='fonts/f.xml' style='") + c.style + "'/>");
        EXPECT_EQ(layout->findTextItem("t")->getStyle(), c.bits);
    }
}

// The text attributes reach the item; "Title" is built with the element's shadow defaults and
// "plain" with its own shadow values.
TEST_F(LayoutText, TextAttributesShapeTheItem)
{
    RefPtr<ScreenLayout> layout =
        load("<text name='Title' font='fonts/f.xml' string='A\\nB' x='3' y='4' opacity='0.5' scale='2' scaleX='0.5'"
             " visible='false' color='255,0,0' wordWrap='80' xAlign='center' yAlign='bottom'/>"
             "<text name='plain' font='fonts/f.xml' string='x' shadowOffset='3, 4' shadowOpacity='0.25'/>");
    TextItem* title = layout->findTextItem("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getName(), "Title");
    EXPECT_EQ(title->getLines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(title->getPosition(), engine::Vector2<float>(3, 4));
    EXPECT_FLOAT_EQ(title->getAlpha(), 0.5f);
    // scale multiplies each axis: x is 2 times scaleX 0.5, so 1, and y is 2.
    EXPECT_EQ(title->getScale(), engine::Vector2<float>(1, 2)) << "scale times each axis";
    EXPECT_TRUE(title->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    EXPECT_EQ(title->getColor(), engine::Color(1, 0, 0, 1));
    // A colour was given, so the text draws in multiply mode.
    EXPECT_EQ(title->getColorMode(), engine::DrawState::kColorMultiply);
    EXPECT_EQ(title->getWrapWidth(), 80);
    EXPECT_EQ(title->getXAlign(), 1);
    EXPECT_EQ(title->getYAlign(), 2);
    EXPECT_EQ(title->getFont(), font());
    EXPECT_EQ(title->getShadowOffset(), engine::Vector2<float>(1, 1)) << "the element's defaults replace the item's";
    EXPECT_FLOAT_EQ(title->getShadowOpacity(), 1.0f);
    TextItem* plain = layout->findTextItem("plain");
    EXPECT_EQ(plain->getShadowOffset(), engine::Vector2<float>(3, 4));
    EXPECT_FLOAT_EQ(plain->getShadowOpacity(), 0.25f);
    EXPECT_EQ(plain->getColor(), engine::Color(1, 1, 1, 1));
}

// textSub sets the string of an earlier text of that name; a name nobody has is ignored silently,
// and a name held by a non-text logs a warning.
TEST_F(LayoutText, TextSubReplacesTheStringOfAnEarlierText)
{
    // Clears the log first, so the checks below see only this load's messages.
    engine().clearLog();
    RefPtr<ScreenLayout> layout =
        load("<text name='Score' font='fonts/f.xml' string='0'/><rect name='bar'/>"
             "<textSub name='Score' string='100'/><textSub name='nobody' string='x'/><textSub name='bar' string='y'/>");
    // Found as "score" for "Score": text items are looked up ignoring case.
    EXPECT_EQ(layout->findTextItem("score")->getString(), "100");
    EXPECT_EQ(layout->getChildCount(), 2) << "textSub builds nothing";
    const std::string log = engine().getLog();
    EXPECT_THAT(log, HasSubstr("WARNING: screen layout screen.xml: \"textSub\" names \"bar\", a RectangleItem, not a text"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("nobody")));
}

// An edit box takes its background, caret, font, colour, offsets and settings; strLen cuts the
// initial string, and a missing background is skipped with nofatalerror.
TEST_F(LayoutText, EditBoxesTakeTheirImagesFontAndSettings)
{
    image("ui/field.png", 200, 30);
    image("ui/caret.png", 2, 20);
    RefPtr<ScreenLayout> layout = load(
        "<editBox name='Player' font='fonts/f.xml' bgImg='ui/field.png' cursorImg='ui/caret.png' color='0,255,0'"
        " action='named' x='10' y='20' opacity='0.75' cursorOffset='1,2' cursorBlinkTime='0.4' textOffset='100,5'"
        " initialString='abc'/>"
        "<editBox name='short' font='fonts/f.xml' strLen='3' initialString='abcdef' color='255,255,255,0'/>"
        "<editBox name='bare' bgImg='missing.png' nofatalerror='true'/>");
    auto* box = find<EditBox>(layout.get(), "player");
    ASSERT_NE(box, nullptr);
    // The box is registered under "Player" for lookups but has an empty name of its own.
    EXPECT_EQ(box->getName(), "") << "registered, not named";
    // Three children, against the bare box's one below.
    EXPECT_EQ(box->getChildCount(), 3);
    EXPECT_EQ(box->getString(), "abc");
    EXPECT_EQ(box->getMaxLength(), 12);
    EXPECT_EQ(box->getAction(), "named");
    EXPECT_EQ(box->getPosition(), engine::Vector2<float>(10, 20));
    EXPECT_FLOAT_EQ(box->getAlpha(), 0.75f);
    EXPECT_FLOAT_EQ(box->getBlinkTime(), 0.4f);
    // The text offset (100, 5) is also where the caret starts: cursorOffset (1, 2) adds to it, so
    // the caret's y below is 5 + 2 = 7.
    EXPECT_EQ(box->getTextItem()->getPosition(), engine::Vector2<float>(100, 5));
    EXPECT_EQ(box->getTextItem()->getColor(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(box->getTextItem()->getColorMode(), engine::DrawState::kColorMultiply);
    // The caret follows "abc": 30 wide, centred on 100.
    EXPECT_EQ(box->getCaretImage()->getPosition(), engine::Vector2<float>(100 + 1 + 30 - 15, 7));
    EXPECT_FALSE(box->getMaskFlags() & engine::Component::FLAG_INTERACTIVE) << "set up, it takes keys";

    auto* shortBox = find<EditBox>(layout.get(), "short");
    // strLen='3' cuts the initial 'abcdef' to its first three characters.
    EXPECT_EQ(shortBox->getString(), "abc");
    EXPECT_EQ(shortBox->getTextItem()->getColorMode(), 0) << "white leaves the text alone";
    auto* bare = find<EditBox>(layout.get(), "bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getChildCount(), 1) << "only its text";
    EXPECT_EQ(bare->getCaretImage(), nullptr);
    // Without nofatalerror a missing cursor image makes loading throw.
    EXPECT_THAT(loadError("<editBox cursorImg='gone.png'/>"), HasSubstr("COULD NOT OPEN IMAGE gone.png!"));
}

// With no strLen a box keeps 12 characters: of the 16 letters sent through the engine's
// charSignal, only "a" to "l" remain.
TEST_F(LayoutText, AnEditBoxWithoutStrLenTakesTwelveCharacters)
{
    RefPtr<ScreenLayout> layout = load("<editBox font='fonts/f.xml'/>");
    auto* box = find<EditBox>(layout.get(), "_EditBox_");
    ASSERT_NE(box, nullptr);
    for (char c : std::string("abcdefghijklmnop"))
        engine().charSignal.emit(c);
    EXPECT_EQ(box->getString(), "abcdefghijkl");
}

// A fresh ListBox gives the built-in colours. Selected text falls back to the text colour and
// selected highlight to the highlight colour, each taking the layout's value when one is given;
// selectionBackgroundColor wins over selectionColor.
TEST_F(LayoutText, ListBoxColoursChainFromTheirBasicColours)
{
    RefPtr<engine::ListBox> fresh = new engine::ListBox;
    const struct {
        const char* attributes;
        engine::Color text, highlight, selectionBackground, selectionText, selectionHighlight;
    } cases[] = {
        {"", fresh->getTextColor(), fresh->getHoverTextColor(), fresh->getSelectionColor(), fresh->getTextColor(),
         fresh->getHoverTextColor()},
        {"selectionColor='0,0,255'", fresh->getTextColor(), fresh->getHoverTextColor(), byte(0, 0, 255),
         fresh->getTextColor(), fresh->getHoverTextColor()},
        {"selectionColor='0,0,255' selectionBackgroundColor='1,2,3'", fresh->getTextColor(), fresh->getHoverTextColor(),
         byte(1, 2, 3), fresh->getTextColor(), fresh->getHoverTextColor()},
        {"textColor='10,10,10' highlightColor='20,20,20'", byte(10, 10, 10), byte(20, 20, 20),
         fresh->getSelectionColor(), byte(10, 10, 10), byte(20, 20, 20)},
        {"textColor='10,10,10' selectionTextColor='30,30,30' selectionHighlightColor='40,40,40'", byte(10, 10, 10),
         fresh->getHoverTextColor(), fresh->getSelectionColor(), byte(30, 30, 30), byte(40, 40, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        RefPtr<ScreenLayout> layout = load(std::string("<listBox ") + c.attributes + "/>");
        auto* list = find<engine::ListBox>(layout.get(), "_ListBox_");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getTextColor(), c.text);
        EXPECT_EQ(list->getHoverTextColor(), c.highlight);
        EXPECT_EQ(list->getSelectionColor(), c.selectionBackground);
        EXPECT_EQ(list->getSelectedTextColor(), c.selectionText);
        EXPECT_EQ(list->getSelectedHoverTextColor(), c.selectionHighlight);
        EXPECT_EQ(list->getBackgroundColor(), fresh->getBackgroundColor());
    }
}

// A list box takes its name, position, opacity, scale, size, indent, alignment, font and
// background colour.
TEST_F(LayoutText, ListBoxesTakeTheirPlaceSizeAndText)
{
    RefPtr<ScreenLayout> layout =
        load("<listBox name='Users' x='5' y='6' opacity='0.5' scaleX='2' width='200' height='120' indent='4'"
             " xAlign='right' font='fonts/f.xml' backgroundColor='0,0,0,128' overSound='../sounds/x.ogg'/>");
    auto* list = find<engine::ListBox>(layout.get(), "users");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getName(), "Users");
    EXPECT_EQ(list->getPosition(), engine::Vector2<float>(5, 6));
    EXPECT_FLOAT_EQ(list->getAlpha(), 0.5f);
    // scaleX='2' leaves y at 1.
    EXPECT_EQ(list->getScale(), engine::Vector2<float>(2, 1));
    EXPECT_FLOAT_EQ(list->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(list->getHeight(), 120.0f);
    EXPECT_EQ(list->getTextIndent(), 4);
    // xAlign 'right' gives 2, the same value as on text items.
    EXPECT_EQ(list->getTextAlign(), 2);
    EXPECT_EQ(list->getFont(), font());
    EXPECT_EQ(list->getBackgroundColor(), byte(0, 0, 0, 128));
}

// A table resolves backgroundColor through the theme's named colours and builds one column per
// column element inside it.
TEST_F(LayoutText, TablesTakeTheirRowsColoursAndColumns)
{
    RefPtr<Theme> theme = new Theme;
    theme->addColor("ink", engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    RefPtr<ScreenLayout> layout =
        load("<table name='Scores' x='7' y='8' font='fonts/f.xml' backgroundColor='ink' textColor='0,255,0'"
             " selectionTextColor='ink'>"
             "<column name='Name' width='120'/><column name='Score' width='60' xAlign='right'/></table>"
             "<column name='late'/>"
             "<table name='plain' selectionTextColor='1,2,3'/>",
             theme.get());
    auto* table = find<engine::Table>(layout.get(), "scores");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getName(), "Scores");
    EXPECT_EQ(table->getPosition(), engine::Vector2<float>(7, 8));
    // No rows attribute is given, so this is the table's own row count.
    EXPECT_EQ(table->getRows(), 10);
    EXPECT_EQ(table->getBackgroundColor(), engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    // No selection background is given, so it follows the background colour.
    EXPECT_EQ(table->getSelectionBackgroundColor(), table->getBackgroundColor());
    // selectionTextColor does not look up theme names, so 'ink' fails and the text colour green is
    // used.
    EXPECT_EQ(table->getSelectionTextColor(), engine::Color(0, 1, 0, 1)) << "a word is no number: the text colour";
    ASSERT_EQ(table->getColumnCount(), 2);
    EXPECT_EQ(table->getColumn(0)->name, "Name");
    EXPECT_EQ(table->getColumn(0)->width, 120);
    EXPECT_EQ(table->getColumn(0)->align, 0);
    // xAlign 'right' gives 2; the first column had none and keeps 0.
    EXPECT_EQ(table->getColumn(1)->align, 2);
    auto* plain = find<engine::Table>(layout.get(), "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getColumnCount(), 0) << "a column after the end tag is ignored";
    EXPECT_EQ(plain->getSelectionTextColor(), byte(1, 2, 3));
    // Only the two tables are built; a column element outside a table adds nothing.
    EXPECT_EQ(layout->getChildCount(), 2);
}
