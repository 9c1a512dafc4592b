// The edit box: typing within the maximum length, editing keys and their
// repeats, the caret's place and blink, pasting through the filter, and key
// routing while interactive and visible.
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "tests/support/FixedWidthFont.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TestSurface.h"
#include "ui/EditBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

class Changes : public sigslot::HasSlots {
public:
    // Keeps each text that textChanged delivers, in order, so a test can count emissions and
    // compare their contents.
    void changed(const std::string& text) { texts.push_back(text); }
    std::vector<std::string> texts;
};

// A box with a background, a 2 x 20 caret and a font of 10-pixel characters
// ('!'..'~'; the space has no glyph), its text centred at (100, 10), in a scene.
class EditBoxes : public testsupport::HeadlessEngineTest {
protected:
    EditBoxes()
    {
        box = makeBox();
        // Every test sees the main box's changes through this one connection. The second box is
        // not connected.
        box->textChanged.connect(&changes, &Changes::changed);
    }

    // Emptying the scene in the destructor body detaches the boxes before any fixture member is
    // destroyed.
    ~EditBoxes() override { scene->removeAllChildren(); }

    RefPtr<EditBox> makeBox()
    {
        RefPtr<EditBox> b = new EditBox;
        // The box is put in the scene before setup, and every box shares the same background,
        // caret and font.
        scene->addChild(b.get());
        b->setup(background.get(), caret.get(), font.get());
        // With a text offset of (100, 10) and a caret offset of (2, 3), the caret sits at y 13,
        // and its x follows the text width as traced in TheCaretSitsAfterTheCharacterBeforeIt.
        b->setTextOffset({100.0f, 10.0f});
        b->setCaretOffset({2.0f, 3.0f});
        // The maximum length of 6 is what the truncation and paste cases are measured against.
        b->setMaxLength(6);
        return b;
    }

    void type(const std::string& text)
    {
        // Characters are sent one at a time through the engine's char signal, so each accepted one
        // emits its own textChanged.
        for (char c : text)
            engine().charSignal.emit(c);
    }
    void key(int vk) { engine().keyDownSignal.emit(vk); }
    void paste(const std::string& clipboard, bool ctrl = true)
    {
        engine().clipboard().setText(clipboard);
        // Control is held only around the V key press, then released, so later keys in the same
        // test do not act as shortcuts.
        engine().clipboard().setCtrlDown(ctrl);
        key(EditBox::kKeyV);
        engine().clipboard().setCtrlDown(false);
    }
    void blink(float dt)
    {
        engine::UpdateContext context;
        // An update's time step is what drives the caret's blink timer.
        context.timeStep = dt;
        box->update(&context);
    }

    RefPtr<engine::Scene> scene = new engine::Scene;
    RefPtr<testsupport::TestSurface> background = new testsupport::TestSurface(200, 30, "field");
    RefPtr<testsupport::TestSurface> caret = new testsupport::TestSurface(2, 20, "caret");
    RefPtr<engine::Font> font = testsupport::makeFixedWidthFont(&engine(), 10, 12, 10);
    RefPtr<EditBox> box;
    Changes changes;
};

} // namespace

TEST_F(EditBoxes, SetUpMakesBackgroundCentredTextAndCaretAndListens)
{
    EXPECT_EQ(box->getClassName(), "EditBox");
    // The three children are the background, the text item and the caret.
    ASSERT_EQ(box->getChildCount(), 3);
    EXPECT_EQ(box->getTextItem()->getXAlign(), 1);
    EXPECT_EQ(box->getTextItem()->getFont(), font.get());
    EXPECT_TRUE(box->isCaretShown());
    type("ab");
    EXPECT_EQ(box->getString(), "ab");
    EXPECT_EQ(box->getTextItem()->getString(), "ab");
    // Each typed character emits the whole text so far, so "ab" gives "a", then "ab".
    EXPECT_EQ(changes.texts, (std::vector<std::string>{"a", "ab"}));
}

TEST_F(EditBoxes, EditingKeysChangeTextAndCaret)
{
    const struct {
        const char* name;
        int caretMoves;  // Left presses from the end of "abc" before the key
        int key;
        const char* text;
        int caret;
        bool changed;
    } cases[] = {
        {"backspace at 0", 3, EditBox::kKeyBackspace, "abc", 0, false},
        {"backspace", 1, EditBox::kKeyBackspace, "ac", 1, true},
        {"delete at the end", 0, EditBox::kKeyDelete, "abc", 3, false},
        {"delete", 2, EditBox::kKeyDelete, "ac", 1, true},
        {"home", 0, EditBox::kKeyHome, "abc", 0, false},
        {"end", 3, EditBox::kKeyEnd, "abc", 3, false},
        {"left at 0", 3, EditBox::kKeyLeft, "abc", 0, false},
        {"right at the end", 0, EditBox::kKeyRight, "abc", 3, false},
        {"right", 2, EditBox::kKeyRight, "abc", 2, false},
        {"another key", 1, 65, "abc", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // setString puts the caret at the end of "abc" (3), and caretMoves Left presses then move
        // it back. For example, "backspace" starts from caret 2 and removes 'b', leaving "ac" with
        // caret 1.
        box->setString("abc");
        for (int i = 0; i < c.caretMoves; ++i)
            key(EditBox::kKeyLeft);
        box->setBlinkTime(1.0f);
        // With a blink time of 1 s, a 1.5 s step hides the caret, so the check after the key can
        // see whether the key reset the blink.
        blink(1.5f);  // hides the caret
        ASSERT_FALSE(box->isCaretShown());
        changes.texts.clear();
        key(c.key);
        EXPECT_EQ(box->getString(), c.text);
        EXPECT_EQ(box->getCaretPosition(), c.caret);
        EXPECT_EQ(changes.texts.size(), c.changed ? 1u : 0u);
        // Key 65 is not an editing key. It leaves the text and the caret alone and does not show
        // the caret again.
        EXPECT_EQ(box->isCaretShown(), c.key != 65) << "an editing key resets the blink";
    }
}

TEST_F(EditBoxes, AFullBoxTakesNoMoreCharactersNorPastes)
{
    // The text is cut to the first 6 characters, and the caret goes to the end.
    box->setString("abcdefgh");
    EXPECT_EQ(box->getString(), "abcdef") << "cut to the maximum length";
    EXPECT_EQ(box->getCaretPosition(), 6);
    changes.texts.clear();
    // With no room left, neither typing nor pasting changes the text, so no signal is emitted.
    type("x");
    paste("yz");
    EXPECT_EQ(box->getString(), "abcdef");
    EXPECT_TRUE(changes.texts.empty());
}

TEST_F(EditBoxes, RepeatedKeysActTheirCountOfTimes)
{
    box->setString("abcdef");
    // Four Left presses from caret 6 reach 2. Three Backspaces from 2 remove 'b' and then 'a', and
    // the third does nothing at caret 0, leaving "cdef".
    engine().keyRepeatSignal.emit(EditBox::kKeyLeft, 4);
    EXPECT_EQ(box->getCaretPosition(), 2);
    engine().keyRepeatSignal.emit(EditBox::kKeyBackspace, 3);
    EXPECT_EQ(box->getString(), "cdef");
    EXPECT_EQ(box->getCaretPosition(), 0);
}

TEST_F(EditBoxes, TheCaretSitsAfterTheCharacterBeforeIt)
{
    box->setString("abc");
    key(EditBox::kKeyHome);
    key(EditBox::kKeyRight);
    // The text is 30 wide, centred on x 100: "a" ends at 85 + 10.
    EXPECT_EQ(box->getCaretImage()->getPosition(), engine::Vector2<float>(100.0f + 2.0f + 10.0f - 15.0f, 13.0f));
    key(EditBox::kKeyEnd);
    // At the end, the whole 30-pixel text lies before the caret: 100 + 2 + 30 - 15 = 117.
    EXPECT_EQ(box->getCaretImage()->getPosition().x, 100.0f + 2.0f + 30.0f - 15.0f);
}

TEST_F(EditBoxes, TypedCharactersMustBePrintableAndHaveAGlyph)
{
    // Tab, space, \x01, \x7f and \xe9 are all dropped. The space is printable, as the last check
    // shows, but the font has no glyph for it.
    type("a\tb \x01" "c\x7f\xe9" "d");
    EXPECT_EQ(box->getString(), "abcd");
    EXPECT_FALSE(EditBox::isPrintable('\xe9')) << "high-bit characters are not printable";
    EXPECT_TRUE(EditBox::isPrintable(' '));
}

TEST_F(EditBoxes, PastingGoesThroughTheTypedCharactersTestsAndTheRoomLeft)
{
    const struct {
        const char* name;
        const char* before;
        int caretLeft;  // Left presses before the paste
        const char* clipboard;
        bool filter;    // upper-cases letters, refuses digits
        const char* after;
        int caret;
    } cases[] = {
        {"at the caret", "ad", 1, "bc", false, "abcd", 3},
        {"cut to the room", "ab", 0, "cdefgh", false, "abcdef", 6},
        {"control characters", "", 0, "a\tb\r\nc\x01\x7f", false, "abc", 3},
        {"high-bit characters", "", 0, "x\xc3\xa9y", false, "xy", 2},
        {"no glyph", "", 0, "a b", false, "ab", 2},
        {"filtered", "", 0, "ab1c2d", true, "ABCD", 4},
        {"filtered then cut", "abc", 0, "1d2e3f4g", true, "abcDEF", 6},
        {"empty", "ab", 0, "", false, "ab", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A default-constructed CharFilter means no filter. The lambda returns 0 to refuse a digit
        // and upper-cases any other character.
        box->setCharFilter(c.filter ? EditBox::CharFilter([](char ch) -> char {
            if (std::isdigit(static_cast<unsigned char>(ch)))
                return 0;
            return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        })
                                    : EditBox::CharFilter());
        // Every case resets the text and the filter, so no case depends on the one before.
        box->setString(c.before);
        for (int i = 0; i < c.caretLeft; ++i)
            key(EditBox::kKeyLeft);
        changes.texts.clear();
        // Pasted characters go through the same tests as typed ones, then are cut to the room
        // left. For example, "abc" has 3 free places; "1d2e3f4g" filters to "DEFG" and is cut to
        // "DEF", with the caret at 6.
        paste(c.clipboard);
        EXPECT_EQ(box->getString(), c.after);
        EXPECT_EQ(box->getCaretPosition(), c.caret);
        // One textChanged is expected for each paste that changes the text, and none otherwise.
        EXPECT_EQ(changes.texts.size(), std::string(c.before) == c.after ? 0u : 1u);
    }
}

TEST_F(EditBoxes, VWithoutCtrlPastesNothing)
{
    // Without control held, the V key inserts nothing.
    paste("abc", false);
    EXPECT_EQ(box->getString(), "");
}

TEST_F(EditBoxes, TwoVisibleBoxesBothTakeEveryKey)
{
    // Both boxes listen to the engine's signals, so each typed character and each key reaches
    // both.
    RefPtr<EditBox> second = makeBox();
    type("hi");
    key(EditBox::kKeyBackspace);
    EXPECT_EQ(box->getString(), "h");
    EXPECT_EQ(second->getString(), "h");
}

TEST_F(EditBoxes, OnlyAnInteractiveBoxVisibleOnTheSceneTakesKeys)
{
    // A box that is not interactive hides its caret and ignores typing.
    box->setInteractive(false);
    EXPECT_FALSE(box->isCaretShown());
    type("a");
    EXPECT_EQ(box->getString(), "");
    box->setInteractive(true);
    // The second setInteractive(true) must not connect the box twice, or the next "a" would be
    // inserted twice.
    box->setInteractive(true);
    type("a");
    EXPECT_EQ(box->getString(), "a") << "connected once";

    // Masking visibility, setting alpha to zero and leaving the scene each stop key routing on
    // their own. Each one is undone before the next is tried.
    box->setMaskFlags(engine::Component::FLAG_VISIBLE);
    type("b");
    key(EditBox::kKeyBackspace);
    EXPECT_EQ(box->getString(), "a");
    box->clearMaskFlags(engine::Component::FLAG_VISIBLE);
    box->setAlpha(0.0f);
    type("b");
    EXPECT_EQ(box->getString(), "a");
    box->setAlpha(1.0f);
    scene->removeChild(box.get());
    type("b");
    EXPECT_EQ(box->getString(), "a");
}

TEST_F(EditBoxes, TheCaretBlinksWithItsBlinkTime)
{
    box->setBlinkTime(0.5f);
    // With 0.5 s blinks and 0.3 s steps, the caret state is read at 0, 0.3, 0.6, 0.9 and 1.2 s:
    // shown twice, hidden twice, then shown again.
    const bool shown[] = {true, true, false, false, true};
    for (bool expected : shown) {
        EXPECT_EQ(box->isCaretShown(), expected);
        blink(0.3f);
    }
    type("a");
    EXPECT_TRUE(box->isCaretShown()) << "typing shows the caret again";
    // A blink time of zero keeps the caret shown, however long the steps.
    box->setBlinkTime(0.0f);
    for (int i = 0; i < 5; ++i) {
        blink(0.7f);
        EXPECT_TRUE(box->isCaretShown());
    }
}
