// List boxes and tables: rows under the mouse, selection, activation, hover,
// scrolling, drawing of rows and highlights, the table's empty text and preview.

#include "engine/Font.h"
#include "engine/ListBox.h"
#include "engine/ListModel.h"
#include "engine/MouseEvent.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Table.h"
#include "engine/TableModel.h"
#include "engine/UpdateContext.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color;
using engine::DrawState;
using engine::Font;
using engine::ListBox;
using engine::Rect;
using engine::Table;
using engine::Vector2;
using testsupport::RecordingDrawContext;
using testsupport::TestSurface;

namespace {

// List model over a vector of strings where entry i reads "item" followed by i, so Items(3) holds
// item0, item1 and item2. getCount reads the vector's size on every call, so tests shrink the
// model by resizing items directly.
class Items : public engine::ListModel {
public:
    explicit Items(int count)
    {
        for (int i = 0; i < count; ++i)
            items.push_back("item" + std::to_string(i));
    }
    int getCount() override { return static_cast<int>(items.size()); }
    // at() throws std::out_of_range for an index outside the vector, so any row the box asks for
    // must be below getCount.
    void getItemText(std::string& out, int index) override { out = items.at(static_cast<std::size_t>(index)); }
    std::vector<std::string> items;
};

// Counts the sounds it would play.
class CountingListBox : public ListBox {
public:
    // Each hook bumps its counter and then calls the base version. The box's own sound handling
    // still runs, and the counters show how often the box asked for a sound.
    void playHoverSound() override
    {
        ++hoverSounds;
        ListBox::playHoverSound();
    }
    void playPressSound() override
    {
        ++pressSounds;
        ListBox::playPressSound();
    }
    int hoverSounds = 0;
    int pressSounds = 0;
};

// Every printable character 4 wide; lines of the given height.
RefPtr<Font> textFont(int height)
{
    RefPtr<Font> font = new Font(engine::getEngine());
    RefPtr<TestSurface> image = new TestSurface(1024, 64, "text");
    font->setImage(image.get());
    // The first metric is the line height that the list box uses as its row height. textFont(20)
    // gives the 20-pixel rows behind the five visible rows of a box 100 high.
    font->setMetrics(height, 4, 0, 0, 0, 0, 0);
    // Glyphs cover codes 33 to 126, so the space character gets none.
    for (int c = 33; c < 127; ++c)
        font->addGlyph(static_cast<char>(c), 0, 4, 0);
    return font;
}

class ListBoxes : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // A 20-pixel font in a box 120 by 100 at (50, 100) shows five rows. A point d pixels below
        // the top falls on row d / 20, so press(45) hits row 2.
        font = textFont(20);
        box = new CountingListBox;
        items = new Items(10);
        box->setFont(font.get());
        box->setModel(items.get());
        box->setPosition(50, 100);
        box->setSize(120, 100);
        // Receiver keeps every index the two signals carry, in order, so tests can compare whole
        // sequences.
        box->selected.connect(&receiver, &Receiver::onSelected);
        box->activated.connect(&receiver, &Receiver::onActivated);
    }

    // A mouse event at d pixels below the box's top, in the parent's coordinates.
    engine::MouseEvent at(float d)
    {
        engine::MouseEvent e;
        // x = 60 lies inside the box's span of 50 to 170. y is measured from the box's top at 100,
        // not from its own origin.
        e.position = {60, 100 + d};
        return e;
    }
    void press(float d)
    {
        engine::MouseEvent e = at(d);
        box->onMouseDown(&e);
    }
    void hover(float d)
    {
        engine::MouseEvent e = at(d);
        box->onMouseMove(&e);
    }

    struct Receiver : sigslot::HasSlots {
        void onSelected(int i) { selected.push_back(i); }
        void onActivated(int i) { activated.push_back(i); }
        std::vector<int> selected, activated;
    } receiver;

    RefPtr<Font> font;
    RefPtr<CountingListBox> box;
    RefPtr<Items> items;
};

} // namespace

// A list box whose sounds could not be registered used to say nothing.
TEST_F(ListBoxes, SoundsThatCannotBeRegisteredAreLoggedWithTheReason)
{
    // The headless engine has no sound device, so registering the hover sound fails and the
    // warning must carry both the file name and the reason. The empty press sound name is not
    // checked here.
    box->setSounds("sfx/hover.ogg", "");
    EXPECT_TRUE(engine().logContains("Warning: sound file sfx/hover.ogg missing or invalid: no sound device\n"))
        << engine().getLog();
}

TEST_F(ListBoxes, RowUnderThePointCountsFromTheFirstVisibleRow)
{
    // Rows are 20 high from y = 100, so offset 99 is row 4. Offset 100 is the box's bottom edge
    // and y = 99 is above the top, so both give -1.
    EXPECT_EQ(box->rowAt({60, 100 + 99}), 4);
    EXPECT_EQ(box->rowAt({60, 100 + 100}), -1);
    EXPECT_EQ(box->rowAt({60, 99}), -1);
    // With row 3 scrolled to the top, the same offsets shift by 3: offset 0 gives row 3 and offset
    // 99 gives 4 + 3 = 7.
    box->setFirstVisible(3);
    EXPECT_EQ(box->rowAt({60, 100}), 3);
    EXPECT_EQ(box->rowAt({60, 100 + 99}), 7);
    // Starting from row 8, offset 40 is visible row 2, which is row 8 + 2 = 10, and the ten-item
    // model has no such row.
    box->setFirstVisible(8);
    EXPECT_EQ(box->rowAt({60, 100 + 40}), -1) << "past the model's last item";
}

TEST_F(ListBoxes, PressSelectsAndASecondPressSoonAfterActivates)
{
    // Ticks start at a fixed value so the double-press window is measured from a known time.
    // press(45) selects row 45 / 20 = 2.
    engine().setTicks(100000);
    press(45);
    EXPECT_EQ(box->getSelectedIndex(), 2);
    engine().advanceTicks(65535);  // one second
    // Offsets 50 and 41 both land on row 2 within the window of the previous press. Each of these
    // presses activates row 2 without a new selection, and the press sound is expected only once,
    // for the first press.
    press(50);
    engine().advanceTicks(65535);
    press(41);
    EXPECT_EQ(receiver.selected, std::vector<int>{2});
    EXPECT_EQ(receiver.activated, (std::vector<int>{2, 2}));
    EXPECT_EQ(box->pressSounds, 1);

    // Two seconds later, outside the window, the next press on row 2 neither activates nor
    // reselects. press(65) then picks row 3 as a fresh selection, even though it comes soon after
    // the previous press.
    engine().advanceTicks(2 * 65535);  // too late for a double press
    press(41);
    EXPECT_EQ(receiver.activated.size(), 2u);
    press(65);
    EXPECT_EQ(receiver.selected, (std::vector<int>{2, 3}));
    EXPECT_EQ(receiver.activated.size(), 2u) << "another row is a selection, not an activation";
}

TEST_F(ListBoxes, DoublePressOnEmptySpaceWithNothingSelectedActivatesNothing)
{
    // With only two items, offset 90 (row 4) is empty space. rowAt gives -1, so both presses find
    // nothing to select or activate.
    items->items.resize(2);
    engine().setTicks(1000);
    press(90);
    press(90);
    EXPECT_TRUE(receiver.activated.empty());
    EXPECT_TRUE(receiver.selected.empty());
    EXPECT_EQ(box->getSelectedIndex(), -1);
}

TEST_F(ListBoxes, HoverReplaysItsSoundOnlyWhenTheRowChanges)
{
    // Offsets 5 and 15 are both on row 0, so only the first move plays a sound.
    hover(5);
    hover(15);
    EXPECT_EQ(box->getHoverIndex(), 0);
    EXPECT_EQ(box->hoverSounds, 1);
    hover(25);
    EXPECT_EQ(box->getHoverIndex(), 1);
    EXPECT_EQ(box->hoverSounds, 2);
    // Offset 150 lies below the 100-pixel box, which clears the hover without a sound. Coming back
    // to row 1 then counts as a change and plays the third sound.
    hover(150);
    EXPECT_EQ(box->getHoverIndex(), -1);
    hover(25);
    EXPECT_EQ(box->hoverSounds, 3);
    // A null event is accepted and clears the hover.
    box->onMouseLeave(nullptr);
    EXPECT_EQ(box->getHoverIndex(), -1);
}

TEST_F(ListBoxes, FontOfHeightZeroCountsAsOnePixelRows)
{
    // A height of 0 is raised to 1-pixel rows, so offset 7.5 truncates to row 7. The 100-pixel box
    // could show 100 rows, but the model fills only 10.
    box->setFont(textFont(0).get());
    EXPECT_EQ(box->getLineHeight(), 1);
    EXPECT_EQ(box->rowAt({60, 100 + 7.5f}), 7);
    RecordingDrawContext dc;
    box->drawContent(&dc);
    EXPECT_EQ(dc.texts().size(), 10u);
}

TEST_F(ListBoxes, DrawsBackgroundSelectionBarAndRowTextsInTheirColours)
{
    const Color background(0.1f, 0.1f, 0.1f), text(0.9f, 0.9f, 0.9f), hoverText(1, 1, 0), bar(0, 0, 0.5f),
        selectedText(1, 1, 1), selectedHover(0, 1, 1);
    box->setBackgroundColor(background);
    box->setTextColor(text);
    box->setHoverTextColor(hoverText);
    box->setSelectionColor(bar);
    box->setSelectedTextColor(selectedText);
    box->setSelectedHoverTextColor(selectedHover);
    box->setTextIndent(6);
    // With row 2 at the top, offset 25 is visible row 1 (item 3, selected) and offset 45 is
    // visible row 2 (item 4, hovered).
    box->setFirstVisible(2);
    press(25);  // row 3
    hover(45);  // row 4

    RecordingDrawContext dc;
    box->drawContent(&dc);
    const auto fills = dc.fills();
    ASSERT_EQ(fills.size(), 2u) << dc.describe();
    // Fills come background first, then the selection bar. Rects read left, top, right, bottom in
    // the box's local space, so the bar spans y 20 to 40, the second visible row.
    EXPECT_EQ(fills[0].rect, Rect<int>(0, 0, 120, 100));
    EXPECT_EQ(fills[0].color, background);
    EXPECT_EQ(fills[1].rect, Rect<int>(0, 20, 120, 40));
    EXPECT_EQ(fills[1].color, bar);
    // The bar is filled with colour mode 0, while every row text uses multiply mode.
    EXPECT_EQ(fills[1].colorMode, 0);

    const auto texts = dc.texts();
    ASSERT_EQ(texts.size(), 5u);
    // Visible rows are items 2 to 6. Item 3 takes the selected text colour, item 4 the hover
    // colour and the rest the plain text colour. Each text sits at x = indent 6 and y = 20 × its
    // visible index.
    const Color expected[] = {text, selectedText, hoverText, text, text};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(texts[i].text, "item" + std::to_string(i + 2));
        EXPECT_EQ(Vector2<float>(texts[i].x, texts[i].y), Vector2<float>(6, 20.0f * i));
        EXPECT_EQ(texts[i].color, expected[i]) << "row " << i + 2;
        EXPECT_EQ(texts[i].colorMode, DrawState::kColorMultiply);
    }

    // Hovering the selected row uses its own colour, distinct from both the selected and the hover
    // colours. clearOps empties the recorder, so index 1 is again item 3.
    hover(25);  // the selected row, hovered
    dc.clearOps();
    box->drawContent(&dc);
    EXPECT_EQ(dc.texts()[1].color, selectedHover);
}

TEST_F(ListBoxes, TextAlignmentPlacesTheAnchor)
{
    box->setTextIndent(6);
    // The anchor is the indent from the left for align 0, the box's centre 120 / 2 = 60 for align
    // 1, and 120 - 6 = 114 for align 2. The align value is also carried in the text's
    // horizontal-align flag bits.
    const float expectedX[] = {6, 60, 114};
    for (int align = 0; align < 3; ++align) {
        box->setTextAlign(align);
        RecordingDrawContext dc;
        box->drawContent(&dc);
        ASSERT_FALSE(dc.texts().empty());
        EXPECT_EQ(dc.texts()[0].x, expectedX[align]);
        EXPECT_EQ(static_cast<int>(dc.texts()[0].flags & DrawState::kHAlignMask), align);
    }
}

TEST_F(ListBoxes, WithoutAModelItShowsSampleRows)
{
    // A box with no model draws placeholder rows. 70 / 20 gives 3 whole rows, all reading Sample,
    // and rowAt finds no row to hit.
    RefPtr<CountingListBox> bare = new CountingListBox;
    bare->setFont(font.get());
    bare->setSize(50, 70);
    RecordingDrawContext dc;
    bare->drawContent(&dc);
    const auto texts = dc.texts();
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& t : texts)
        EXPECT_EQ(t.text, "Sample");
    EXPECT_EQ(bare->rowAt({0, 10}), -1);
}

TEST_F(ListBoxes, BoundsAreThePositionPlusTheSizeAndFollowTheModel)
{
    // Scale 3 leaves the bounds at position plus size: 50 + 120 = 170 and 100 + 100 = 200.
    // updateBounds clears the dirty flag.
    box->setScale(3);
    box->updateBounds();
    EXPECT_EQ(box->getBounds(), Rect<float>(50, 100, 170, 200));
    EXPECT_EQ(box->getSubtreeFlags() & engine::Component::FLAG_BOUNDS_DIRTY, 0u);
    // Emitting the model's changed signal marks the box's bounds dirty again. The count of 2 is
    // the fixture's holder plus the box's.
    items->changed.emit();
    EXPECT_NE(box->getSubtreeFlags() & engine::Component::FLAG_BOUNDS_DIRTY, 0u);
    EXPECT_EQ(items->getRefCount(), 2);
    EXPECT_EQ(box->getClassName(), "Component");
}

TEST_F(ListBoxes, WithoutASoundSystemSoundsAreSilent)
{
    // There is no sound device, yet each hook is still called once and the calls go through
    // without failing.
    box->setSounds("hover.wav", "press.wav");
    hover(5);
    press(5);
    EXPECT_EQ(box->hoverSounds, 1);
    EXPECT_EQ(box->pressSounds, 1);
}

TEST_F(ListBoxes, SceneDeliversPressesInTheParentsCoordinates)
{
    // The panel at (200, 10) puts the box on screen at x 250 to 370 and y 110 to 210, because the
    // box's position is relative to its parent.
    RefPtr<engine::Scene> scene = new engine::Scene;
    scene->setInteractive(true);
    scene->allowInputAlways(scene.get());
    engine::Container* panel = new engine::Container;
    panel->setPosition(200, 10);
    scene->addChild(panel);
    panel->addChild(box.get());
    engine().emitUpdate(0.02f);

    // y 175 is offset 65 inside the box, which is row 3. y 115 is offset 5, which is row 0. The
    // point (10, 10) lies outside the box, so the hover is cleared.
    engine().leftDownSignal.emit(Vector2<int>(260, 10 + 100 + 65));
    EXPECT_EQ(receiver.selected, std::vector<int>{3});
    engine().mouseMoveSignal.emit(Vector2<int>(260, 10 + 100 + 5));
    EXPECT_EQ(box->getHoverIndex(), 0);
    engine().mouseMoveSignal.emit(Vector2<int>(10, 10));
    EXPECT_EQ(box->getHoverIndex(), -1) << "left";
}

// --- tables --------------------------------------------------------------------------

namespace {

// Table model whose cell text is the column name followed by the row, e.g. "s3". rows and
// highlighted are public, so each test sets them before the next frame.
class Scores : public engine::Object, public engine::TableModel {
public:
    int getRowCount() override { return rows; }
    void getCellText(std::string& out, int row, const engine::TableColumn* column) override
    {
        out = column->name + std::to_string(row);
    }
    bool hasRows() override { return rows > 0; }
    void getEmptyText(std::string& out) override { out = "no scores"; }
    int getHighlightedRow() override { return highlighted; }
    int rows = 0;
    int highlighted = 0;
};

class Tables : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // A 12-pixel font in a 5-row table at (30, 40), with columns n, s and d of widths 40, 60
        // and 20 aligned 0, 1 and 2. updateBounds runs once so every test starts with the bounds
        // computed.
        font = textFont(12);
        table = new Table;
        table->setFont(font.get());
        table->setPosition(30, 40);
        table->setRows(5);
        const char* names[] = {"n", "s", "d"};
        const int widths[] = {40, 60, 20};
        for (int i = 0; i < 3; ++i) {
            const int index = table->addColumn();
            table->getColumn(index)->name = names[i];
            table->getColumn(index)->align = i;
            table->setColumnWidth(index, widths[i]);
        }
        model = new Scores;
        table->setModel(model.get());
        table->updateBounds();
    }

    // One update pass. The tests expect the table to read the model's highlighted row here.
    void frame()
    {
        engine::UpdateContext context;
        table->update(&context);
    }

    RefPtr<Font> font;
    RefPtr<Table> table;
    RefPtr<Scores> model;
};

} // namespace

TEST_F(Tables, ColumnsAreAnchoredByAlignmentAndTheBoxIsColumnsByRows)
{
    // Each column is anchored by its alignment: the left edge for 0, the middle for 1 and the
    // right edge for 2. The bounds add the widths, 120, and five rows of 12, giving right 30 + 120
    // = 150 and bottom 40 + 60 = 100.
    EXPECT_EQ(table->getColumn(0)->x, 0);
    EXPECT_EQ(table->getColumn(1)->x, 70);   // 40 + 60 / 2
    EXPECT_EQ(table->getColumn(2)->x, 120);  // 100 + 20
    EXPECT_EQ(table->getBounds(), Rect<float>(30, 40, 150, 100));
    // Widths for columns 3 and -1 are ignored: nothing is marked dirty and no fourth column
    // appears.
    table->setColumnWidth(3, 99);
    table->setColumnWidth(-1, 99);
    EXPECT_EQ(table->getSubtreeFlags() & engine::Component::FLAG_BOUNDS_DIRTY, 0u);
    EXPECT_EQ(table->getColumn(3), nullptr);

    table->setFont(nullptr);
    table->updateBounds();
    EXPECT_EQ(table->getBounds().bottom, 40 + 5 * 10) << "10-pixel rows without a font";
}

TEST_F(Tables, HighlightedRowIsKeptAsTheBottomRowShown)
{
    // With 5 rows shown, highlighted row 7 gives a first visible row of 7 - 5 + 1 = 3. Going back
    // to row 2 brings the top back to 0.
    model->rows = 20;
    model->highlighted = 7;
    frame();
    EXPECT_EQ(table->getFirstVisible(), 3);
    EXPECT_EQ(table->getHighlighted(), 7);
    model->highlighted = 2;
    frame();
    EXPECT_EQ(table->getFirstVisible(), 0);

    // Rows 3 to 7 across three columns give 15 texts, drawn row by row in column order, from n3 to
    // d7.
    RecordingDrawContext dc;
    model->highlighted = 7;
    frame();
    table->drawContent(&dc);
    const auto texts = dc.texts();
    ASSERT_EQ(texts.size(), 15u) << dc.describe();
    EXPECT_EQ(texts.front().text, "n3");
    EXPECT_EQ(texts.back().text, "d7");
}

TEST_F(Tables, DrawsBackgroundOverTheBoxAndABarBehindTheHighlightedRow)
{
    const Color background(0.2f, 0.2f, 0.2f), text(0.8f, 0.8f, 0.8f), barColour(0, 0, 1), barText(1, 1, 0);
    table->setBackgroundColor(background);
    table->setTextColor(text);
    table->setSelectionBackgroundColor(barColour);
    table->setSelectionTextColor(barText);
    model->rows = 3;
    model->highlighted = 1;
    frame();

    RecordingDrawContext dc;
    table->drawContent(&dc);
    const auto fills = dc.fills();
    ASSERT_EQ(fills.size(), 2u);
    // The background covers the columns' total width of 120 and a height of 5 × 12 = 60 in local
    // space. The bar covers row 1, from y 12 to 24.
    EXPECT_EQ(fills[0].rect, Rect<int>(0, 0, 120, 60)) << "the box's own width and height";
    EXPECT_EQ(fills[0].color, background);
    EXPECT_EQ(fills[1].rect, Rect<int>(0, 12, 120, 24));
    EXPECT_EQ(fills[1].color, barColour);
    EXPECT_EQ(fills[1].colorMode, 0);

    const auto texts = dc.texts();
    ASSERT_EQ(texts.size(), 9u);
    for (const auto& t : texts) {
        // Column names are one letter and rows stay below 10, so the second character is the row
        // digit.
        const int row = t.text[1] - '0';
        EXPECT_EQ(t.y, 12.0f * row);
        EXPECT_EQ(t.color, row == 1 ? barText : text) << t.text;
        EXPECT_EQ(t.colorMode, DrawState::kColorMultiply);
    }
    // texts[1] is column s of row 0, anchored at 70. texts[2] is column d, whose align flag is 2.
    EXPECT_EQ(texts[1].x, 70);
    EXPECT_EQ(static_cast<int>(texts[2].flags & DrawState::kHAlignMask), 2);
}

TEST_F(Tables, ModelWithoutRowsShowsItsEmptyTextCentred)
{
    // With no rows, highlighted row 4 is not followed. The only text is the model's empty text,
    // placed at (60, 30), the middle of the 120 by 60 box.
    model->rows = 0;
    model->highlighted = 4;
    frame();
    EXPECT_EQ(table->getHighlighted(), 0) << "nothing followed without rows";
    RecordingDrawContext dc;
    table->drawContent(&dc);
    const auto texts = dc.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "no scores");
    EXPECT_EQ(Vector2<float>(texts[0].x, texts[0].y), Vector2<float>(60, 30));
    EXPECT_EQ(static_cast<int>(texts[0].flags & (DrawState::kHAlignMask | DrawState::kVAlignMask)), 0x1 | 0x4);
}

TEST_F(Tables, WithoutAModelItPreviewsItsLayout)
{
    // Dropping the model releases the table's reference and leaves only the fixture's. The preview
    // then fills 5 rows by 3 columns with Data(row,col), so texts[5] is row 1, column 2, drawn at
    // that column's anchor 120 and y 12.
    table->setModel(nullptr);
    EXPECT_EQ(model->getRefCount(), 1);
    RecordingDrawContext dc;
    table->drawContent(&dc);
    const auto texts = dc.texts();
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[0].text, "Data(0,0)");
    EXPECT_EQ(texts[5].text, "Data(1,2)");
    EXPECT_EQ(Vector2<float>(texts[5].x, texts[5].y), Vector2<float>(120, 12));
}
