// The text item: splitting and wrapping lines, bounds by alignment, drawing
// lines with shadow, underline and strikethrough, numbers and times.

#include "tests/support/FixedWidthFont.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Rect;
using testsupport::RecordingDrawContext;

namespace {

class TextItems : public testsupport::HeadlessEngineTest {
protected:
    // Every character 10 pixels wide, spaces too; lines 10 pixels high.
    RefPtr<TextItem> item(const std::string& text, int wrap = 0)
    {
        // The font is set before the string because text set without a font is only kept, not
        // split into lines.
        RefPtr<TextItem> t = new TextItem;
        t->setWrapWidth(wrap);
        t->setFont(font.get());
        t->setString(text);
        return t;
    }

    // Draws the item as a container would and returns what was drawn.
    std::vector<RecordingDrawContext::Op> drawn(TextItem* t)
    {
        // Clears earlier ops and wraps both draw calls in a push and pop, so state changes made by
        // draw do not carry into the next call.
        ctx.clearOps();
        ctx.pushState();
        t->draw(&ctx);
        t->drawContent(&ctx);
        ctx.popState();
        return ctx.ops();
    }

    // One font shared by every item the fixture builds.
    RefPtr<engine::Font> font = testsupport::makeFixedWidthFont(&engine(), 10, 12, 10, 1, 1);
    RecordingDrawContext ctx;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(TextItems, SplitsAtBackslashN)
{
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"A\\nB", {"A", "B"}},
        {"A\\n", {"A", ""}},
        {"", {""}},
        {"one\\ntwo\\nthree", {"one", "two", "three"}},
        {"no\\break", {"no\\break"}},
    };
    // The text holds a backslash followed by n, not a newline; a trailing one yields an empty last
    // line, empty text yields one empty line, and a backslash before any other character stays in
    // the text.
    for (const auto& c : cases)
        EXPECT_EQ(item(c.text)->getLines(), c.lines) << c.text;
}

TEST_F(TextItems, WrapsAtTheLastSpaceAndBreaksLongWordsWithoutLosingCharacters)
{
    const struct {
        const char* text;
        int wrap;
        Lines lines;
    } cases[] = {
        // The space is dropped; the rest starts the next line.
        {"aaa bbb", 45, {"aaa", "bbb"}},
        // A word longer than the width breaks between characters.
        {"abcdefg", 25, {"ab", "cd", "ef", "g"}},
        // Reaching the width already breaks.
        {"aaa", 30, {"aa", "a"}},
        {"aaa", 31, {"aaa"}},
        // Breaks at backslash-n still apply.
        {"ab\\ncd", 100, {"ab", "cd"}},
        {"aa bb cc dd", 55, {"aa bb", "cc dd"}},
    };
    // Lines must stay narrower than the width: at 45, 'aaa ' would be 40 wide, so the break falls
    // at the space; at 30, 'aaa' is exactly 30 and breaks, while at 31 it fits; at 55, 'aa bb' is
    // 50 and 'aa bb ' is 60.
    for (const auto& c : cases)
        EXPECT_EQ(item(c.text, c.wrap)->getLines(), c.lines) << c.text << " at " << c.wrap;
}

TEST_F(TextItems, WrapNeverMakesAnEmptyLineForACharacterWiderThanTheWidth)
{
    // A width of 5 is below one 10 pixel character, so each line still takes one character rather
    // than none.
    EXPECT_EQ(item("ab", 5)->getLines(), (Lines{"a", "b"}));
}

TEST_F(TextItems, TextWithoutAFontIsReportedKeptAndSplitWhenTheFontArrives)
{
    RefPtr<TextItem> t = new TextItem;
    t->setName("label");
    t->setString("x\\ny");
    // The exact log line names the item and quotes the string as given; the lines stay empty until
    // setFont splits the kept string.
    EXPECT_TRUE(engine().logContains(
        "setting Item String on a Text Item with no font! (name:\"label\" string:\"x\\ny\")\n"));
    EXPECT_TRUE(t->getLines().empty());
    EXPECT_EQ(t->getString(), "x\\ny");
    t->setFont(font.get());
    EXPECT_EQ(t->getLines(), (Lines{"x", "y"}));
}

TEST_F(TextItems, ANamelessEmptyTextWithoutFontIsNotReported)
{
    RefPtr<TextItem> t = new TextItem;
    t->setString("");
    // With no name and empty text, nothing is logged.
    EXPECT_FALSE(engine().logContains("no font"));
}

TEST_F(TextItems, BoundsFollowTheAlignmentAboutThePosition)
{
    RefPtr<TextItem> t = item("abc\\nde");  // 30 wide, two lines of 10
    t->setPosition(100.0f, 50.0f);
    const struct {
        int x, y;
        Rect<float> box;
    } cases[] = {
        {0, 0, {100, 50, 130, 70}},
        {1, 1, {85, 40, 115, 60}},
        {2, 2, {70, 30, 100, 50}},
    };
    // 'abc' is 30 wide and two lines are 20 high; align 1 centres the box on (100, 50), giving
    // 85..115 and 40..60, and align 2 puts the position at the right and bottom edges.
    for (const auto& c : cases) {
        t->setXAlign(c.x);
        t->setYAlign(c.y);
        // Each alignment change is expected to mark the bounds dirty without changing the split
        // lines.
        EXPECT_TRUE(t->getSubtreeFlags() & engine::Component::FLAG_BOUNDS_DIRTY);
        t->updateBounds();
        EXPECT_EQ(t->getBounds(), c.box) << c.x << "," << c.y;
        EXPECT_EQ(t->getLines(), (Lines{"abc", "de"}));
    }
    // At scale 2 with align 2 the box is 60 by 40 and ends at (100, 50), so it starts at (40, 10).
    t->setScale(2.0f);
    t->updateBounds();
    EXPECT_EQ(t->getBounds(), Rect<float>(40, 10, 100, 50));
}

TEST_F(TextItems, AMiddleAlignedBlockOfThreeLinesStartsOneLineAbove)
{
    RefPtr<TextItem> t = item("a\\nb\\nc");
    t->setPosition(0.0f, 50.0f);
    t->setYAlign(1);
    std::vector<float> ys;
    for (const auto& op : drawn(t.get()))
        if (op.kind == RecordingDrawContext::Kind::Text)
            ys.push_back(op.origin.y + op.y);
    // Three middle-aligned lines put the centre line at the position, so the first sits one 10
    // pixel line above.
    EXPECT_EQ(ys, (std::vector<float>{40.0f, 50.0f, 60.0f}));

    RefPtr<TextItem> single = item("a");
    single->setPosition(0.0f, 50.0f);
    single->setYAlign(1);
    const auto ops = drawn(single.get());
    ASSERT_FALSE(ops.empty());
    // A single line keeps the position and passes middle alignment in the draw state's vertical
    // flags instead.
    EXPECT_EQ(ops[0].origin.y, 50.0f);
    EXPECT_EQ(ops[0].flags & engine::DrawState::kVAlignMask, 1u << engine::DrawState::kVAlignShift);
}

TEST_F(TextItems, TheShadowIsDrawnFirstInBlackAtReducedOpacityAndOffset)
{
    RefPtr<TextItem> t = item("hi");
    t->setPosition(10.0f, 20.0f);
    t->setAlpha(0.8f);
    t->setStyle(TextItem::STYLE_SHADOW);
    std::vector<RecordingDrawContext::Op> texts;
    for (const auto& op : drawn(t.get()))
        if (op.kind == RecordingDrawContext::Kind::Text)
            texts.push_back(op);
    ASSERT_EQ(texts.size(), 2u);
    // The shadow is offset by 2 on each axis, drawn in add mode with -1 on every colour channel,
    // and at half the item's alpha.
    EXPECT_EQ(texts[0].origin, engine::Vector2<float>(12.0f, 22.0f));
    EXPECT_EQ(texts[0].colorMode, engine::DrawState::kColorAdd);
    EXPECT_EQ(texts[0].color, engine::Color(-1.0f, -1.0f, -1.0f, 1.0f));
    EXPECT_FLOAT_EQ(texts[0].alpha, 0.8f * 0.5f);
    EXPECT_EQ(texts[1].origin, engine::Vector2<float>(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(texts[1].alpha, 0.8f);
    EXPECT_EQ(texts[1].colorMode, 0);
}

TEST_F(TextItems, UnderlineAndStrikethroughSitByAlignment)
{
    const struct {
        int x, y, style;
        Rect<int> rule;
    } cases[] = {
        {0, 0, TextItem::STYLE_STRIKETHROUGH, {0, 5, 30, 6}},
        {0, 0, TextItem::STYLE_UNDERLINE, {0, 10, 30, 11}},
        {1, 1, TextItem::STYLE_STRIKETHROUGH, {-15, 0, 15, 1}},
        {1, 1, TextItem::STYLE_UNDERLINE, {-15, 5, 15, 6}},
        {2, 2, TextItem::STYLE_STRIKETHROUGH, {-30, -5, 0, -4}},
        {2, 2, TextItem::STYLE_UNDERLINE, {-30, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        RefPtr<TextItem> t = item("abc");
        t->setXAlign(c.x);
        t->setYAlign(c.y);
        t->setStyle(c.style);
        std::vector<Rect<int>> fills;
        for (const auto& op : drawn(t.get()))
            if (op.kind == RecordingDrawContext::Kind::FillRect)
                fills.push_back(op.rect);
        ASSERT_EQ(fills.size(), 1u);
        // For 'abc', 30 wide with 10 pixel lines, the strikethrough sits half a line below the top
        // and the underline a full line below, both one pixel high; align 1 and 2 move both left
        // by 15 and 30 and up by 5 and 10.
        EXPECT_EQ(fills[0], c.rule) << c.x << "," << c.y << " style " << c.style;
    }
}

TEST_F(TextItems, NothingIsDrawnWhenHiddenTransparentOrEmpty)
{
    RefPtr<TextItem> hidden = item("x");
    hidden->setVisible(false);
    EXPECT_TRUE(drawn(hidden.get()).empty());
    RefPtr<TextItem> clear = item("x");
    clear->setAlpha(0.0f);
    EXPECT_TRUE(drawn(clear.get()).empty());
    RefPtr<TextItem> empty = item("");
    EXPECT_TRUE(drawn(empty.get()).empty());
}

TEST_F(TextItems, NumbersAreGroupedAndTimesShowMinutesAndHoursWhenNeeded)
{
    RefPtr<TextItem> t = new TextItem;  // no font needed
    t->setNumber(1234567, "Score: ");
    // setNumber groups digits by threes and fills the lines even without a font, unlike setString.
    EXPECT_EQ(t->getString(), "Score: 1,234,567");
    EXPECT_EQ(t->getLines(), (Lines{"Score: 1,234,567"}));
    t->setNumber(-42, "");
    EXPECT_EQ(t->getString(), "-42");

    const struct {
        int seconds;
        bool minutes;
        const char* text;
    } times[] = {{75, false, "1:15"}, {3725, false, "1:02:05"}, {5, false, "5"}, {5, true, "0:05"}};
    for (const auto& c : times) {
        // 3725 seconds is 1 hour, 2 minutes and 5 seconds; under a minute only the seconds show
        // unless the second argument asks for minutes, as in 0:05.
        t->setTime(c.seconds, c.minutes);
        EXPECT_EQ(t->getString(), c.text);
    }
}
