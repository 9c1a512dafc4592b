// Splats: reading splat files, spawning with seeded randomness, the free
// flight with braking and outside forces, scale and opacity over the life,
// trips to a destination and along a path, the screen clamp, themed pictures,
// texts from checked formats, and the factory's handling of dying splats.

#include "engine/Exception.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/UpdateContext.h"
#include "resources/Splat.h"
#include "resources/SplatFactory.h"
#include "resources/Theme.h"
#include "resources/WaveModifier.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vector2;

namespace {

// The fixed seed makes every range drawn in a test repeat from run to run, and each test starts
// with a new factory.
class Splats : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        engine::srand(1234);
        factory = new SplatFactory;
    }

    // Reads one splat file made of the given elements.
    void load(const std::string& body, const std::string& rootAttributes = "")
    {
        // Each call uses a fresh name (splats0.xml, splats1.xml, ...), so several loads in one
        // test add to the factory instead of overwriting one file.
        const std::string name = "splats" + std::to_string(files++) + ".xml";
        dir.write(name, "<splats " + rootAttributes + ">" + body + "</splats>");
        ASSERT_TRUE(factory->loadSplatFile(name));
    }

    void step(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // A fresh context for each step, with only timeStep set.
            engine::UpdateContext ctx;
            ctx.timeStep = dt;
            factory->update(&ctx);
        }
    }

    // A font whose digits, '+' and letters are 8 pixels wide and 10 high.
    void writeFont()
    {
        std::string xml = "<font image=\"fonts/f.png\" height=\"10\" spaceWidth=\"4\" gap=\"0\">";
        // Characters 33 to 126 each get a glyph 8 pixels wide. The image size is registered with
        // the engine, so no picture file is written.
        for (int c = 33; c < 127; ++c)
            xml += "<glyph char=\"" + std::to_string(c) + "\" a=\"0\" b=\"8\" c=\"0\"/>";
        dir.write("fonts/f.xml", xml + "</font>");
        engine().setImageSize("fonts/f.png", 256, 128);
    }

    testsupport::TempDir dir;
    int files = 0;
    RefPtr<SplatFactory> factory;
};

// Records the tag passed with each died emission.
struct DeathLog : sigslot::HasSlots {
    std::vector<int> tags;
    void onDied(int tag) { tags.push_back(tag); }
};

// Death callback in the factory's plain-function form; the user pointer is the counter to raise.
void countCall(void* counter)
{
    ++*static_cast<int*>(counter);
}

} // namespace

TEST_F(Splats, ABareSplatStaysPutForExactlyItsSecondAndIsThenRemoved)
{
    load("<splat name=\"Bare\"/>");
    // Names are matched without regard to case and stored in lower case: "Bare" is found as "BARE"
    // and reports "bare".
    Splat* splat = factory->spawn("BARE", 120.0f, 80.0f);
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(splat->getName(), "bare");
    EXPECT_EQ(splat->getChildCount(), 0);
    // A new splat waits in the pending list and joins the factory's children at the next update.
    EXPECT_EQ(factory->getPendingCount(), 1u);
    EXPECT_EQ(factory->getChildCount(), 0);
    // With no elements, a splat neither moves, scales nor fades. Four steps of 0.25 make one
    // second, and it is still not finished.
    for (int i = 0; i < 4; ++i) {
        step(0.25f);
        EXPECT_EQ(factory->getChildCount(), 1);
        EXPECT_EQ(splat->getPosition(), Vector2<float>(120.0f, 80.0f));
        EXPECT_EQ(splat->getScale(), Vector2<float>(1.0f, 1.0f));
        EXPECT_EQ(splat->getAlpha(), 1.0f);
    }
    EXPECT_FALSE(splat->isFinished());
    step(0.25f);
    // The fifth step, at 1.25 seconds, finishes it; the update after that removes it.
    EXPECT_TRUE(splat->isFinished());
    step(0.25f);
    EXPECT_EQ(factory->getChildCount(), 0);
    EXPECT_TRUE(factory->isFinished());
}

TEST_F(Splats, TheStartVelocityIsTurnedByTheRotation)
{
    // A range with equal ends gives exactly 100. The rotation turns (100, 0) so that "down" moves
    // along +y. After 5 steps of 0.1, each splat has gone 50.
    load("<splat name=\"right\"><velocity startX=\"(100, 100)\" startY=\"(0,0)\"/></splat>"
         "<splat name=\"down\"><velocity startX=\"(100, 100)\" startY=\"(0,0)\"/>"
         "<rotation degrees=\"1.5708\"/></splat>");
    Splat* right = factory->spawn("right", 100.0f, 100.0f);
    Splat* down = factory->spawn("down", 100.0f, 100.0f);
    step(0.1f, 5);
    EXPECT_NEAR(right->getPosition().x, 150.0f, 1e-3f);
    EXPECT_NEAR(right->getPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(down->getPosition().x, 100.0f, 1e-2f);
    EXPECT_NEAR(down->getPosition().y, 150.0f, 1e-2f);
}

TEST_F(Splats, BrakingStopsTheSplatWithoutTurningItRound)
{
    // A speed of 100 against a deceleration of 200 stops after 0.5 s, having gone 100² / (2 × 200)
    // = 25; the tolerance allows for the 0.05 steps.
    load("<splat name=\"brake\" lifeTime=\"3\"><velocity startX=\"100\" startY=\"0\"/>"
         "<acceleration rate=\"(-200, -200)\"/></splat>");
    Splat* splat = factory->spawn("brake", 100.0f, 100.0f);
    step(0.05f, 10);
    const float stopped = splat->getPosition().x;
    EXPECT_NEAR(stopped, 100.0f + 25.0f, 3.0f);
    // The velocity is cut to exactly zero rather than reversed, so the next 20 steps do not move
    // the splat.
    EXPECT_EQ(splat->velocity, Vector2<float>(0.0f, 0.0f));
    step(0.05f, 20);
    EXPECT_EQ(splat->getPosition().x, stopped);
}

TEST_F(Splats, AnOutsideForceBendsTheFlight)
{
    load("<splat name=\"fall\"><velocity startX=\"50\" startY=\"0\"/><extForce force=\"0, 400\"/></splat>");
    Splat* splat = factory->spawn("fall", 100.0f, 100.0f);
    step(0.1f, 3);
    // Velocity 40, 80, 120 downwards after each step.
    EXPECT_NEAR(splat->getPosition().y, 100.0f + 4.0f + 8.0f + 12.0f, 1e-3f);
    // Sideways, the force does nothing: 50 × 0.3 s = 15.
    EXPECT_NEAR(splat->getPosition().x, 115.0f, 1e-3f);
}

TEST_F(Splats, TheScaleChangesOnlyInsideItsWindowAndTheOpacityOverTheLife)
{
    load("<splat name=\"grow\" lifeTime=\"2\"><scale startAlpha=\"0.5\" endAlpha=\"1\" startScale=\"1\""
         " endScale=\"2\"/><opacity startOp=\"1\" endOp=\"0\"/></splat>");
    Splat* splat = factory->spawn("grow", 100.0f, 100.0f);
    const float scales[] = {1.0f, 1.0f, 1.5f, 2.0f};
    // The life is 2 s. The scale window runs from 0.5 to 1 of the life, that is from 1 s to 2 s:
    // the scale is 1 up to 1 s, 1.5 at 1.5 s and 2 at 2 s. Opacity goes from 1 to 0 over the whole
    // life, so it is 0.75 after 0.5 s.
    const float alphas[] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        step(0.5f);
        EXPECT_FLOAT_EQ(splat->getScale().x, scales[i]) << i;
        EXPECT_FLOAT_EQ(splat->getAlpha(), alphas[i]) << i;
    }
}

TEST_F(Splats, ADestinationTripTakesItsTimeAtTheMeanSpeedStartingAtRest)
{
    load("<splat name=\"go\"><velocity startX=\"100\" startY=\"0\"/><destination pos=\"300, 400\"/></splat>"
         "<splat name=\"half\"><velocity startX=\"100\" startY=\"0\"/><destination pos=\"300, 0\"/></splat>");
    Splat* go = factory->spawn("go", 0.0f, 0.0f);
    // The trip is 500 long (a 3-4-5 triangle scaled by 100), so it takes 500 / 100 = 5 seconds.
    EXPECT_FLOAT_EQ(go->totalLife, 5.0f);
    step(0.5f);
    // 0.5 s is a tenth of the time. Starting at rest, the splat has covered at most 0.1² = 1% of
    // the way, which is 3 of 300.
    EXPECT_LT(go->getPosition().x, 3.0f + 1e-3f);  // (0.1)^2 of the way
    step(0.5f, 4);
    // Half the time gives a quarter of the way: 75 of 300 and 100 of 400.
    EXPECT_NEAR(go->getPosition().x, 75.0f, 0.1f);
    EXPECT_NEAR(go->getPosition().y, 100.0f, 0.1f);
    step(0.5f, 5);
    EXPECT_FALSE(go->isFinished());
    EXPECT_NEAR(go->getPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(go->getPosition().y, 400.0f, 1e-3f);

    // A destination with a zero coordinate is not used: a free flight.
    Splat* half = factory->spawn("half", 0.0f, 300.0f);
    EXPECT_FALSE(half->destinationMode);
    step(0.5f);
    EXPECT_NEAR(half->getPosition().x, 50.0f, 1e-3f);
}

TEST_F(Splats, APathTripFollowsThePathFromTheStartThenFliesOn)
{
    load("<splat name=\"arc\" lifeTime=\"3\"><velocity startX=\"10\" startY=\"0\"/>"
         "<splinePath><splineNode pos=\"0,0\"/><splineNode pos=\"50,-50\"/><splineNode pos=\"100,0\"/></splinePath>"
         "<pathParams travelTime=\"1\" travelType=\"easeInOut\"/></splat>");
    // Definitions are also looked up without regard to case.
    SplatFactory::SplatDefinition* def = factory->findDefinition("ARC");
    ASSERT_NE(def, nullptr);
    ASSERT_NE(def->splinePath, nullptr);
    EXPECT_EQ(def->splinePath->getNodeCount(), 3);
    EXPECT_EQ(def->travelType, Splat::TRAVEL_EASE_IN_OUT);

    // Path nodes are taken relative to the spawn point, so the end node (100, 0) is reached at
    // (300, 300) after the one-second travel time.
    Splat* splat = factory->spawn("arc", 200.0f, 300.0f);
    EXPECT_TRUE(splat->pathMode);
    step(0.5f);
    EXPECT_NEAR(splat->getPosition().x, 250.0f, 2.0f);
    // Half-way through the ease-in-out trip, the splat is near x 250 and well above the start, on
    // the arc's rise towards -50.
    EXPECT_LT(splat->getPosition().y, 300.0f - 30.0f);
    step(0.5f);
    EXPECT_NEAR(splat->getPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(splat->getPosition().y, 300.0f, 1e-3f);
    step(0.5f);
    // Past the path, it flies on at 10 per second, so 0.5 s adds 5.
    EXPECT_NEAR(splat->getPosition().x, 305.0f, 1e-3f);  // on at the spawn velocity
}

TEST_F(Splats, RangesAreDrawnFromTheSeededGenerator)
{
    load("<splat name=\"r\" lifeTime=\"(1, 3)\"><velocity startX=\"(10, 20)\" startY=\"(-5, 5)\"/></splat>");
    // Re-seeding before each spawn makes both splats draw the same numbers from the ranges.
    engine::srand(99);
    Splat* a = factory->spawn("r", 0.0f, 0.0f);
    engine::srand(99);
    Splat* b = factory->spawn("r", 0.0f, 0.0f);
    EXPECT_EQ(a->velocity, b->velocity);
    EXPECT_EQ(a->totalLife, b->totalLife);
    EXPECT_GE(a->velocity.x, 10.0f);
    EXPECT_LE(a->velocity.x, 20.0f);
    EXPECT_GE(a->totalLife, 1.0f);
    EXPECT_LE(a->totalLife, 3.0f);
}

TEST_F(Splats, ASplatIsKeptWithinTheDisplayWidth)
{
    engine().setImageSize("img/wide.png", 100, 20);
    load("<splat name=\"wide\"><resource type=\"image\" path=\"img/wide.png\"/></splat>");
    // The picture is 100 wide, so a centre at x 5 would hang off the left edge. It is moved to
    // half the width, 50, in both its position and its start. At 790 it is moved to 750, which is
    // 50 short of a right edge at 800.
    Splat* left = factory->spawn("wide", 5.0f, 50.0f);
    EXPECT_EQ(left->getPosition(), Vector2<float>(50.0f, 50.0f));
    EXPECT_EQ(left->start, Vector2<float>(50.0f, 50.0f));
    Splat* right = factory->spawn("wide", 790.0f, 50.0f);
    EXPECT_EQ(right->getPosition().x, 750.0f);
    ASSERT_EQ(left->getChildCount(), 1);
    auto* image = dynamic_cast<engine::Image*>(left->getChild(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSurface()->getAlphaMode(), 2);
    // The pivot is the picture's centre, (50, 10).
    EXPECT_EQ(*image->getSurface()->getPivot(), Vector2<float>(50.0f, 10.0f));

    // In world terms: a factory at x 100 keeps a spawn at 5 on the screen too.
    RefPtr<engine::Container> layer = new engine::Container;
    layer->setPosition(100.0f, 0.0f);
    layer->addChild(factory.get());
    // The clamp works on screen x: -90 + 100 = 10 is moved to 50, which is 50 - 100 = -50 in the
    // factory's own coordinates.
    EXPECT_EQ(factory->spawn("wide", -90.0f, 0.0f)->getPosition().x, -50.0f);
}

TEST_F(Splats, AnImageThatCannotBeReadGivesNoPicture)
{
    load("<splat name=\"lost\"><resource type=\"image\" path=\"img/missing.png\"/></splat>");
    // An unreadable image leaves the definition without a surface. Spawning still works and gives
    // a splat with no child.
    EXPECT_EQ(factory->findDefinition("lost")->surface, nullptr);
    EXPECT_EQ(factory->spawn("lost", 10.0f, 10.0f)->getChildCount(), 0);
}

TEST_F(Splats, DefaultThemeListsMergeSortedAndLowerCased)
{
    load("", "defaultTheme=\"b.xml,a.xml\"");
    load("", "defaultTheme=\"C.xml, ,A.xml\"");
    // The lists are lower-cased, the blank entry is dropped, "a.xml" is kept once, and the merged
    // set is sorted.
    EXPECT_EQ(factory->getDefaultThemeList(), "a.xml,b.xml,c.xml");
}

TEST_F(Splats, ThemedPicturesComeFromTheFactorysTheme)
{
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> gem = new testsupport::TestSurface(20, 10, "gem");
    theme->addSurface("gem", gem.get());
    factory->setTheme(theme.get());
    load("<splat name=\"gem\"><resource type=\"themedimage\" name=\"gem\"/></splat>"
         "<splat name=\"corner\"><resource type=\"themedimage\" name=\"gem\" pivot=\"upperleft\"/></splat>");
    Splat* splat = factory->spawn("gem", 100.0f, 100.0f);
    ASSERT_EQ(splat->getChildCount(), 1);
    EXPECT_EQ(static_cast<engine::Image*>(splat->getChild(0))->getSurface(), gem.get());
    // A centred pivot on the 20 by 10 surface is (10, 5). Pivots are set on the shared theme
    // surface, so spawning "corner" changes the pivot that the "gem" splat's image also uses.
    EXPECT_EQ(*gem->getPivot(), Vector2<float>(10.0f, 5.0f));
    factory->spawn("corner", 100.0f, 100.0f);
    EXPECT_EQ(*gem->getPivot(), Vector2<float>(0.0f, 0.0f));
}

TEST_F(Splats, WithoutAnyThemeAThemedSplatIsWarnedAboutAndSpawnedBare)
{
    load("<splat name=\"gem\"><resource type=\"themedimage\" name=\"gem\"/></splat>");
    // With no theme set and no default theme listed, a themed resource logs a warning and the
    // splat is made bare.
    Splat* splat = factory->spawn("gem", 100.0f, 100.0f);
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(splat->getChildCount(), 0);
    EXPECT_TRUE(engine().logContains("WARNING: USING THEMED SPLAT RESOURC WITH NO THEME! \"gem\""));
}

TEST_F(Splats, TheDefaultThemeIsReadFromTheSplatFilesWhenFirstNeeded)
{
    engine().setImageSize("pics/star.png", 16, 16);
    dir.write("theme.xml", "<theme><image name=\"star\" file=\"pics/star.png\"/></theme>");
    load("<splat name=\"star\"><resource type=\"themedimage\" name=\"star\"/></splat>",
         "defaultTheme=\"theme.xml\"");
    // The theme named by defaultTheme is not read at load time but at the first spawn that needs a
    // themed picture.
    EXPECT_EQ(factory->getTheme(), nullptr);
    Splat* splat = factory->spawn("star", 100.0f, 100.0f);
    ASSERT_NE(factory->getTheme(), nullptr);
    EXPECT_EQ(splat->getChildCount(), 1);
}

TEST_F(Splats, ABrokenDefaultThemeIsFatal)
{
    dir.write("theme.xml", "<theme><image name=\"star\"");
    load("<splat name=\"star\"><resource type=\"themedimage\" name=\"star\"/></splat>",
         "defaultTheme=\"theme.xml\"");
    // A theme file that does not parse makes the spawn throw after logging, and no theme is kept.
    EXPECT_THROW(factory->spawn("star", 0.0f, 0.0f), engine::Exception);
    EXPECT_TRUE(engine().logContains("ERROR PARSING DEFAULT SPLAT THEME \"theme.xml\""));
    EXPECT_EQ(factory->getTheme(), nullptr);
}

TEST_F(Splats, AnUnknownNameIsReportedUnlessQuiet)
{
    // An unknown name gives null, and the log shows the lower-cased name.
    EXPECT_EQ(factory->spawn("Nope", 0.0f, 0.0f), nullptr);
    EXPECT_TRUE(engine().logContains("Error: Cannot find splat definition. \"nope\"\n"));
    engine().clearLog();
    // quiet suppresses the message.
    factory->quiet = true;
    EXPECT_EQ(factory->spawn("nope", 0.0f, 0.0f), nullptr);
    EXPECT_FALSE(engine().logContains("Cannot find"));
}

TEST_F(Splats, OnlyAnUpperCaseJitterAxisAddsAWobble)
{
    load("<splat name=\"lower\"><jitter axis=\"x\" period=\"0.5\" amplitude=\"3\"/></splat>"
         "<splat name=\"upper\"><jitter axis=\"X\" period=\"0.5\" amplitude=\"3\"/></splat>");
    // Only the upper-case axis "X" adds a wave modifier, carrying the given period and amplitude;
    // the lower-case "x" adds none.
    EXPECT_TRUE(factory->spawn("lower", 0.0f, 0.0f)->getModifiers().empty());
    Splat* upper = factory->spawn("upper", 0.0f, 0.0f);
    ASSERT_EQ(upper->getModifiers().size(), 1u);
    auto* wave = dynamic_cast<WaveModifier*>(upper->getModifiers()[0]);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getPeriodX(), 0.5f);
    EXPECT_EQ(wave->getAmplitudeX(), 3.0f);
}

TEST_F(Splats, TheDeathCallbackAndSignalFireOnceAtTheFirstUpdateAfterTheLife)
{
    load("<splat name=\"short\" lifeTime=\"0.5\"/>");
    int calls = 0;
    DeathLog log;
    // The death callback receives &calls as its user pointer.
    Splat* splat = factory->spawn("short", 0.0f, 0.0f, &countCall, &calls);
    splat->tag = 7;
    splat->died.connect(&log, &DeathLog::onDied);
    int landings = 0;
    splat->landing = [&landings, &calls] {
        EXPECT_EQ(calls, 1);  // after the death callback
        ++landings;
    };
    step(0.25f, 3);  // the third update runs the life out
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(landings, 0);
    // The callback, landing and signal all wait for the update after the one that runs the life
    // out. By then the signal carries tag 7, and the callback has run before landing.
    step(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(log.tags, (std::vector<int>{7}));
    step(0.25f, 3);
    // Later updates repeat none of them.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(landings, 1);
}

TEST_F(Splats, ADeathHandlerThatTakesTheSplatOutItselfIsSafe)
{
    load("<splat name=\"short\" lifeTime=\"0.1\"/><splat name=\"long\" lifeTime=\"5\"/>");
    struct Remover : sigslot::HasSlots {
        SplatFactory* factory = nullptr;
        Splat* splat = nullptr;
        int calls = 0;
        // The handler removes its own splat from the factory and spawns another one while the
        // factory is in its update.
        void onDied(int)
        {
            ++calls;
            factory->removeChild(splat);
            factory->spawn("long", 0.0f, 0.0f);
        }
    } remover;
    remover.factory = factory.get();
    remover.splat = factory->spawn("short", 0.0f, 0.0f);
    remover.splat->died.connect(&remover, &Remover::onDied);
    Splat* survivor = factory->spawn("long", 0.0f, 0.0f);
    // The life is 0.1: the first step of 0.2 runs it out, and the second fires died.
    step(0.2f, 2);
    EXPECT_EQ(remover.calls, 1);
    // The dead splat is gone. The splat spawned in the handler is still pending, so only the
    // survivor is a child until the next update adds it.
    ASSERT_EQ(factory->getChildCount(), 1);
    EXPECT_EQ(factory->getChild(0), survivor);
    step(0.2f);
    EXPECT_EQ(factory->getChildCount(), 2);
}

TEST_F(Splats, ALifeOfZeroNeverDividesByZero)
{
    load("<splat name=\"none\" lifeTime=\"0\"><opacity startOp=\"1\" endOp=\"0\"/>"
         "<velocity startX=\"100\" startY=\"100\"/><destination pos=\"0, 0\"/></splat>"
         "<splat name=\"here\"><velocity startX=\"100\" startY=\"0\"/><destination pos=\"10, 10\"/></splat>");
    // "none" has a life of 0 and a destination of (0, 0), which goes unused because of its zero
    // coordinates; "here" travels to where it already is.
    Splat* none = factory->spawn("none", 10.0f, 10.0f);
    Splat* here = factory->spawn("here", 10.0f, 10.0f);  // a trip of no length
    EXPECT_EQ(here->totalLife, 0.0f);
    // A zero time step with a zero life: the opacity comes out as a finite 0, and "here" stays at
    // (10, 10).
    step(0.0f);
    EXPECT_TRUE(std::isfinite(none->getAlpha()));
    EXPECT_EQ(none->getAlpha(), 0.0f);
    EXPECT_EQ(here->getPosition(), Vector2<float>(10.0f, 10.0f));
    step(0.1f, 2);
    // Both splats are removed within two further steps.
    EXPECT_EQ(factory->getChildCount(), 0);
}

TEST_F(Splats, TextSplatsShowTheirTextInTheirFontColourAndShadow)
{
    writeFont();
    load("<splat name=\"word\"><resource type=\"text\" font=\"fonts/f.xml\" text=\"Bonus\" color=\"255,128,0\""
         " textStyle=\"dropshadow\" textShadowOffset=\"3,4\" textShadowOpacity=\"0.25\" fmt=\"+%d\"/></splat>");
    Splat* splat = factory->spawn("word", 400.0f, 300.0f);
    ASSERT_EQ(splat->getChildCount(), 1);
    auto* text = dynamic_cast<TextItem*>(splat->getChild(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Bonus");
    EXPECT_EQ(text->getXAlign(), 1);
    EXPECT_EQ(text->getYAlign(), 1);
    EXPECT_EQ(text->getStyle() & TextItem::STYLE_SHADOW, TextItem::STYLE_SHADOW);
    EXPECT_EQ(text->getShadowOffset(), Vector2<float>(3.0f, 4.0f));
    EXPECT_EQ(text->getShadowOpacity(), 0.25f);
    EXPECT_EQ(text->getColorMode(), 3);
    // Colour components from 0 to 255 become fractions: 128 / 255 for green.
    EXPECT_FLOAT_EQ(text->getColor().g, 128.0f / 255.0f);
    // The fmt attribute is stored on the splat for later numbers.
    EXPECT_EQ(splat->textFormat, "+%d");
    // 5 characters of 8 pixels, centred.
    EXPECT_EQ(splat->getBounds().right - splat->getBounds().left, 40.0f);
}

TEST_F(Splats, NumbersAreFormattedOnlyThroughAFormatThatTakesOneNumber)
{
    const struct {
        const char* format;
        bool valid;
        const char* text;
    } cases[] = {
        {"+%d", true, "+42"},     {"%05d pts", true, "00042 pts"}, {"%d%%", true, "42%"},
        {"%x", true, "2a"},       {"Bonus!", true, "Bonus!"},      {"", true, ""},
        {"%s", false, ""},        {"%d %d", false, ""},            {"%ld", false, ""},
        {"%*d", false, ""},       {"50%", false, ""},              {"%n", false, ""},
        {"%f", false, ""},
    };
    // formatText returns whether the format takes exactly one int. When it does, out gets the text
    // for 42; otherwise out is emptied, and it starts as "x" to show the change. Accepted: %d with
    // flags and width, %x, %% and no conversion at all. Refused: %s, two numbers, length
    // modifiers, a * width, a lone trailing %, %n and %f.
    for (const auto& c : cases) {
        std::string out = "x";
        EXPECT_EQ(Splat::formatText(c.format, 42, out), c.valid) << c.format;
        EXPECT_EQ(out, c.text) << c.format;
    }
}

// No fixture is needed, because messageText is called on the class with no engine or factory.
TEST(SplatText, AMessageThatIsNoFormatShowsAsPlainText)
{
    const std::string longText(600, 'w');
    const struct {
        const char* format;
        std::string text;
    } cases[] = {
        {"+%d", "+42"},
        {"%d%% more", "42% more"},
        {"%s scored", "%s scored"},
        {"%d and %d", "%d and %d"},
        {"100%", "100%"},
        {"", ""},
    };
    // messageText formats an accepted format and shows any other format as it stands; for example,
    // "%s scored" comes back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(Splat::messageText(c.format, 42), c.text) << c.format;
    // Output is cut to kMaxTextLength. The 600 'w's are cut, and so is the 602-character result
    // formatted from 600 '7's followed by "%d".
    EXPECT_EQ(Splat::messageText(longText, 42), longText.substr(0, Splat::kMaxTextLength));
    EXPECT_EQ(Splat::messageText(std::string(600, '7') + "%d", 42).size(), Splat::kMaxTextLength);
}

TEST_F(Splats, AMismatchedFormatIsAClearErrorNeverACrash)
{
    writeFont();
    load("<splat name=\"n\"><resource type=\"text\" font=\"fonts/f.xml\" fmt=\"+%d\"/></splat>");
    Splat* splat = factory->spawn("n", 400.0f, 300.0f);
    // An empty format falls back to the definition's fmt "+%d", so 25 shows as "+25".
    EXPECT_TRUE(splat->setFormattedText("", 25));
    ASSERT_EQ(splat->getChildCount(), 1);
    EXPECT_EQ(static_cast<TextItem*>(splat->getChild(0))->getString(), "+25");

    Splat* other = factory->spawn("n", 400.0f, 300.0f);
    // A format that is not accepted returns false, logs an error and creates no text child.
    EXPECT_FALSE(other->setFormattedText("%s scored", 25));
    EXPECT_EQ(other->getChildCount(), 0);
    EXPECT_TRUE(engine().logContains("Error: splat text format \"%s scored\" does not take one whole number\n"));

    dir.write("bad.xml", "<splats><splat name=\"bad\"><resource type=\"text\" font=\"fonts/f.xml\" fmt=\"%s\"/>"
                         "</splat></splats>");
    // A file whose fmt is not accepted throws on load and adds no definition.
    EXPECT_THROW(factory->loadSplatFile("bad.xml"), engine::Exception);
    EXPECT_EQ(factory->findDefinition("bad"), nullptr);
}

TEST_F(Splats, AFileThatCannotBeReadGivesFalse)
{
    // A missing file gives false rather than an exception.
    EXPECT_FALSE(factory->loadSplatFile("missing.xml"));
}
