// Particle files: every element and attribute with its defaults, the
// defaults of streams no element has set, image loading and pool sizes.

#include "engine/XmlParse.h"
#include "resources/KeyInterpolator.h"
#include "resources/ParticleSystemDocHandler.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "tools/safpack/ArchiveBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Range = ParticleStreamDef::Range;
using Vec = engine::Vector2<float>;

// Fixture for reading particle files. Each test gets a fresh temporary directory that becomes the
// engine's base directory, so relative names such as "fx.xml" or "fx/a0.png" resolve to files the
// test wrote itself.
class Particles : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // Files-only lookup is switched on here; the archive test turns it off again before it
        // adds an archive, so that setting has to be changed after SetUp.
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
    }

    // Reads the text as a particle file; the result is the system definition.
    RefPtr<ParticleSystemDef> read(const std::string& xml)
    {
        // Every call overwrites the same fx.xml, so a later read() or stream() in one test
        // replaces the text of the earlier one; definitions already returned stay as they were
        // built.
        dir.write("fx.xml", xml);
        RefPtr<ParticleSystemDocHandler> handler = new ParticleSystemDocHandler;
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void. A parse failure is recorded, and the handler's definition,
        // possibly null, is still returned.
        EXPECT_TRUE(engine::parseXmlWithReport("fx.xml", handler.get()));
        return handler->getSystemDef();
    }

    // The one stream of a system made of one "particleStream" element with
    // the given content and attributes.
    RefPtr<ParticleStreamDef> stream(const std::string& content, const std::string& attributes = std::string())
    {
        // The attributes are pasted into the start tag as written XML, e.g. "emitRate='3'" gives
        // <particleStream emitRate='3'>; with the empty default the tag is "<particleStream >".
        RefPtr<ParticleSystemDef> system =
            read("<particleSystem><particleStream " + attributes + ">" + content + "</particleStream></particleSystem>");
        // On a missing system or any stream count other than one, the failure is recorded and a
        // new default record is returned, so callers can dereference the result without a null
        // check.
        if (!system || system->streams.size() != 1) {
            ADD_FAILURE() << "no single stream";
            return new ParticleStreamDef;
        }
        return system->streams[0];
    }

    testsupport::TempDir dir;
};

// Both ends are compared with EXPECT_FLOAT_EQ, which allows a few units in the last place. A
// single number in a file shows up here as min == max; the label names the field in the failure
// message.
void expectRange(const Range& actual, float min, float max, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.min, min) << what;
    EXPECT_FLOAT_EQ(actual.max, max) << what;
}

} // namespace

// One stream sets every known element and attribute. The second, empty stream makes the expected
// count 2, and the unknown element must neither stop the parse nor disturb the values read around
// it.
TEST_F(Particles, EveryElementOfAFile)
{
    RefPtr<ParticleSystemDef> system = read(R"xml(
<particleSystem autoStop="2.5" warmup="0.75">
  <particleStream emitRate="40" maxParticles="64" sequence="anim" animRate="12" offsetType="groupRelative"
                  parent="Hero" autoStop="1.25" startDelay="0.5" offset="3, -4">
    <velocity startX="(-5, 5)" startY="-20"/>
    <acceleration rate="(1,2)"/>
    <extForce force="0, 98"/>
    <position startX="(-1, 1)" startY="( 2 , 3 )"/>
    <rotation degrees="(0, 6.28)" particlerotdegrees="(10, 20)" particlerotdegreespersecond="(-90, 90)" addvelocityrot="true"/>
    <scale startScale="(0.5, 1)" endScale="2" constant="true"/>
    <particleLife lifeTime="(0.5, 3)" bounds="-10, -20, 30, 40"/>
    <opacity startOp="(0.8, 1)" endOp="0" constant="false"/>
    <opacityKey alpha="0" value="1"/>
    <opacityKey alpha="1" value="0"/>
    <resource path="fx/spark" filter="XY" alphaType="alphaAdd" pivot="bottomcenter" abspivot="4, 5" colorMode="colorAdd"/>
    <jitter axis="X" period="(1, 2)" amplitude="(3, 4)"/>
    <jitter axis="Y" period="5" amplitude="(6, 7)"/>
    <blackHole pos="100, 50" accel="300"/>
    <unknown foo="1"/>
  </particleStream>
  <particleStream/>
</particleSystem>)xml");
    ASSERT_TRUE(system);
    EXPECT_FLOAT_EQ(system->autoStop, 2.5f);
    EXPECT_FLOAT_EQ(system->warmup, 0.75f);
    ASSERT_EQ(system->streams.size(), 2u);
    const ParticleStreamDef& s = *system->streams[0];
    EXPECT_FLOAT_EQ(s.emitRate, 40.0f);
    EXPECT_EQ(s.maxParticles, 64);
    EXPECT_EQ(s.imageMode, ParticleStreamDef::IMAGES_ANIMATION);
    EXPECT_FLOAT_EQ(s.animRate, 12.0f);
    // offsetType="groupRelative" is stored as the integer flag 1, not as a string.
    EXPECT_EQ(s.groupRelative, 1);
    EXPECT_EQ(s.parent, "Hero");
    EXPECT_FLOAT_EQ(s.autoStop, 1.25f);
    EXPECT_FLOAT_EQ(s.startDelay, 0.5f);
    EXPECT_EQ(s.offset, Vec(3, -4));
    expectRange(s.velocityX, -5, 5, "velocityX");
    // A single number with no parentheses fills both ends, so startY="-20" gives -20 to -20.
    expectRange(s.velocityY, -20, -20, "velocityY");
    expectRange(s.acceleration, 1, 2, "acceleration");
    EXPECT_EQ(s.force, Vec(0, 98));
    expectRange(s.positionX, -1, 1, "positionX");
    // Spaces inside the parentheses, "( 2 , 3 )", are tolerated by the range parser.
    expectRange(s.positionY, 2, 3, "positionY");
    // The degrees attribute is stored exactly as written, with no conversion: 6.28 stays 6.28.
    expectRange(s.emissionAngle, 0, 6.28f, "emissionAngle (radians as written)");
    // particlerotdegrees feeds rotation, particlerotdegreespersecond feeds spin and addvelocityrot
    // feeds alignToVelocity.
    expectRange(s.rotation, 10, 20, "rotation");
    expectRange(s.spin, -90, 90, "spin");
    EXPECT_TRUE(s.alignToVelocity);
    expectRange(s.startScale, 0.5f, 1, "startScale");
    expectRange(s.endScale, 2, 2, "endScale");
    EXPECT_TRUE(s.scaleConstant);
    expectRange(s.lifeTime, 0.5f, 3, "lifeTime");
    // The four comma-separated integers of bounds go into the rectangle in the order written: -10,
    // -20, 30, 40.
    EXPECT_EQ(s.bounds, engine::Rect<int>(-10, -20, 30, 40));
    expectRange(s.startOpacity, 0.8f, 1, "startOpacity");
    expectRange(s.endOpacity, 0, 0, "endOpacity");
    EXPECT_FALSE(s.opacityConstant);
    ASSERT_EQ(s.opacityKeys.size(), 2u);
    EXPECT_EQ(s.path, "fx/spark");
    // filter="XY" turns smoothing on as 1; the table test shows "X" and "Y" alone do the same.
    EXPECT_EQ(s.smoothing, 1);
    EXPECT_EQ(s.alphaType, engine::ALPHA_ADDITIVE);
    EXPECT_EQ(s.pivot, engine::PIVOT_BOTTOMCENTER);
    EXPECT_TRUE(s.hasAbsPivot);
    EXPECT_EQ(s.absPivot, Vec(4, 5));
    // colorMode="colorAdd" is stored as the number 2.
    EXPECT_EQ(s.colorMode, 2);
    expectRange(s.jitterPeriodX, 1, 2, "jitterPeriodX");
    expectRange(s.jitterAmplitudeX, 3, 4, "jitterAmplitudeX");
    // Axis Y with a single period of 5 gives a 5 to 5 range; axis X got its values from the other
    // jitter element, so each element touches only its own axis.
    expectRange(s.jitterPeriodY, 5, 5, "jitterPeriodY");
    expectRange(s.jitterAmplitudeY, 6, 7, "jitterAmplitudeY");
    EXPECT_TRUE(s.blackHole);
    EXPECT_EQ(s.blackHolePos, Vec(100, 50));
    EXPECT_FLOAT_EQ(s.blackHoleAccel, 300.0f);

    // The opacity keys fade linearly to nothing.
    KeyInterpolator<float> fade;
    // Keys (0, 1) and (1, 0) make a straight fade: at 0.5 the value is 1 - 0.5 = 0.5, at 0.25 it
    // is 0.75.
    for (const auto& key : s.opacityKeys)
        fade.addKey(key);
    EXPECT_FLOAT_EQ(fade.valueAt(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(fade.valueAt(0.25f), 0.75f);
}

// Two records are compared: a stream with no child elements, and one whose children have no
// attributes. They differ, e.g. lifeTime 1..1 against 1..2, velocity 0..0 against 0..10,
// opacityConstant true against false and jitter period 1 against 0.
TEST_F(Particles, DefaultsOfStreamsAndOfElementsWithoutAttributes)
{
    // A stream that no element sets holds the defaults of a new record.
    RefPtr<ParticleStreamDef> bare = stream("");
    const ParticleStreamDef& b = *bare;
    EXPECT_FLOAT_EQ(b.emitRate, 5.0f);
    // A maxParticles of 0 sets no limit; in PoolSizes, 0 and 50 both give the uncapped 31.
    EXPECT_EQ(b.maxParticles, 0);
    EXPECT_EQ(b.imageMode, ParticleStreamDef::IMAGES_RANDOM);
    EXPECT_FLOAT_EQ(b.animRate, 15.0f);
    EXPECT_EQ(b.groupRelative, 0);
    EXPECT_EQ(b.parent, "");
    // -1 for autoStop and startDelay means none; PoolSizes gives the same 31 for -1 as for a stop
    // after 1.5 s.
    EXPECT_FLOAT_EQ(b.autoStop, -1.0f);
    EXPECT_FLOAT_EQ(b.startDelay, -1.0f);
    EXPECT_EQ(b.offset, Vec());
    expectRange(b.velocityX, 0, 0, "no velocity element");
    expectRange(b.velocityY, 0, 0, "no velocity element");
    expectRange(b.lifeTime, 1, 1, "no particleLife element: exactly 1 s");
    expectRange(b.startScale, 1, 1, "startScale");
    expectRange(b.endScale, 1, 1, "endScale");
    expectRange(b.jitterPeriodX, 1, 1, "jitterPeriodX");
    expectRange(b.jitterPeriodY, 1, 1, "jitterPeriodY");
    expectRange(b.jitterAmplitudeX, 0, 0, "jitterAmplitudeX");
    expectRange(b.startOpacity, 1, 1, "startOpacity");
    expectRange(b.endOpacity, 1, 1, "endOpacity");
    EXPECT_FALSE(b.scaleConstant);
    EXPECT_TRUE(b.opacityConstant) << "no opacity element: constant";
    EXPECT_FALSE(b.blackHole);
    EXPECT_FALSE(b.alignToVelocity);
    EXPECT_EQ(b.bounds, engine::Rect<int>());
    EXPECT_EQ(b.path, "");
    EXPECT_EQ(b.smoothing, 0);
    // The default colorMode is 1, the same number an unknown colorMode word leaves in the table
    // test.
    EXPECT_EQ(b.colorMode, 1);
    EXPECT_EQ(b.alphaType, engine::ALPHA_BLEND);
    EXPECT_EQ(b.pivot, engine::PIVOT_CENTER);
    EXPECT_FALSE(b.hasAbsPivot);
    EXPECT_TRUE(b.opacityKeys.empty());

    // Elements without attributes use their own defaults.
    RefPtr<ParticleStreamDef> elements =
        stream("<velocity/><acceleration/><extForce/><position/><rotation/><scale/><particleLife/><opacity/>"
               "<opacityKey/><resource/><jitter axis='X'/><blackHole/>");
    // Jitter is given axis 'X' because an element without a recognised axis changes nothing, as
    // JitterOnAnotherAxisChangesNothing shows.
    const ParticleStreamDef& e = *elements;
    expectRange(e.velocityX, 0, 10, "velocityX");
    expectRange(e.velocityY, 0, 10, "velocityY");
    expectRange(e.acceleration, 0, 0, "acceleration");
    expectRange(e.lifeTime, 1, 2, "particleLife without lifeTime: 1 to 2 s");
    expectRange(e.startScale, 1, 1, "startScale");
    EXPECT_FALSE(e.scaleConstant);
    EXPECT_FALSE(e.opacityConstant) << "an opacity element without constant: not constant";
    // Even an opacityKey with no attributes adds a key: time 0, value 1, inSpeed 1, outEaseTime 0.
    ASSERT_EQ(e.opacityKeys.size(), 1u);
    EXPECT_EQ(e.opacityKeys[0].time, 0.0f);
    EXPECT_EQ(e.opacityKeys[0].value, 1.0f);
    EXPECT_EQ(e.opacityKeys[0].inSpeed, 1.0f);
    EXPECT_EQ(e.opacityKeys[0].outEaseTime, 0.0f);
    // A resource element without a path stores the literal "INVALID_RES_PATH", not an empty
    // string.
    EXPECT_EQ(e.path, "INVALID_RES_PATH");
    EXPECT_EQ(e.alphaType, engine::ALPHA_BLEND);
    EXPECT_EQ(e.pivot, engine::PIVOT_CENTER);
    EXPECT_FALSE(e.hasAbsPivot);
    EXPECT_EQ(e.colorMode, 1);
    // A jitter element without period sets that axis's period to 0, below the stream default of 1;
    // the Y axis keeps 1.
    expectRange(e.jitterPeriodX, 0, 0, "a jitter element without period");
    expectRange(e.jitterPeriodY, 1, 1, "the other axis is untouched");
    EXPECT_TRUE(e.blackHole);
    EXPECT_EQ(e.blackHolePos, Vec());
    EXPECT_EQ(e.blackHoleAccel, 0.0f);
}

// Table-driven: each case parses a stream made of one element and reads one int32_t field through
// a pointer to member, so every field named here (smoothing, alphaType, colorMode, pivot) is
// stored as int32_t.
TEST_F(Particles, WordsOfTheFile)
{
    struct Case {
        const char* element;
        int32_t ParticleStreamDef::*field;
        int32_t expected;
    };
    // filter, alphaType and colorMode words are matched case-sensitively: 'x', 'alphaadd' and
    // 'bright' fall back to 0, 2 and 1. Pivot words are not: 'LowerRight' here and 'lowerright' in
    // the image test both take effect, while an unknown word gives 1.
    const Case cases[] = {
        {"<resource filter='X'/>", &ParticleStreamDef::smoothing, 1},
        {"<resource filter='Y'/>", &ParticleStreamDef::smoothing, 1},
        {"<resource filter='XY'/>", &ParticleStreamDef::smoothing, 1},
        {"<resource filter='x'/>", &ParticleStreamDef::smoothing, 0},
        {"<resource alphaType='alphaBlend'/>", &ParticleStreamDef::alphaType, 2},
        {"<resource alphaType='alphaAdd'/>", &ParticleStreamDef::alphaType, 3},
        {"<resource alphaType='alphaNone'/>", &ParticleStreamDef::alphaType, 0},
        {"<resource alphaType='alphaadd'/>", &ParticleStreamDef::alphaType, 2},
        {"<resource colorMode='colorBlend'/>", &ParticleStreamDef::colorMode, 4},
        {"<resource colorMode='colorMultiply'/>", &ParticleStreamDef::colorMode, 3},
        {"<resource colorMode='colorNone'/>", &ParticleStreamDef::colorMode, 0},
        {"<resource colorMode='bright'/>", &ParticleStreamDef::colorMode, 1},
        {"<resource pivot='LowerRight'/>", &ParticleStreamDef::pivot, 6},
        {"<resource pivot='nowhere'/>", &ParticleStreamDef::pivot, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ((*stream(c.element)).*c.field, c.expected) << c.element;

    // Sequence words are case-sensitive: "Anim" gives 0, the same as "random", not 2 like "anim".
    const std::pair<const char*, int32_t> sequences[] = {{"anim", 2}, {"sequential", 1}, {"random", 0}, {"Anim", 0}};
    for (const auto& [word, mode] : sequences)
        EXPECT_EQ(stream("", std::string("sequence='") + word + "'")->imageMode, mode) << word;
    // offsetType is also case-sensitive: a lower-case "grouprelative" leaves the flag at 0.
    EXPECT_EQ(stream("", "offsetType='grouprelative'")->groupRelative, 0);

    // Ranges: one number for both ends, or two in parentheses.
    expectRange(stream("<position startX='3'/>")->positionX, 3, 3, "3");
    expectRange(stream("<position startX='( -5 , 5 )'/>")->positionX, -5, 5, "( -5 , 5 )");
    // Booleans are exactly "true" or "false".
    EXPECT_FALSE(stream("<rotation addvelocityrot='True'/>")->alignToVelocity);
    // Only the exact lower-case "true" sets a flag; "True" and "TRUE" read as false.
    EXPECT_FALSE(stream("<scale constant='TRUE'/>")->scaleConstant);
}

// An axis of 'Z' or a lower-case 'x' matches neither axis, so periods stay 1 and the amplitude
// stays 0.
TEST_F(Particles, JitterOnAnotherAxisChangesNothing)
{
    RefPtr<ParticleStreamDef> s = stream("<jitter axis='Z' period='9' amplitude='9'/><jitter axis='x' period='9'/>");
    expectRange(s->jitterPeriodX, 1, 1, "x");
    expectRange(s->jitterPeriodY, 1, 1, "y");
    expectRange(s->jitterAmplitudeX, 0, 0, "x");
}

// A stream that opens before any particleSystem element is dropped along with its children
// (emitRate 9, velocity 4, path 'a') and a warning is logged; only the stream inside the system,
// emitRate 3, is kept.
TEST_F(Particles, StreamBeforeItsSystemIsIgnoredWithAWarning)
{
    dir.write("fx.xml", "<doc><particleStream emitRate='9'><velocity startX='4'/><resource path='a'/></particleStream>"
                        "<particleSystem warmup='1'><particleStream emitRate='3'/></particleSystem></doc>");
    RefPtr<ParticleSystemDocHandler> handler = new ParticleSystemDocHandler;
    ASSERT_TRUE(engine::parseXmlWithReport("fx.xml", handler.get()));
    EXPECT_TRUE(engine().logContains("WARNING: particleStream before its particleSystem element ignored\n"));
    // A raw pointer is enough here: the handler still holds the definition while it lives.
    ParticleSystemDef* system = handler->getSystemDef();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->streams.size(), 1u);
    EXPECT_FLOAT_EQ(system->streams[0]->emitRate, 3.0f);
    // After the whole document is parsed the handler holds no current stream.
    EXPECT_EQ(handler->getCurrentStream(), nullptr);

    // Elements outside a stream change nothing.
    RefPtr<ParticleSystemDef> outside = read("<particleSystem><velocity startX='4'/><particleStream/></particleSystem>");
    // A velocity element inside the system but before any stream has no stream to change, so the
    // later stream keeps 0..0.
    expectRange(outside->streams[0]->velocityX, 0, 0, "velocity before the stream");
}

// getPoolSize uses only lifeTime.max, the rate, the auto stop and maxParticles. Worked: 2 s × 10/s
// × 1.5 s + 1 = 31. A stop at 1 s shortens the 1.5 s span: 2 × 10 × 1 + 1 = 21; a stop at 4 s does
// not. maxParticles 12 caps at 12, 50 does not. A rate of zero, negative or NaN gives 1; 1e6 hits
// kMaxPoolSize.
TEST_F(Particles, PoolSizes)
{
    struct Case {
        const char* name;
        float lifeMax, emitRate, autoStop;
        int32_t maxParticles;
        int32_t pool;
    };
    const Case cases[] = {
        {"life 2 s at 10 per second over 1.5 s", 2, 10, -1, 0, 31},
        {"an automatic stop before 1.5 s", 2, 10, 1, 0, 21},
        {"an automatic stop after 1.5 s", 2, 10, 4, 0, 31},
        {"limited by maxParticles", 2, 10, -1, 12, 12},
        {"maxParticles above the need", 2, 10, -1, 50, 31},
        {"no emission", 1, 0, -1, 0, 1},
        {"negative rate", 1, -50, -1, 0, 1},
        {"far too many", 30, 1e6f, -1, 0, ParticleStreamDef::kMaxPoolSize},
        {"not a number", 1, std::nanf(""), -1, 0, 1},
    };
    for (const Case& c : cases) {
        // A bare record on the stack: pool sizing needs no file, no images and no engine state.
        ParticleStreamDef s;
        s.lifeTime = Range(0.1f, c.lifeMax);
        s.emitRate = c.emitRate;
        s.autoStop = c.autoStop;
        s.maxParticles = c.maxParticles;
        EXPECT_EQ(s.getPoolSize(), c.pool) << c.name;
    }
}

// Worked: 60 s × 100000/s × 1.5 + 1 = 9000001 wanted. maxParticles of -1 sets no limit, so the
// pool is cut to kMaxPoolSize and the warning names the stream's path.
TEST_F(Particles, PoolSizesFromFilesAreCappedWithAWarning)
{
    RefPtr<ParticleStreamDef> s =
        stream("<particleLife lifeTime='60'/><resource path='fx/rain'/>", "emitRate='100000' maxParticles='-1'");
    EXPECT_EQ(s->getPoolSize(), ParticleStreamDef::kMaxPoolSize);
    // getWantedPoolSize keeps the uncut figure, so the warning and any caller can see how much was
    // cut.
    EXPECT_EQ(s->getWantedPoolSize(), 9000001);
    // The whole log is printed only when this check fails.
    EXPECT_TRUE(engine().logContains("WARNING: particle stream \"fx/rain\" wants 9000001 particles; its pool holds 4096\n"))
        << engine().getLog();
}

TEST_F(Particles, ImagesAreNumberedWithoutGaps)
{
    engine().setSurfaceLoader([](const std::string& name, bool) { return new testsupport::TestSurface(8, 6, name); });
    dir.write("fx/a0.png", "x");
    dir.write("fx/a1.jpg", "x");
    dir.write("fx/a3.png", "x");
    RefPtr<ParticleStreamDef> s = stream("<resource path='fx/a' alphaType='alphaAdd' pivot='lowerright'/>");
    ASSERT_TRUE(s->loadImages());
    ASSERT_EQ(s->images.size(), 2u);
    EXPECT_EQ(s->images[0]->getName(), "fx/a0.png");
    EXPECT_EQ(s->images[1]->getName(), "fx/a1.jpg");
    // Each loaded image gets the stream's alpha mode and the pivot computed from its size and the
    // pivot word.
    for (const auto& image : s->images) {
        EXPECT_EQ(image->getAlphaMode(), engine::ALPHA_ADDITIVE);
        EXPECT_EQ(*image->getPivot(), Vec(8, 5));
    }

    // An abspivot is used as given, (2, 3), instead of a pivot worked out from the image size.
    RefPtr<ParticleStreamDef> absolute = stream("<resource path='fx/a' abspivot='2,3'/>");
    ASSERT_TRUE(absolute->loadImages());
    EXPECT_EQ(*absolute->images[0]->getPivot(), Vec(2, 3));

    // The system-level load returns false here because the second stream finds no files, yet the
    // first stream's two images are still loaded.
    RefPtr<ParticleSystemDef> system = read("<particleSystem><particleStream><resource path='fx/a'/></particleStream>"
                                            "<particleStream><resource path='fx/none'/></particleStream>"
                                            "<particleStream/></particleSystem>");
    EXPECT_FALSE(system->loadImages());
    EXPECT_EQ(system->streams[0]->images.size(), 2u);
    EXPECT_FALSE(system->streams[2]->loadImages()) << "a stream without a resource has no images";
}

// Images can come from an archive as well as from loose files: one is built in memory with
// fx/b0.png and fx/b1.png and written to the temporary directory.
TEST_F(Particles, ImagesAreFoundInAnArchive)
{
    engine().setSurfaceLoader([](const std::string& name, bool) { return new testsupport::TestSurface(4, 4, name); });
    safpack::ArchiveBuilder builder;
    builder.addData("fx/b0.png", "x");
    builder.addData("fx/b1.png", "x");
    std::string bytes;
    ASSERT_TRUE(builder.build(bytes));
    dir.write("game.saf", bytes);
    // Files-only is switched off so that lookups may reach the archive added next.
    engine().setFilesOnly(false);
    ASSERT_TRUE(engine().addArchive("game.saf"));
    // The record is made directly, with no particle file, so only path drives loadImages.
    RefPtr<ParticleStreamDef> s = new ParticleStreamDef;
    s->path = "fx/b";
    ASSERT_TRUE(s->loadImages());
    EXPECT_EQ(s->images.size(), 2u);
}
