// The buttons: the mouse state machine through the scene's routing, the
// hover scale tween, the pulse, sounds and hover notices, and each kind's
// looks (image, check box, text and combo buttons).
#include "engine/DrawState.h"
#include "engine/Image.h"
#include "engine/MouseEvent.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "tests/support/FakeGenericApplication.h"
#include "tests/support/FixedWidthFont.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TestSurface.h"
#include "ui/CheckBox.h"
#include "ui/ComboButton.h"
#include "ui/ImageButton.h"
#include "ui/Selector.h"
#include "ui/TextButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Color;
using engine::Component;
using testsupport::TestSurface;

namespace {

// Counts clicks and the engine's hover notices.
class Listener : public sigslot::HasSlots {
public:
    // Stores each check box's state at click time, so a test can tell whether the toggle happened
    // before the signal.
    void click(ButtonBase* button)
    {
        ++clicks;
        if (auto* box = dynamic_cast<CheckBox*>(button))
            checkedAtClick.push_back(box->isChecked());
    }
    // Connected to the engine's enter and leave signals by the fixture, not to the button, so
    // these count the notices the engine sends.
    void entered(Component*) { ++enters; }
    void left(Component*) { ++leaves; }

    int clicks = 0;
    int enters = 0;
    int leaves = 0;
    std::vector<bool> checkedAtClick;
};

// A 100 x 40 image button at (100, 100) in a scene with free input, driven by
// the scene's mouse handlers.
class Buttons : public testsupport::HeadlessEngineTest {
protected:
    // Every test shares this listener for engine hover notices. Its counters are never reset
    // between the cases of a table-driven test, except where a test clears them itself.
    Buttons()
    {
        scene->setFreeInput(true);
        engine().componentEnteredSignal.connect(&listener, &Listener::entered);
        engine().componentLeftSignal.connect(&listener, &Listener::left);
    }

    // Empties the scene before the fixture's members are destroyed, so no button stays a child of
    // the scene past the test.
    ~Buttons() override { scene->removeAllChildren(); }

    // Passing null for the over or active surface lets a test exercise the fallback looks.
    RefPtr<ImageButton> imageButton(bool withOver, bool withActive)
    {
        RefPtr<ImageButton> button = new ImageButton;
        EXPECT_TRUE(button->setImages(up.get(), withOver ? over.get() : nullptr, withActive ? active.get() : nullptr));
        place(button.get());
        return button;
    }

    // Puts the button at (100, 100), so a 100 x 40 button covers 100..200 x 100..140. Then it runs
    // one update with no time passing, so nothing tweens or pulses yet.
    void place(ButtonBase* button)
    {
        button->setPosition(100.0f, 100.0f);
        button->clicked.connect(&listener, &Listener::click);
        scene->addChild(button);
        step(0.0f);
    }

    void step(float dt)
    {
        engine::UpdateContext context;
        context.timeStep = dt;
        scene->update(&context);
    }

    // (150, 120) lies inside the button's box and (10, 10) lies outside it.
    void enter() { scene->handleMouseMove({150, 120}); }
    void leave() { scene->handleMouseMove({10, 10}); }
    // Press and release land wherever the last enter or leave left the pointer, so a sequence such
    // as "edlu" releases outside.
    void down() { scene->handleLeftDown(scene->getLastMousePosition()); }
    void up_() { scene->handleLeftUp(scene->getLastMousePosition()); }

    RefPtr<engine::Scene> scene = new engine::Scene;
    // Each surface is named, so looks can be told apart through getName().
    RefPtr<TestSurface> up = new TestSurface(100, 40, "up");
    RefPtr<TestSurface> over = new TestSurface(100, 40, "over");
    RefPtr<TestSurface> active = new TestSurface(100, 40, "active");
    Listener listener;
    // The fake application records the names of played sounds for the sound test.
    testsupport::FakeGenericApplication app;
};

// Selector children are expected to be Image looks. Any other child gives null.
engine::Surface* surfaceOf(Selector* selector, int index)
{
    auto* image = dynamic_cast<engine::Image*>(selector->getChild(index));
    return image ? image->getSurface() : nullptr;
}

} // namespace

TEST_F(Buttons, MouseSequencesClickOnlyWhenPressAndReleaseMeetOnTheButton)
{
    // "edleu" shows that leaving and coming back while pressed still clicks, while "elu" shows
    // that a release with no press does nothing.
    const struct {
        const char* steps;  // e enter, l leave, d press, u release
        int clicks;
        int finalState;
    } cases[] = {
        {"edu", 1, ButtonBase::STATE_OVER},
        {"edleu", 1, ButtonBase::STATE_OVER},
        {"edlu", 0, ButtonBase::STATE_UP},
        {"edl", 0, ButtonBase::STATE_PRESSED_OUTSIDE},
        {"ed", 0, ButtonBase::STATE_ACTIVE},
        {"eduedu", 2, ButtonBase::STATE_OVER},
        {"elu", 0, ButtonBase::STATE_UP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        listener.clicks = 0;
        RefPtr<ImageButton> button = imageButton(true, true);
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
            case 'e': enter(); break;
            case 'l': leave(); break;
            case 'd': down(); break;
            default: up_(); break;
            }
        }
        EXPECT_EQ(listener.clicks, c.clicks);
        EXPECT_EQ(button->getState(), c.finalState);
        // Each case ends with the pointer and button released outside, so the next case starts
        // with no hover and no capture.
        leave();
        scene->handleLeftUp({10, 10});
        scene->removeChild(button.get());
    }
}

TEST_F(Buttons, APressWithoutAPrecedingEnterDoesNothing)
{
    RefPtr<ImageButton> button = imageButton(true, true);
    engine::MouseEvent event;
    event.scene = scene.get();
    // Calling the handlers directly, with no enter first, must leave the button up and take no
    // capture.
    button->onMouseDown(&event);
    button->onMouseUp(&event);
    EXPECT_EQ(button->getState(), ButtonBase::STATE_UP);
    EXPECT_EQ(listener.clicks, 0);
    EXPECT_EQ(scene->getCapture(), nullptr);
}

TEST_F(Buttons, APressCapturesTheMouseAndTheReleaseLetsGo)
{
    RefPtr<ImageButton> button = imageButton(true, true);
    enter();
    down();
    EXPECT_EQ(scene->getCapture(), button.get());
    leave();
    // While captured, the move outside still reaches the button and sets the pressed-outside
    // state.
    EXPECT_EQ(button->getState(), ButtonBase::STATE_PRESSED_OUTSIDE);
    scene->handleLeftUp({10, 10});
    EXPECT_EQ(scene->getCapture(), nullptr);
    EXPECT_EQ(button->getState(), ButtonBase::STATE_UP);
    EXPECT_EQ(listener.leaves, 1) << "the hover ends once the pressed pointer is let go outside";
}

TEST_F(Buttons, ImageLooksFollowTheStateWithFallbacksForMissingImages)
{
    const struct {
        bool withOver, withActive;
        const char* overLook;    // surface name of child 1
        float overAdd;           // its added colour (0: none)
        const char* activeLook;  // surface name of child 2
        float activeAdd;
    } cases[] = {
        {true, true, "over", 0.0f, "active", 0.0f},
        {true, false, "over", 0.0f, "over", 0.0f},
        {false, false, "up", 0.3f, "up", 0.4f},
        {false, true, "up", 0.3f, "active", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.overLook) + "/" + c.activeLook);
        RefPtr<ImageButton> button = imageButton(c.withOver, c.withActive);
        Selector* selector = button->getSelector();
        ASSERT_EQ(selector->getChoiceCount(), 3);
        EXPECT_EQ(surfaceOf(selector, 0), up.get());
        EXPECT_EQ(surfaceOf(selector, 1)->getName(), c.overLook);
        EXPECT_EQ(surfaceOf(selector, 2)->getName(), c.activeLook);
        for (int i : {1, 2}) {
            const float add = i == 1 ? c.overAdd : c.activeAdd;
            Component* look = selector->getChild(i);
            EXPECT_EQ(look->getColorMode(), add > 0.0f ? engine::DrawState::kColorAdd : 0) << i;
            if (add > 0.0f) {
                EXPECT_EQ(look->getColor(), Color(add, add, add, 1.0f)) << i;
            }
        }
        EXPECT_EQ(selector->getSelectedIndex(), 0);
        enter();
        EXPECT_EQ(selector->getSelectedIndex(), 1);
        down();
        EXPECT_EQ(selector->getSelectedIndex(), 2);
        leave();
        EXPECT_EQ(selector->getSelectedIndex(), 0) << "pressed outside shows the up look";
        scene->handleLeftUp({10, 10});
        scene->removeChild(button.get());
    }
}

TEST_F(Buttons, SetImagesNeedsAnUpSurfaceAndGivesEveryImageThePivot)
{
    RefPtr<ImageButton> button = new ImageButton;
    // Without an up surface the call fails and builds no selector.
    EXPECT_FALSE(button->setImages(nullptr, over.get(), active.get()));
    EXPECT_EQ(button->getSelector(), nullptr);
    button->setImagePivot(engine::PIVOT_CENTER);
    ASSERT_TRUE(button->setImages(up.get(), over.get(), nullptr));
    // The center pivot of a 100 x 40 surface is (50, 20), which puts the button's bounds at
    // -50..50 x -20..20.
    EXPECT_EQ(*up->getPivot(), engine::Vector2<float>(50.0f, 20.0f));
    EXPECT_EQ(*over->getPivot(), engine::Vector2<float>(50.0f, 20.0f));
    EXPECT_EQ(button->getBounds(), engine::Rect<float>(-50.0f, -20.0f, 50.0f, 20.0f));
    EXPECT_EQ(button->getClassName(), "ImageButton");
}

TEST_F(Buttons, TheHoverTweenGrowsShrinksAndResumesFromTheScaleReached)
{
    RefPtr<ImageButton> button = imageButton(true, true);
    button->setOverScale(2.0f, 3.0f);
    button->setScaleTime(1.0f);
    ASSERT_TRUE(button->isTweenEnabled());
    enter();
    step(0.5f);
    // The scale moves linearly from up (1, 1) to over (2, 3) in one second: at 0.5 seconds x is
    // 1.5 and y is 2.
    EXPECT_FLOAT_EQ(button->getScale().x, 1.5f);
    EXPECT_FLOAT_EQ(button->getScale().y, 2.0f);
    leave();  // halfway: the shrink starts from 1.5, not from 2
    step(0.0f);
    EXPECT_FLOAT_EQ(button->getScale().x, 1.5f);
    step(0.25f);
    // The shrink moves at the full tween's speed, 1 unit per second, so a quarter second takes 1.5
    // down to 1.25.
    EXPECT_FLOAT_EQ(button->getScale().x, 1.25f);
    enter();  // a quarter into the shrink: grows again from 1.25
    step(0.0f);
    EXPECT_FLOAT_EQ(button->getScale().x, 1.25f);
    step(2.0f);
    EXPECT_FLOAT_EQ(button->getScale().x, 2.0f);
    EXPECT_EQ(button->getTweenPhase(), ButtonBase::TWEEN_AT_OVER);
    button->setBaseScale(2.0f, 2.0f);
    step(0.1f);
    // The tween's 2 times the base scale's 2 gives 4.
    EXPECT_FLOAT_EQ(button->getScale().x, 4.0f) << "the base scale multiplies the tween";
}

TEST_F(Buttons, ScaleTimeOfZeroOrLessJumpsToTheEndOfTheTween)
{
    // Both zero and a negative time snap to the end scale on the next update.
    for (float time : {0.0f, -1.0f}) {
        SCOPED_TRACE(time);
        RefPtr<ImageButton> button = imageButton(true, true);
        button->setOverScale(2.0f, 2.0f);
        button->setScaleTime(time);
        enter();
        step(0.016f);
        EXPECT_EQ(button->getScale(), engine::Vector2<float>(2.0f, 2.0f));
        leave();
        step(0.016f);
        EXPECT_EQ(button->getScale(), engine::Vector2<float>(1.0f, 1.0f));
        EXPECT_EQ(button->getTweenPhase(), ButtonBase::TWEEN_AT_UP);
        scene->removeChild(button.get());
    }
}

TEST_F(Buttons, EqualUpAndOverScalesLeaveTheScaleAlone)
{
    RefPtr<ImageButton> button = imageButton(true, true);
    button->setUpScale(1.5f, 1.5f);
    button->setOverScale(1.5f, 1.5f);
    button->setBaseScale(2.0f, 2.0f);
    // With equal up and over scales, the tween is disabled and a scale set by hand survives
    // hovering.
    EXPECT_FALSE(button->isTweenEnabled());
    button->setScale(3.0f);
    enter();
    step(1.0f);
    EXPECT_EQ(button->getScale(), engine::Vector2<float>(3.0f, 3.0f));
}

TEST_F(Buttons, ThePulseRunsTheOpacityDownAndUpAgain)
{
    RefPtr<TextButton> button = new TextButton;
    place(button.get());
    button->setPulseTime(1.0f);
    ASSERT_TRUE(button->isPulseOn());
    // With a pulse time of 1, opacity falls from 1 to 0 over one second and rises back, so each
    // half-second step gives 0.5, 0, 0.5, 1, 0.5.
    const float expected[] = {0.5f, 0.0f, 0.5f, 1.0f, 0.5f};
    for (float alpha : expected) {
        step(0.5f);
        EXPECT_FLOAT_EQ(button->getAlpha(), alpha);
    }
    button->setPulseTime(0.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(button->getAlpha(), 0.5f) << "off leaves the opacity where the pulse left it";
}

TEST_F(Buttons, SoundsAndHoverNoticesGoToTheApplicationAndTheEngine)
{
    RefPtr<ImageButton> button = imageButton(true, true);
    button->setSounds("hover", 0.5f, "click", 1.0f);
    enter();
    EXPECT_EQ(listener.enters, 1);
    down();
    up_();
    leave();
    EXPECT_EQ(listener.leaves, 1);
    // The hover sound plays on enter and the click sound on click. Leaving plays nothing.
    EXPECT_EQ(app.playedSounds, (std::vector<std::string>{"hover", "click"}));
}

TEST_F(Buttons, TurningInputOffEndsAHoverAndShowsTheUpLook)
{
    RefPtr<ImageButton> button = imageButton(true, true);
    enter();
    ASSERT_EQ(button->getSelector()->getSelectedIndex(), 1);
    button->setInteractive(false);
    EXPECT_EQ(listener.leaves, 1);
    EXPECT_EQ(button->getState(), ButtonBase::STATE_UP);
    EXPECT_EQ(button->getSelector()->getSelectedIndex(), 0);
    // The flag appears in the mask flags once input is off, so the mask flags mark what is
    // switched off.
    EXPECT_TRUE(button->getMaskFlags() & Component::FLAG_INTERACTIVE);
    // A pressed button let go by input off ends up too.
    button->setInteractive(true);
    // (160, 120) is a move within the box, which enters again after input is back on.
    scene->handleMouseMove({160, 120});
    down();
    button->setInteractive(false);
    EXPECT_EQ(button->getState(), ButtonBase::STATE_UP);
    EXPECT_EQ(listener.clicks, 0);
}

TEST_F(Buttons, LockedAndHiddenButtonsIgnoreTheMouse)
{
    RefPtr<ImageButton> button = imageButton(true, true);
    // While hidden and locked, even a direct enter call leaves the button up.
    EXPECT_TRUE(button->hideAndLock());
    button->onMouseEnter(nullptr);
    EXPECT_EQ(button->getState(), ButtonBase::STATE_UP);
    EXPECT_TRUE(button->getMaskFlags() & Component::FLAG_VISIBLE);
    button->showAndUnlock();
    enter();
    EXPECT_EQ(button->getState(), ButtonBase::STATE_OVER);
}

TEST_F(Buttons, CheckBoxesToggleBeforeSignallingAndShowTheOverLookWhilePressed)
{
    RefPtr<TestSurface> off = new TestSurface(100, 40, "off"), offOver = new TestSurface(100, 40, "offOver");
    RefPtr<TestSurface> on = new TestSurface(100, 40, "on"), onOver = new TestSurface(100, 40, "onOver");
    RefPtr<CheckBox> box = new CheckBox;
    // Setting images fails without the checked "on" surface, while missing hovered surfaces are
    // allowed.
    EXPECT_FALSE(box->setImages(off.get(), offOver.get(), nullptr, onOver.get()));
    ASSERT_TRUE(box->setImages(off.get(), offOver.get(), on.get(), onOver.get()));
    place(box.get());
    EXPECT_EQ(box->getClassName(), "Checkbox");
    // The looks are indexed 0 unchecked, 1 unchecked and hovered, 2 checked, 3 checked and
    // hovered.
    EXPECT_EQ(box->getSelector()->getSelectedIndex(), 0);
    enter();
    EXPECT_EQ(box->getSelector()->getSelectedIndex(), 1);
    down();
    EXPECT_EQ(box->getSelector()->getSelectedIndex(), 1) << "pressed looks like hovered";
    up_();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->getSelector()->getSelectedIndex(), 3);
    leave();
    EXPECT_EQ(box->getSelector()->getSelectedIndex(), 2);
    enter();
    down();
    up_();
    // The first click records true and the second false, so each toggle happens before the signal.
    EXPECT_EQ(listener.checkedAtClick, (std::vector<bool>{true, false}));
    box->setChecked(true);
    // The pointer is still over the box, so checking it by call shows the checked and hovered
    // look.
    EXPECT_EQ(box->getSelector()->getSelectedIndex(), 3);

    // Missing hovered images repeat the plain ones.
    RefPtr<CheckBox> plain = new CheckBox;
    ASSERT_TRUE(plain->setImages(off.get(), nullptr, on.get(), nullptr));
    EXPECT_EQ(surfaceOf(plain->getSelector(), 1), off.get());
    EXPECT_EQ(surfaceOf(plain->getSelector(), 3), on.get());
}

TEST_F(Buttons, TextButtonsTakeTheFontAndColourOfTheirState)
{
    RefPtr<engine::Font> f1 = testsupport::makeFixedWidthFont(&engine(), 10, 12, 10);
    RefPtr<engine::Font> f2 = testsupport::makeFixedWidthFont(&engine(), 12, 14, 12);
    RefPtr<engine::Font> f3 = testsupport::makeFixedWidthFont(&engine(), 14, 16, 14);
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    RefPtr<TextButton> button = new TextButton;
    button->setFonts(f1.get(), f2.get(), f3.get());
    // The text look multiplies its colour, so the state colours tint the font.
    EXPECT_EQ(button->getTextItem()->getColorMode(), engine::DrawState::kColorMultiply);
    button->setString("Play");
    button->setColors(red, green, blue);
    place(button.get());
    EXPECT_EQ(button->getString(), "Play");
    TextItem* text = button->getTextItem();
    EXPECT_EQ(text->getFont(), f1.get());
    EXPECT_EQ(text->getColor(), red);
    // The hit area follows the text's extent, so the point must fall on "Play".
    scene->handleMouseMove({110, 105});  // on "Play": 40 x 12 at (100, 100)
    EXPECT_EQ(text->getFont(), f2.get());
    EXPECT_EQ(text->getColor(), green);
    down();
    EXPECT_EQ(text->getFont(), f3.get());
    EXPECT_EQ(text->getColor(), blue);
    up_();
    EXPECT_EQ(listener.clicks, 1);

    // Until colours are given, the fonts come with colours of 1/255.
    RefPtr<TextButton> grey = new TextButton;
    grey->setFonts(f1.get(), nullptr, nullptr);
    // Choice 2 is the pressed state's colour.
    EXPECT_FLOAT_EQ(grey->getCaption().getColor(2).g, 1.0f / 255.0f);
    // An empty up-font name makes the call fail.
    EXPECT_FALSE(grey->setFontNames("", "x", "y"));
}

TEST_F(Buttons, ComboButtonsChangeWhatTheyHave)
{
    RefPtr<engine::Font> f1 = testsupport::makeFixedWidthFont(&engine(), 10, 12, 10);
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    // Text only.
    RefPtr<ComboButton> text = new ComboButton;
    text->reset();
    text->setFonts(f1.get(), f1.get(), f1.get());
    text->setString("Go");
    text->setColors(red, green, green);
    place(text.get());
    EXPECT_TRUE(text->hasText());
    EXPECT_FALSE(text->hasImages());
    text->onMouseEnter(nullptr);
    EXPECT_EQ(text->getTextItem()->getColor(), green);
    // With no images the selector selects nothing, so its index is -1.
    EXPECT_EQ(text->getSelector()->getSelectedIndex(), -1);
    // Images only.
    RefPtr<ComboButton> images = new ComboButton;
    images->reset();
    images->setFonts(nullptr, nullptr, nullptr);
    EXPECT_TRUE(images->setImages(up.get(), over.get(), nullptr));
    EXPECT_FALSE(images->hasText());
    images->onMouseEnter(nullptr);
    EXPECT_EQ(images->getSelector()->getSelectedIndex(), 1);
    // A failed call with a null up surface also drops the images the button had.
    EXPECT_FALSE(images->setImages(nullptr, over.get(), nullptr));
    EXPECT_FALSE(images->hasImages());
    EXPECT_EQ(images->getSelector()->getSelectedIndex(), -1);
    EXPECT_EQ(images->getClassName(), "ComboButton");
}

TEST_F(Buttons, AComboButtonIsHitInItsHitRectangleOnly)
{
    RefPtr<ComboButton> button = new ComboButton;
    button->reset();
    button->setImages(up.get(), nullptr, nullptr);
    place(button.get());  // at (100, 100): its box is 100..200 x 100..140
    button->setLocalBounds(110.0f, 120.0f, 210.0f, 160.0f);
    const struct {
        float x, y;
        bool hit;
    } cases[] = {{110, 120, true}, {209, 159, true}, {210, 130, false}, {105, 105, false}, {150, 119, false}};
    const uint32_t flags = Component::FLAG_VISIBLE | Component::FLAG_INTERACTIVE | Component::FLAG_DRAWABLE;
    for (const auto& c : cases) {
        engine::Vector2<float> p(c.x, c.y);
        EXPECT_EQ(button->hitTest(flags, p) == button.get(), c.hit) << c.x << "," << c.y;
    }
    // Without a hit rectangle its box counts.
    button->setLocalBounds(0.0f, 0.0f, 0.0f, 0.0f);
    step(0.0f);
    engine::Vector2<float> inBox(105.0f, 105.0f);
    EXPECT_EQ(button->hitTest(flags, inBox), button.get());
}

TEST_F(Buttons, AHiddenOrDisabledComboButtonCatchesNoClicks)
{
    RefPtr<ComboButton> button = new ComboButton;
    button->reset();
    button->setImages(up.get(), nullptr, nullptr);
    place(button.get());
    const uint32_t flags = Component::FLAG_VISIBLE | Component::FLAG_INTERACTIVE | Component::FLAG_DRAWABLE;
    engine::Vector2<float> p(150.0f, 120.0f);
    // A visible bit in the mask flags removes the button from hit testing, just as switching input
    // off does.
    button->setMaskFlags(Component::FLAG_VISIBLE);
    EXPECT_EQ(button->hitTest(flags, p), nullptr);
    button->clearMaskFlags(Component::FLAG_VISIBLE);
    button->setInteractive(false);
    EXPECT_EQ(button->hitTest(flags, p), nullptr);
    button->setInteractive(true);
    EXPECT_EQ(button->hitTest(flags, p), button.get());
}

TEST_F(Buttons, DebugDrawingFillsTheButtonsBoxInMagenta)
{
    RefPtr<ImageButton> button = imageButton(true, true);
    testsupport::RecordingDrawContext context;
    button->drawContent(&context);
    // Without debug drawing the button's own content adds no fill.
    EXPECT_TRUE(context.fills().empty());
    engine().setDebugDraw(true);
    button->drawContent(&context);
    ASSERT_EQ(context.fills().size(), 1u);
    // The fill covers the button's box in its own coordinates, 0..100 x 0..40.
    EXPECT_EQ(context.fills()[0].rect, engine::Rect<int>(0, 0, 100, 40));
    EXPECT_EQ(context.fills()[0].color, Color(1, 0, 1, 1));
}
