// The button elements of screen layouts: image buttons, check boxes, text
// buttons and combo buttons, their defaults and chains, and the actions
// their clicks fire.
#include "tests/support/FakeEffectHost.h"
#include "tests/support/TestSurface.h"
#include "tests/support/ActionRecorder.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/CheckBox.h"
#include "ui/ComboButton.h"
#include "ui/ImageButton.h"
#include "ui/TextButton.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

using testsupport::ActionRecorder;

class LayoutButtons : public uitest::LayoutTest {
protected:
    LayoutButtons()
    {
        for (const char* name : {"b/up.png", "b/over.png", "b/down.png", "b/off.png", "b/on.png"})
            image(name, 100, 40);
        write("fonts/g.xml", "<font image='fonts/f.png' height='20'/>");
    }

    // Casts the named component to the wanted type; dynamic_cast gives nullptr both when no
    // component has that name and when it has another type, so one ASSERT_NE after it covers both
    // failures.
    template <class T>
    T* find(ScreenLayout* layout, const std::string& name)
    {
        return dynamic_cast<T*>(layout->findComponent(name));
    }

    // Collects the names of fired actions once a test connects it to a layout's actionSignal; it
    // starts empty for every test.
    ActionRecorder actions;
    testsupport::FakeEffectHost app;
};

} // namespace

// A full image button: the position, opacity, scale, over scale, tween, sounds and pivot
// attributes all reach the button.
TEST_F(LayoutButtons, ImageButtonsTakeTheirImagesScalesAndSounds)
{
    // scaleX and scaleY give (2, 3) as both the current and the base scale, while overScale is a
    // separate value; with over scale and scaleTime set the tween is expected on, unlike the check
    // box further down that has neither.
    RefPtr<ScreenLayout> layout =
        load("<imageButton name='Go' upImg='b/up.png' overImg='b/over.png' activeImg='b/down.png' x='10' y='20'"
             " opacity='0.5' scaleX='2' scaleY='3' upScale='1, 1' overScale='1.5, 1.5' scaleTime='0.2'"
             " overSound='hover' activeSound='click' pivot='center' action='go'/>");
    // Looked up as "go" though declared as "Go": the lookup ignores case, while getName keeps the
    // case as written.
    auto* button = find<ImageButton>(layout.get(), "go");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "Go");
    EXPECT_EQ(button->getPosition(), engine::Vector2<float>(10, 20));
    EXPECT_FLOAT_EQ(button->getAlpha(), 0.5f);
    EXPECT_EQ(button->getScale(), engine::Vector2<float>(2, 3));
    EXPECT_EQ(button->getBaseScale(), engine::Vector2<float>(2, 3));
    EXPECT_EQ(button->getOverScale(), engine::Vector2<float>(1.5f, 1.5f));
    EXPECT_TRUE(button->isTweenEnabled());
    EXPECT_FLOAT_EQ(button->getScaleTime(), 0.2f);
    EXPECT_EQ(button->getOverSound(), "hover");
    EXPECT_EQ(button->getActiveSound(), "click");
    EXPECT_EQ(button->getImagePivot(), engine::PIVOT_CENTER);
    // One selector choice for each of the three images: up, over and active.
    EXPECT_EQ(button->getSelector()->getChoiceCount(), 3);
    EXPECT_EQ(button->getParent(), layout.get());
}

// Buttons of all four kinds without an action attribute fire the literal action name
// "defaultAction", not the 'ok' given on the screen element.
TEST_F(LayoutButtons, AButtonWithoutAnActionFiresTheWordDefaultAction)
{
    // The third argument of load goes into the screen element's own attribute list, so
    // defaultAction='ok' sits on the root and not on any button.
    RefPtr<ScreenLayout> layout = load("<imageButton upImg='b/up.png'/><textButton name='t' font='fonts/f.xml'/>"
                                       "<comboButton name='c'/><checkBox name='k' uncheckedImg='b/off.png'"
                                       " checkedImg='b/on.png'/>",
                                       nullptr, "defaultAction='ok'");
    // Connected before any click, so the recorder sees all four actions in click order.
    layout->actionSignal.connect(&actions, &ActionRecorder::fired);
    // The image button has no name and is found under its default name, here written in lower
    // case.
    for (const char* name : {"_imgbutton_", "t", "c", "k"})
        find<ButtonBase>(layout.get(), name)->fireClick();
    // Four equal entries: one per click, all with the same name whatever the button type.
    EXPECT_EQ(actions.names, std::vector<std::string>(4, "defaultAction"));
}

// A named image that cannot be opened drops the element when nofatalerror is set and makes loading
// throw otherwise; a missing over image does not drop the button.
TEST_F(LayoutButtons, RequiredImagesAreFatalUnlessAllowed)
{
    // "a" names a missing up image, "b" has no up image at all, "c" is a check box without a
    // checked image, and "d" has a valid up image but a missing over image.
    RefPtr<ScreenLayout> layout =
        load("<imageButton name='a' upImg='none.png' nofatalerror='true'/><imageButton name='b'/>"
             "<checkBox name='c' uncheckedImg='b/off.png' nofatalerror='true'/>"
             "<imageButton name='d' upImg='b/up.png' overImg='none.png' nofatalerror='true'/>");
    EXPECT_EQ(layout->findComponent("a"), nullptr);
    EXPECT_EQ(layout->findComponent("b"), nullptr);
    EXPECT_EQ(layout->findComponent("c"), nullptr);
    ASSERT_NE(find<ImageButton>(layout.get(), "d"), nullptr) << "a missing over image falls back";
    // Without nofatalerror the missing file makes loadLayout throw, and loadError returns the
    // exception text.
    EXPECT_THAT(loadError("<imageButton upImg='none.png'/>"), HasSubstr("COULD NOT OPEN IMAGE none.png!"));
    EXPECT_THAT(loadError("<checkBox uncheckedImg='b/off.png' checkedImg='gone.png'/>"),
                HasSubstr("COULD NOT OPEN IMAGE gone.png!"));
    // This passes both when loading succeeds, where loadError returns an empty string, and when it
    // throws some other message; it only rules out the missing-image message for an absent
    // checkedImg.
    EXPECT_THAT(loadError("<checkBox uncheckedImg='b/off.png'/>"), ::testing::Not(HasSubstr("COULD NOT")))
        << "an empty name is no image, not an error";
}

// Check boxes take startOn, position, scale and sound, and an unnamed one registers under the same
// default name as an unnamed image button.
TEST_F(LayoutButtons, CheckBoxesStartAsToldUnderTheImageButtonsDefaultName)
{
    RefPtr<ScreenLayout> layout = load(
        "<checkBox uncheckedImg='b/off.png' checkedImg='b/on.png' startOn='true' x='4' scaleX='2' activeSound='tick'/>"
        "<checkBox name='second' uncheckedImg='b/off.png' uncheckedOverImg='b/over.png' checkedImg='b/on.png'"
        " checkedOverImg='b/down.png'/>");
    // The same default name the image button used above, here in mixed case; the lookup ignores
    // case.
    auto* first = find<CheckBox>(layout.get(), "_ImgButton_");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(first->getSelector()->getSelectedIndex(), 2) << "the checked image from the start";
    EXPECT_EQ(first->getPosition().x, 4.0f);
    // Only scaleX is given, so y keeps its scale of 1.
    EXPECT_EQ(first->getScale(), engine::Vector2<float>(2, 1));
    // With no over scale or scale time given, the box does not tween.
    EXPECT_FALSE(first->isTweenEnabled());
    EXPECT_EQ(first->getActiveSound(), "tick");
    auto* second = find<CheckBox>(layout.get(), "second");
    ASSERT_NE(second, nullptr);
    // Without startOn a box starts unchecked, even with the two over images given.
    EXPECT_FALSE(second->isChecked());
}

// Each table row gives the attributes and the expected font and colour for the up, over and active
// looks. A look with no font or colour of its own takes the previous look's, and colours given as
// bytes are divided by 255, so '255,0,0' becomes (1, 0, 0, 1).
TEST_F(LayoutButtons, TextButtonFontsAndColoursChainFromUpToPressed)
{
    const struct {
        const char* attributes;
        const char* fonts[3];
        engine::Color colors[3];
    } cases[] = {
        {"font='fonts/f.xml'", {"fonts/f.xml", "fonts/f.xml", "fonts/f.xml"}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
        {"font='fonts/f.xml' overFont='fonts/g.xml' upColor='255,0,0'",
         {"fonts/f.xml", "fonts/g.xml", "fonts/g.xml"},
         {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}}},
        {"font='fonts/f.xml' activeFont='fonts/g.xml' upColor='255,0,0' overColor='0,255,0'",
         {"fonts/f.xml", "fonts/f.xml", "fonts/g.xml"},
         {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}}},
        {"font='fonts/f.xml' activeColor='0,0,255'", {"fonts/f.xml", "fonts/f.xml", "fonts/f.xml"},
         {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        RefPtr<ScreenLayout> layout = load(std::string("<textButton name='t' string='Play' ") + c.attributes + "/>");
        auto* button = find<TextButton>(layout.get(), "t");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getString(), "Play");
        // Look 0 is up, 1 is over and 2 is active. Fonts compare by pointer, which works because
        // the engine caches one Font per file name.
        for (int look = 0; look < 3; ++look) {
            EXPECT_EQ(button->getCaption().getFont(look), engine().getFont(c.fonts[look])) << look;
            EXPECT_EQ(button->getCaption().getColor(look), c.colors[look]) << look;
        }
        // After loading, the shown text item carries the up colour.
        EXPECT_EQ(button->getTextItem()->getColor(), c.colors[0]) << "the up look shows";
    }
}

// A text button without a font, or with an empty overFont, is left out entirely, so the layout
// gets no children.
TEST_F(LayoutButtons, ATextButtonWithoutItsFontsIsNotBuilt)
{
    RefPtr<ScreenLayout> layout =
        load("<textButton name='a' string='x'/><textButton name='b' font='fonts/f.xml' overFont=''/>");
    EXPECT_EQ(layout->getChildCount(), 0);
}

// xAlign and yAlign words match only in lower case: center/middle give 1, right/bottom give 2, and
// anything else, including "Center" and "Middle", gives 0, the same as left and top.
TEST_F(LayoutButtons, AlignmentWordsAreExact)
{
    const struct {
        const char* x;
        const char* y;
        int xAlign, yAlign;
    } cases[] = {{"center", "middle", 1, 1}, {"right", "bottom", 2, 2}, {"Center", "Middle", 0, 0},
                 {"left", "top", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        RefPtr<ScreenLayout> layout =
            load(std::string("<textButton name='t' font='fonts/f.xml' xAlign='") + c.x + "' yAlign='" + c.y +
                 "'/><comboButton name='c' font='fonts/f.xml' xAlign='" + c.x + "' yAlign='" + c.y + "'/>");
        for (const char* name : {"t", "c"}) {
            // The two names differ in their first letter, which picks the button type to cast to
            // before taking its text item.
            TextItem* text = name[0] == 't' ? find<TextButton>(layout.get(), name)->getTextItem()
                                            : find<ComboButton>(layout.get(), name)->getTextItem();
            EXPECT_EQ(text->getXAlign(), c.xAlign) << name;
            EXPECT_EQ(text->getYAlign(), c.yAlign) << name;
        }
    }
}

// A combo button with no name is named "combobutton:" plus its action, and its local bounds are
// the hit rectangle moved by its position.
TEST_F(LayoutButtons, ComboButtonsAreNamedAfterTheirActionAndKeepAHitRectangle)
{
    const struct {
        const char* attributes;
        engine::Rect<float> local;
    } cases[] = {
        {"hitrect='0,0,100,40' x='10.7' y='20'", {10, 20, 110, 60}},
        {"hitrect='0,0,0,40' x='10.7' y='20'", {0, 0, 0, 0}},
        {"hitrect='0,0,-5,-5' x='10.7' y='20'", {0, 0, 0, 0}},
        {"hitrect='-10,-5,10,5' x='-3.5' y='2'", {-14, -3, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        RefPtr<ScreenLayout> layout = load(std::string("<comboButton action='play' ") + c.attributes + "/>");
        auto* button = find<ComboButton>(layout.get(), "combobutton:play");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName(), "combobutton:play");
        EXPECT_EQ(button->getLocalBounds(), c.local);
    }
}

// A combo button with both text and images; textOffset places the text item, imageOffset places
// the image selector, and scale='2' sets both axes.
TEST_F(LayoutButtons, ComboButtonsTakeImagesTextOffsetsScaleAndSoundVolumes)
{
    RefPtr<ScreenLayout> layout =
        load("<comboButton name='c' string='Go' font='fonts/f.xml' upColor='255,0,0' overColor='0,255,0'"
             " upImg='b/up.png' overImg='b/over.png' textOffset='5, 6' imageOffset='-1, -2' scale='2' opacity='0.5'"
             " overSound='hover' oversoundvolume='0.3' activeSound='click' activesoundvolume='0.7' pivot='center'/>"
             "<comboButton name='bare' string='x'/>");
    auto* button = find<ComboButton>(layout.get(), "c");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->hasText());
    EXPECT_TRUE(button->hasImages());
    EXPECT_EQ(button->getString(), "Go");
    EXPECT_EQ(button->getTextItem()->getPosition(), engine::Vector2<float>(5, 6));
    EXPECT_EQ(button->getSelector()->getPosition(), engine::Vector2<float>(-1, -2));
    EXPECT_EQ(button->getScale(), engine::Vector2<float>(2, 2));
    EXPECT_FLOAT_EQ(button->getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(button->getOverVolume(), 0.3f);
    EXPECT_FLOAT_EQ(button->getActiveVolume(), 0.7f);
    EXPECT_EQ(button->getTextItem()->getColor(), engine::Color(1, 0, 0, 1));
    // The pressed look has no colour of its own, so it takes the over colour (0, 1, 0) rather than
    // the up colour.
    EXPECT_EQ(button->getCaption().getColor(2), engine::Color(0, 1, 0, 1)) << "pressed defaults to over";
    EXPECT_EQ(button->getImagePivot(), engine::PIVOT_CENTER);

    auto* bare = find<ComboButton>(layout.get(), "bare");
    // Unlike a text button, a combo button is still built with neither font nor image; it then
    // reports no text and no images.
    ASSERT_NE(bare, nullptr) << "a combo button needs neither font nor image";
    EXPECT_FALSE(bare->hasText());
    EXPECT_FALSE(bare->hasImages());
}

// Buttons take modifier and smoothType from the common render attributes, but not color or
// visible.
TEST_F(LayoutButtons, ButtonsTakeTheRenderAttributes)
{
    // The modifier element comes first, so the button's modifier='pulse' can resolve to it by
    // name.
    RefPtr<ScreenLayout> layout = load("<modifier name='pulse' type='scale'/>"
                                       "<imageButton name='a' upImg='b/up.png' modifier='pulse' smoothType='smoothAll'"
                                       " color='255,0,0' visible='false'/>");
    auto* button = find<ImageButton>(layout.get(), "a");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getModifiers().size(), 1u);
    // smoothType 'smoothAll' gives blend mode 1, the same value as on a plain image.
    EXPECT_EQ(button->getBlendMode(), 1);
    EXPECT_EQ(button->getColor(), engine::Color(1, 1, 1, 1)) << "no common colour";
    // A plain image with visible='false' sets this mask bit; on a button it stays clear.
    EXPECT_FALSE(button->getMaskFlags() & engine::Component::FLAG_VISIBLE) << "no common visibility";
}
