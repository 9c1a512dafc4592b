// Bitmap fonts: reading descriptions, placing glyph cells, measuring text,
// and laying text out glyph by glyph in the draw context.

#include "engine/Exception.h"
#include "engine/Font.h"
#include "engine/RefPtr.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

using engine::DrawState;
using engine::Font;
using engine::Rect;
using testsupport::RecordingDrawContext;
using testsupport::TestSurface;

namespace {

class Fonts : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // Names in these tests resolve under the temporary directory the files are written to.
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
    }

    // A font over a blank image of the given width.
    RefPtr<Font> fontOver(int imageWidth, int gap, int height)
    {
        RefPtr<Font> font = new Font(&engine());
        RefPtr<TestSurface> image = new TestSurface(imageWidth, 64, "glyphs");
        font->setImage(image.get());
        // setMetrics takes height, space width, gap, then the left, right, top and bottom
        // overlaps, as the layout tests' values show; here only height and gap are set.
        font->setMetrics(height, 0, gap, 0, 0, 0, 0);
        return font;
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(Fonts, CellsPackLeftToRightAndWrapAtTheImagesRightEdge)
{
    RefPtr<Font> font = fontOver(100, 1, 10);
    for (char c : {'a', 'b', 'c', 'd'})
        font->addGlyph(c, 0, 30, 0);
    EXPECT_EQ(font->getGlyphRect('a'), Rect<int>(1, 1, 31, 11));
    EXPECT_EQ(font->getGlyphRect('b'), Rect<int>(33, 1, 63, 11));
    EXPECT_EQ(font->getGlyphRect('c'), Rect<int>(65, 1, 95, 11));
    EXPECT_EQ(font->getGlyphRect('d'), Rect<int>(1, 13, 31, 23));
}

TEST_F(Fonts, ZeroBodyIsMissingAndARepeatedCharacterTakesANewCell)
{
    RefPtr<Font> font = fontOver(100, 0, 8);
    // A body width of 0 gives no glyph. Adding y twice takes a second cell: the first covers 0 to
    // 5, the second 5 to 11, and the width becomes 2+6+3 = 11.
    font->addGlyph('x', 1, 0, 1);
    EXPECT_FALSE(font->hasGlyph('x'));
    font->addGlyph('y', 1, 5, 1);
    font->addGlyph('y', 2, 6, 3);
    EXPECT_EQ(font->getGlyphRect('y'), Rect<int>(5, 0, 11, 8));
    EXPECT_EQ(font->getCharWidth('y'), 11);
}

TEST_F(Fonts, HighCharactersHaveTheirOwnGlyphs)
{
    // Glyph tables are indexed by the unsigned byte.
    RefPtr<Font> font = fontOver(200, 0, 8);
    // 0xE9 takes the cell from 0 to 7 and 0xFF the cell from 7 to 10, so the text width is 1+7+1 =
    // 9 plus 0+3+0 = 3. 0x69 differs from 0xE9 only in the top bit and must not find its glyph.
    font->addGlyph(static_cast<char>(0xE9), 1, 7, 1);
    font->addGlyph(static_cast<char>(0xFF), 0, 3, 0);
    EXPECT_TRUE(font->hasGlyph(static_cast<char>(0xE9)));
    EXPECT_FALSE(font->hasGlyph(static_cast<char>(0x69)));
    EXPECT_EQ(font->getGlyphRect(static_cast<char>(0xFF)), Rect<int>(7, 0, 10, 8));
    EXPECT_EQ(font->getTextWidth("\xE9\xFF"), 9 + 3);
}

TEST_F(Fonts, TextWidthSumsCharWidthsWithOverlapsAndSpaces)
{
    RefPtr<Font> font = fontOver(100, 0, 8);
    // With space width 3 and left and right overlaps of 1, a space adds 3 and A measures 1+4+2
    // minus both overlaps, which is 5, so "A A" is 5+3+5 = 13.
    font->setMetrics(8, 3, 0, 1, 1, 0, 0);
    font->addGlyph('A', 1, 4, 2);
    EXPECT_EQ(font->getTextWidth(""), 0);
    EXPECT_EQ(font->getTextWidth(nullptr), 0);
    EXPECT_EQ(font->getTextWidth("   "), 9);
    EXPECT_EQ(font->getCharWidth('A'), 5);
    EXPECT_EQ(font->getTextWidth("A A"), 13);
}

TEST_F(Fonts, DescriptionIsReadWithCaseInsensitiveAttributes)
{
    engine().setImageSize("fonts/small.png", 20, 40);
    // Attribute names match in any case but element names do not, so the Glyph line adds nothing.
    // With gap 1 on a 20-wide image, A spans 1 to 7 and B spans 9 to 17; D would reach 27, so it
    // starts a new row at y 1+9+1+1 = 12.
    dir.write("fonts/small.xml",
              "<font face='Test' image='fonts/small.png' height='9' SPACEWIDTH='4' gap='1'"
              " leftOverlap='1' rightoverlap='2' topOverlap='3' bottomOverlap='4'>\n"
              "  <glyph char='65' a='1' b='6' c='1'/>\n"
              "  <glyph char='322' a='0' b='8' c='0'/>\n"   // 322 & 0xFF = 'B'
              "  <Glyph char='67' a='0' b='8' c='0'/>\n"    // element names are exact
              "  <glyph char='68' a='0' b='8' c='0'/>\n"
              "</font>\n");
    engine::Font* font = engine().getFont("fonts/small.xml");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getHeight(), 9);
    EXPECT_EQ(font->getSpaceWidth(), 4);
    EXPECT_EQ(font->getGap(), 1);
    EXPECT_EQ(font->getLeftOverlap(), 1);
    EXPECT_EQ(font->getRightOverlap(), 2);
    EXPECT_EQ(font->getTopOverlap(), 3);
    EXPECT_EQ(font->getBottomOverlap(), 4);
    ASSERT_NE(font->getImage(), nullptr);
    EXPECT_EQ(font->getImage()->getName(), "fonts/small.png");
    EXPECT_EQ(font->getGlyphRect('A'), Rect<int>(1, 1, 7, 10));
    EXPECT_EQ(font->getGlyphRect('B'), Rect<int>(9, 1, 17, 10));
    EXPECT_FALSE(font->hasGlyph('C'));
    EXPECT_EQ(font->getGlyphRect('D'), Rect<int>(1, 12, 9, 21)) << "20 wide: the third cell wraps";
}

TEST_F(Fonts, UnreadableImageGivesEveryGlyphARowOfItsOwn)
{
    // The unreadable image has width 0, so even the first glyph cannot fit on row one and moves to
    // y 13. B follows at y 25, since each row takes 10 plus two gaps.
    dir.write("f.xml", "<font image='missing.png' height='10' gap='1'><glyph char='65' b='5'/>"
                       "<glyph char='66' b='5'/></font>");
    RefPtr<Font> font = engine().createFont("f.xml");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getImage()->getWidth(), 0);
    EXPECT_EQ(font->getGlyphRect('A'), Rect<int>(1, 13, 6, 23));
    EXPECT_EQ(font->getGlyphRect('B'), Rect<int>(1, 25, 6, 35));
}

// A font element that names no image still places its glyphs (as on an
// image 0 pixels wide), so text measures; drawing shows nothing.
TEST_F(Fonts, FontElementWithoutAnImage)
{
    // The widths are A 1+5+2 = 8, B 4 and a space 3, so "AB A" is 8+4+3+8 = 23. A font with no
    // image issues no blits.
    dir.write("bare.xml", "<font height='10' gap='1' spaceWidth='3'><glyph char='65' a='1' b='5' c='2'/>"
                          "<glyph char='66' b='4'/></font>");
    RefPtr<Font> font = engine().createFont("bare.xml");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getImage(), nullptr);
    EXPECT_EQ(font->getGlyphRect('A'), Rect<int>(1, 13, 6, 23));
    EXPECT_EQ(font->getGlyphRect('B'), Rect<int>(1, 25, 5, 35));
    EXPECT_EQ(font->getTextWidth("AB A"), 8 + 4 + 3 + 8);
    EXPECT_FALSE(engine().logContains("comes before the font element")) << engine().getLog();

    RecordingDrawContext dc;
    dc.getState().setFont(font.get());
    dc.drawText("AB");
    EXPECT_TRUE(dc.blits().empty());
}

TEST_F(Fonts, GlyphBeforeTheFontElementIsIgnoredWithAWarning)
{
    // Glyph 65 comes before the font element, so it is skipped and logged; glyph 66 comes after it
    // and gets its cell.
    dir.write("early.xml", "<glyphs><glyph char='65' a='1' b='5' c='1'/>"
                           "<font image='late.png' height='8'/><glyph char='66' b='5'/></glyphs>");
    engine().setImageSize("late.png", 64, 8);
    RefPtr<Font> font = engine().createFont("early.xml");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->hasGlyph('A'));
    EXPECT_TRUE(font->hasGlyph('B'));
    EXPECT_TRUE(engine().logContains("Font glyph 65 comes before the font element's image; glyph ignored\n"))
        << engine().getLog();
}

TEST_F(Fonts, MissingOrMalformedResourceLoadsNothingWithoutThrowing)
{
    // Resource loads report both missing and malformed files as false. loadFromFile throws on a
    // malformed file and returns false on a missing one.
    dir.write("broken.xml", "<font image='x.png'><glyph char='65' b='3'>");
    RefPtr<Font> font = new Font(&engine());
    EXPECT_FALSE(font->loadFromResource("absent.xml"));
    EXPECT_FALSE(font->loadFromResource("broken.xml"));
    EXPECT_EQ(engine().getFont("broken.xml"), nullptr);
    EXPECT_THROW(font->loadFromFile(dir.file("broken.xml")), engine::Exception);
    EXPECT_FALSE(font->loadFromFile(dir.file("absent.xml")));
}

TEST_F(Fonts, AbsurdNumbersFromAFileGiveMissingGlyphsNotOverflow)
{
    // Cells this large cannot fit and a negative body width is refused, so neither glyph exists
    // and the text measures 0.
    dir.write("huge.xml", "<font image='g.png' height='2147483647' gap='2147483647'>"
                          "<glyph char='65' a='2147483647' b='2147483647' c='2147483647'/>"
                          "<glyph char='66' b='-5'/></font>");
    engine().setImageSize("g.png", 16, 16);
    RefPtr<Font> font = engine().createFont("huge.xml");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->hasGlyph('A'));
    EXPECT_FALSE(font->hasGlyph('B'));
    EXPECT_EQ(font->getTextWidth("AB"), 0);
}

// --- text layout -------------------------------------------------------------------------

namespace {

// Glyphs 'A' (1, 4, 2) and 'B' (0, 5, 1) at (0, 0, 4, 8) and (4, 0, 9, 8);
// overlaps left 1, right 1, top 2; space width 3. "AB A" is 17 wide.
RefPtr<Font> layoutFont(engine::Engine* engine, RefPtr<TestSurface>& image)
{
    RefPtr<Font> font = new Font(engine);
    image = new TestSurface(64, 8, "glyphs");
    font->setImage(image.get());
    font->setMetrics(8, 3, 0, 1, 1, 2, 0);
    font->addGlyph('A', 1, 4, 2);
    font->addGlyph('B', 0, 5, 1);
    return font;
}

struct Placed {
    Rect<int> glyph;
    float x, y;
};

// Reduces each recorded blit to its source rectangle and position, in draw order.
std::vector<Placed> placed(const RecordingDrawContext& dc)
{
    std::vector<Placed> out;
    for (const auto& op : dc.blits())
        out.push_back({op.source, op.x, op.y});
    return out;
}

} // namespace

TEST_F(Fonts, DrawTextPlacesEachGlyphByAlignmentScaleAndOverlaps)
{
    RefPtr<TestSurface> image;
    RefPtr<Font> font = layoutFont(&engine(), image);
    const Rect<int> A(0, 0, 4, 8), B(4, 0, 9, 8);

    struct Case {
        const char* what;
        int hAlign, vAlign;
        float scale, x, y;
        std::vector<Placed> expected;
    };
    // In the scaled case A lands at 10 - 1*2 + 1*2 = 10, with both the left overlap and A's a
    // doubled. After A's width of 5*2 the pen is at 20, so B lands at 20 - 2 = 18. B's 4*2 plus an
    // unscaled space of 3 bring the last A to 31. Right alignment starts at 100 - 17 = 83, and
    // centring starts at 50 - 8.5 = 41.5.
    const Case cases[] = {
        {"left top, scaled: spaces advance unscaled", 0, 0, 2, 10, 20,
         {{A, 10, 16}, {B, 18, 16}, {A, 31, 16}}},
        {"right bottom: the text ends at x", 2, 2, 1, 100, 50, {{A, 83, 44}, {B, 87, 44}, {A, 95, 44}}},
        {"centre centre: no overlap term", 1, 1, 1, 50, 50, {{A, 41.5f, 46}, {B, 45.5f, 46}, {A, 53.5f, 46}}},
    };
    for (const Case& c : cases) {
        RecordingDrawContext dc;
        DrawState& s = dc.getState();
        s.setFont(font.get());
        s.setHAlign(c.hAlign);
        s.setVAlign(c.vAlign);
        s.scale = {c.scale, c.scale};
        dc.drawText("AB A", c.x, c.y);
        const auto got = placed(dc);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].glyph, c.expected[i].glyph) << c.what << " glyph " << i;
            EXPECT_FLOAT_EQ(got[i].x, c.expected[i].x) << c.what << " glyph " << i;
            EXPECT_FLOAT_EQ(got[i].y, c.expected[i].y) << c.what << " glyph " << i;
        }
        // Every glyph is copied from the font's image.
        for (const auto& op : dc.blits())
            EXPECT_EQ(op.surface, image.get());
    }
}

TEST_F(Fonts, DrawTextNeedsAFontAndDrawCharDrawsOneGlyph)
{
    RefPtr<TestSurface> image;
    RefPtr<Font> font = layoutFont(&engine(), image);
    RecordingDrawContext dc;
    // With no font set, drawText draws nothing.
    dc.drawText("AB");
    EXPECT_TRUE(dc.blits().empty());
    dc.getState().setFont(font.get());
    dc.drawChar('B');
    ASSERT_EQ(dc.blits().size(), 1u);
    EXPECT_EQ(dc.blits()[0].source, Rect<int>(4, 0, 9, 8));
    // drawChar with no position draws at 0,0, moved left by the left overlap of 1 and up by the
    // top overlap of 2; B's a is 0.
    EXPECT_FLOAT_EQ(dc.blits()[0].x, -1);
    EXPECT_FLOAT_EQ(dc.blits()[0].y, -2);
}

TEST_F(Fonts, FacadeCreatesTheseFontsThroughItsFactory)
{
    // Font::create is the default factory, so createFileFont builds this Font class, bound to this
    // engine.
    EXPECT_EQ(engine().getFontFactory(), &Font::create);
    dir.write("plain.xml", "<font image='p.png' height='5'/>");
    RefPtr<Font> font = engine().createFileFont(dir.file("plain.xml"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getHeight(), 5);
    EXPECT_EQ(font->getEngine(), &engine());
}
