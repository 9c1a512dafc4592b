// The picture elements of screen layouts: images from files, the theme and
// a video with their pivots, alpha handling and clones; animations;
// particle systems; rectangles; and the attributes they share.
#include "engine/BltFx.h"
#include "engine/DrawState.h"
#include "engine/Image.h"
#include "resources/AnimatedImage.h"
#include "resources/ParticleSystem.h"
#include "tests/support/TestSurface.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/RectangleItem.h"

#include <gmock/gmock.h>

#include <numbers>
#include <string>

using ::testing::HasSubstr;

namespace {

// Every test gets a 40 x 20 file image, a 10 x 6 theme surface registered as "themed" with
// additive alpha, an animation file holding one animation "spin", and a particle system file with
// its 4 x 4 image.
class LayoutImages : public uitest::LayoutTest {
protected:
    LayoutImages()
    {
        image("pics/file.png", 40, 20);
        // The theme is only consulted by tests that pass it to load, where the name "themed" finds
        // this surface.
        theme->addSurface("themed", themed.get());
        // Additive mode with threshold 0 is the starting state that later tests put back, because
        // a load can change this shared surface.
        themed->setAlphaMode(engine::ALPHA_ADDITIVE, 0);
        write("anims/clip.xml", "<animations><animation name='spin' startFrame='0' endFrame='0' frameRate='10'/>"
                                "</animations>");
        image("fx/p0.png", 4, 4);
        write("fx/sparks.xml", "<particleSystem><particleStream emitRate='10'><resource path='fx/p'/>"
                               "</particleStream></particleSystem>");
    }

    // Gives nullptr both when no component has the name and when the component is not an Image.
    engine::Surface* surfaceOf(ScreenLayout* layout, const std::string& name)
    {
        auto* image = dynamic_cast<engine::Image*>(layout->findComponent(name));
        return image ? image->getSurface() : nullptr;
    }

    // Declared before the constructor body runs, so the constructor can register the surface with
    // the theme.
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> themed = new testsupport::TestSurface(10, 6, "themed");
};

} // namespace

// pivotPoint overrides pivot, and pivot words must match exactly; each row gives the attributes
// and the expected pivot of the 40 x 20 surface.
TEST_F(LayoutImages, PivotPointWinsOverPivotAndWordsAreExact)
{
    const struct {
        const char* attributes;
        // The expected values use the full width on the right (40) but height minus one at the
        // bottom (19), so center is (20, 10) and bottomcenter is (20, 19).
        engine::Vector2<float> pivot;  // of the 40 x 20 surface
    } cases[] = {
        {"pivot='center' pivotPoint='lowerleft'", {0, 19}},
        {"pivot='center'", {20, 10}},
        {"pivot='Center'", {0, 0}},
        {"pivot='bottomcenter'", {20, 19}},
        {"pivot='topcenter'", {20, 0}},
        {"pivotPoint='upperright'", {40, 0}},
        {"pivotPoint='lowerright'", {40, 19}},
        {"pivot='lowerright' pivotPoint='upperleft'", {0, 0}},
        {"pivot='lowerright' pivotPoint='none'", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The pivot is read from the surface, so each row starts from a freshly loaded one instead
        // of one an earlier row changed.
        engine().purgeSurfaceCache();
        RefPtr<ScreenLayout> layout = load(std::string("<image name='i' file='pics/file.png' ") + c.attributes + "/>");
        engine::Surface* surface = surfaceOf(layout.get(), "i");
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(*surface->getPivot(), c.pivot);
        // Takes this row's layout off the scene before the next row adds its own.
        scene->removeAllChildren();
    }
}

// alphaType words set the surface's alpha mode; each row gives the file, the attributes, the mode
// and, for alpha test only, the threshold.
TEST_F(LayoutImages, AlphaWordsSetTheSurfacesMode)
{
    const struct {
        const char* file;
        const char* attributes;
        int mode;
        int threshold;
    } cases[] = {
        {"pics/file.png", "", engine::ALPHA_BLEND, 0},
        {"themed", "", engine::ALPHA_ADDITIVE, 0},
        {"themed", "alphaType='none'", engine::ALPHA_OPAQUE, 5},
        {"pics/file.png", "alphaType='alphaTest'", engine::ALPHA_TEST, 5},
        {"pics/file.png", "alphaType='alphaTest' alphaThresh='128.9'", engine::ALPHA_TEST, 128},
        {"pics/file.png", "alphaType='alphaTest' alphaThresh='300'", engine::ALPHA_TEST, 44},
        {"pics/file.png", "alphaType='alphaAdd'", engine::ALPHA_ADDITIVE, 5},
        {"pics/file.png", "alphaType='alphablend'", engine::ALPHA_OPAQUE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.attributes);
        engine().purgeSurfaceCache();
        // The theme surface is shared, so a previous row's alphaType would otherwise still be on
        // it.
        themed->setAlphaMode(engine::ALPHA_ADDITIVE, 0);
        RefPtr<ScreenLayout> layout =
            load(std::string("<image name='i' file='") + c.file + "' " + c.attributes + "/>", theme.get());
        engine::Surface* surface = surfaceOf(layout.get(), "i");
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->getAlphaMode(), c.mode);
        // The threshold is only compared in alpha-test mode; the thresholds in the other rows are
        // not checked.
        if (c.mode == engine::ALPHA_TEST) {
            EXPECT_EQ(surface->getAlphaThreshold(), c.threshold);
        }
        scene->removeAllChildren();
    }
}

// Two images of the same theme surface share it, so one image's alphaType changes the other too;
// clone='true' gives the second image its own copy.
TEST_F(LayoutImages, SharedSurfacesChangeForEveryUserUnlessCloned)
{
    RefPtr<ScreenLayout> shared =
        load("<image name='a' file='themed'/><image name='b' file='themed' alphaType='none'/>", theme.get());
    EXPECT_EQ(surfaceOf(shared.get(), "a"), surfaceOf(shared.get(), "b"));
    // Image "a" asked for no alpha mode, yet reports opaque because "b" set it on the shared
    // surface.
    EXPECT_EQ(surfaceOf(shared.get(), "a")->getAlphaMode(), engine::ALPHA_OPAQUE);

    // Resets the surface, which the shared case left opaque, before the clone case.
    themed->setAlphaMode(engine::ALPHA_ADDITIVE, 0);
    RefPtr<ScreenLayout> cloned = load(
        "<image name='a' file='themed'/><image name='b' file='themed' alphaType='none' clone='true'/>", theme.get());
    EXPECT_NE(surfaceOf(cloned.get(), "a"), surfaceOf(cloned.get(), "b"));
    EXPECT_EQ(surfaceOf(cloned.get(), "a")->getAlphaMode(), engine::ALPHA_ADDITIVE);
    EXPECT_EQ(surfaceOf(cloned.get(), "b")->getAlphaMode(), engine::ALPHA_OPAQUE);
}

// A file of that name wins over a theme surface of the same name; a missing image is skipped with
// nofatalerror, and an image with no file is skipped silently.
TEST_F(LayoutImages, AFileWinsOverTheThemeAndAMissingImageIsFatalUnlessAllowed)
{
    RefPtr<testsupport::TestSurface> decoy = new testsupport::TestSurface(1, 1, "decoy");
    // The decoy is 1 pixel wide, so a width of 40 below shows the file was used.
    theme->addSurface("pics/file.png", decoy.get());
    RefPtr<ScreenLayout> layout = load("<image name='i' file='pics/file.png'/>"
                                       "<image name='quiet' file='nowhere' nofatalerror='true'/>"
                                       "<image name='nothing'/>",
                                       theme.get());
    EXPECT_EQ(surfaceOf(layout.get(), "i")->getWidth(), 40);
    EXPECT_EQ(layout->findComponent("quiet"), nullptr);
    EXPECT_EQ(layout->findComponent("nothing"), nullptr);
    // Only "i" is built.
    EXPECT_EQ(layout->getChildCount(), 1);
    EXPECT_THAT(loadError("<image file='nowhere'/>", theme.get()),
                HasSubstr("COULD NOT OPEN IMAGE nowhere! (tried theme and file system)"));
}

// Paths that lead out of the data folder are not opened, even when the file exists and the engine
// knows its size.
TEST_F(LayoutImages, AnImageOutsideTheDataIsNotFound)
{
    dir.write("secret.png", "image");
    engine().setImageSize("../secret.png", 8, 8);
    EXPECT_THAT(loadError("<image file='../secret.png'/>"), HasSubstr("COULD NOT OPEN IMAGE ../secret.png!"));
    // An absolute path fails in the same way; only the start of the message is matched because the
    // folder is temporary.
    EXPECT_THAT(loadError("<image file='" + dir.file("secret.png") + "'/>"), HasSubstr("COULD NOT OPEN IMAGE /"));
}

// theoraFile naming a missing file or one outside the data folder builds no component, and the
// load still succeeds.
TEST_F(LayoutImages, AVideoFrameThatCannotBeReadBuildsNothing)
{
    RefPtr<ScreenLayout> layout =
        load("<image name='v' theoraFile='anims/none.theora'/><image name='w' theoraFile='../x.theora'/>");
    EXPECT_EQ(layout->getChildCount(), 0);
}

// The attributes shared by picture elements: exact words turn on smoothing, add colour mode and
// modifiers, while "plain" uses wrong-cased words and 'none'.
TEST_F(LayoutImages, CommonAttributesShapeTheImage)
{
    RefPtr<ScreenLayout> layout = load(
        "<modifier name='spin' type='rotate'/><bltFx name='wave' type='wave'/>"
        "<image name='Pic' file='pics/file.png' x='5' y='6' rotate='90' opacity='0.25' scale='2,3' visible='false'"
        " smoothType='smoothAll' modifier='spin' bltFx='wave' color='10,20,30' colorMode='add' font='fonts/f.xml'/>"
        "<image name='plain' file='pics/file.png' smoothType='smoothall' colorMode='Add' modifier='none'/>");
    engine::Component* image = layout->findComponent("pic");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getName(), "Pic");
    EXPECT_EQ(image->getPosition(), engine::Vector2<float>(5, 6));
    // rotate is in degrees: 90 becomes pi / 2 radians.
    EXPECT_FLOAT_EQ(image->getRotation(), std::numbers::pi_v<float> / 2.0f);
    EXPECT_FLOAT_EQ(image->getAlpha(), 0.25f);
    EXPECT_EQ(image->getScale(), engine::Vector2<float>(2, 3));
    // visible='false' sets this mask bit on a plain image.
    EXPECT_TRUE(image->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    EXPECT_EQ(image->getBlendMode(), 1) << "smoothing on";
    EXPECT_EQ(image->getModifiers().size(), 1u);
    EXPECT_EQ(image->getModifiers()[0], layout->findModifier("spin"));
    EXPECT_EQ(image->getEffect(), layout->findBltFx("wave"));
    // Colour bytes become floats by multiplying by 1/255, with alpha 1 when no fourth value is
    // given.
    EXPECT_EQ(image->getColor(), engine::Color(10 * (1.0f / 255), 20 * (1.0f / 255), 30 * (1.0f / 255), 1.0f));
    EXPECT_EQ(image->getColorMode(), engine::DrawState::kColorAdd);
    EXPECT_EQ(image->getFont(), font());

    engine::Component* plain = layout->findComponent("plain");
    // "smoothall" differs only in case from "smoothAll", yet it gives 2.
    EXPECT_EQ(plain->getBlendMode(), 2) << "any other word turns smoothing off";
    EXPECT_EQ(plain->getColorMode(), 0);
    EXPECT_TRUE(plain->getModifiers().empty());
    EXPECT_EQ(plain->getEffect(), nullptr);
    EXPECT_EQ(plain->getFont(), nullptr);
}

// animmode and animdir words set the animation's mode and direction; unknown words leave the
// defaults, loop and forward (1).
TEST_F(LayoutImages, AnimationsPlayTheirModeAndDirection)
{
    const struct {
        const char* attributes;
        int mode;
        int direction;
    } cases[] = {
        {"", AnimatedImage::MODE_LOOP, 1},
        {"animmode='once' animdir='reverse'", AnimatedImage::MODE_ONCE, -1},
        {"animmode='shuttle' animdir='stop'", AnimatedImage::MODE_SHUTTLE, 0},
        {"animmode='loop' animdir='backwards'", AnimatedImage::MODE_LOOP, 1},
        {"animmode='Once'", AnimatedImage::MODE_LOOP, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        RefPtr<ScreenLayout> layout = load(std::string("<animation name='a' file='anims/clip.xml' animspeedmult='2' ") +
                                           c.attributes + "/>");
        auto* animation = dynamic_cast<AnimatedImage*>(layout->findComponent("a"));
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->mode, c.mode);
        EXPECT_EQ(animation->getDirection(), c.direction);
        // animspeedmult sets the speed directly: 2 becomes 2.
        EXPECT_FLOAT_EQ(animation->speed, 2.0f);
        EXPECT_TRUE(animation->isStarted());
        EXPECT_NE(animation->getAnimationData(), nullptr);
        scene->removeAllChildren();
    }
}

// file first names a theme animation, whose data is checked by pointer against the theme's entry;
// a missing file or one outside the data folder throws, and no file at all builds nothing.
TEST_F(LayoutImages, AnimationsComeFromTheThemeBeforeTheirFile)
{
    theme->addAnimData("wheel", "anims/clip.xml", 0, 1.0f, engine::ALPHA_BLEND);
    // "wheel_turn" refers to the data registered as "wheel" and its animation "spin".
    theme->addAnimation("wheel_turn", "wheel", "spin");
    RefPtr<ScreenLayout> layout = load("<animation name='a' file='wheel_turn'/>", theme.get());
    auto* animation = dynamic_cast<AnimatedImage*>(layout->findComponent("a"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getAnimationData(), theme->getAnimationData("wheel"));
    EXPECT_THAT(loadError("<animation file='anims/none.xml'/>"), HasSubstr("COULD NOT LOAD ANIMATION DATA"));
    EXPECT_THAT(loadError("<animation file='../anims/clip.xml'/>"), HasSubstr("COULD NOT LOAD ANIMATION DATA"));
    EXPECT_EQ(load("<animation name='a'/>")->getChildCount(), 0);
}

// A particle system is positioned, faded and playing after loading; an unnamed one takes its file
// path as its name.
TEST_F(LayoutImages, ParticleSystemsStartWarmedUpInTheirBounds)
{
    RefPtr<ScreenLayout> layout =
        load("<particleSystem name='Fire' file='fx/sparks.xml' x='3' y='4' opacity='0.5' bounds='0,0,10,10'"
             " warmup='1'/><particleSystem file='fx/sparks.xml'/>");
    auto* fire = dynamic_cast<ParticleSystem*>(layout->findComponent("fire"));
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getName(), "Fire");
    EXPECT_EQ(fire->getPosition(), engine::Vector2<float>(3, 4));
    EXPECT_FLOAT_EQ(fire->getAlpha(), 0.5f);
    EXPECT_TRUE(fire->isPlaying());
    // The second argument is passed as false here; the empty name finds no component.
    auto* unnamed = dynamic_cast<ParticleSystem*>(layout->findComponent("", false));
    EXPECT_EQ(unnamed, nullptr) << "the empty name finds nothing";
    ASSERT_EQ(layout->getChildCount(), 2);
    // The unnamed system is the second child, so children keep the order of their elements.
    EXPECT_EQ(layout->getChild(1)->getName(), "fx/sparks.xml") << "it keeps the name of its file";
    EXPECT_THAT(loadError("<particleSystem file='fx/none.xml'/>"),
                HasSubstr("CAN'T LOAD PARTICLE SYSTEM \"fx/none.xml\""));
    EXPECT_THAT(loadError("<particleSystem file='../fx/sparks.xml'/>"), HasSubstr("CAN'T LOAD PARTICLE SYSTEM"));
}

// A rect keeps its bounds values as given, and its colour alpha 128 stays separate from opacity.
TEST_F(LayoutImages, RectanglesFillTheirBoundsInTheirColour)
{
    RefPtr<ScreenLayout> layout = load("<rect name='bar' bounds='1, 2, 30, 40' color='0,0,0,128' opacity='0.5'/>");
    auto* rect = dynamic_cast<RectangleItem*>(layout->findComponent("bar"));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->getRect(), engine::Rect<float>(1, 2, 30, 40));
    // The fourth colour byte, 128, becomes 128/255 in the colour, while opacity 0.5 stays
    // separate.
    EXPECT_FLOAT_EQ(rect->getColor().a, 128 * (1.0f / 255.0f));
    EXPECT_FLOAT_EQ(rect->getAlpha(), 0.5f);
}
