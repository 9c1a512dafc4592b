// The catalogues of a theme: which entry of a repeated name stays, image
// entries over composites, the fall back to the parent and what is marked
// used, colours and vectors without the parent, random-music groups, and the
// report of unused entries.
#include "engine/Random.h"
#include "music/GameMusicClip.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "resources/ParticleSystem.h"
#include "resources/ParticleSystemDef.h"
#include "resources/Theme.h"
#include "tests/resources/themes/ThemeTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ::testing::HasSubstr;
using themetest::errorOf;

// The fixture writes two images, 2x2 and 3x3, so a surface's width tells which file it came from.
class ThemeCatalogues : public themetest::ThemeFilesTest {
protected:
    ThemeCatalogues()
    {
        png("a.png", 2, 2);
        png("b.png", 3, 3);
    }
};

// --- first or last entry of a name ----------------------------------------------

struct RepeatCase {
    // The catalogue name doubles as the test name, so each name must be unique.
    const char* catalogue;
    // Which of two entries of one name a lookup finds: "first" or "second".
    std::function<std::string(Theme&)> probe;
    const char* expected;
};

void PrintTo(const RepeatCase& c, std::ostream* os)
{
    *os << c.catalogue;
}

// When both flags are set, "first" wins; "neither" marks a lookup that found some other entry.
std::string which(bool isFirst, bool isSecond)
{
    return isFirst ? "first" : isSecond ? "second" : "neither";
}

class RepeatedNames : public ThemeCatalogues, public ::testing::WithParamInterface<RepeatCase> {};

// Each catalogue gets two entries whose names differ only in case. Lookups ignore case, as the
// mixed-case queries elsewhere show, so each pair fights over one key. Images, composites,
// animation data, animations and random-music groups keep the later entry. Particle definitions,
// fonts, music, colours and vectors keep the earlier one.
TEST_P(RepeatedNames, KeepTheFirstOrTheLastEntry)
{
    font("f1.xml", 10);
    font("f2.xml", 20);
    animations("one.xml", {"one"});
    animations("two.xml", {"two"});
    particles("fx1.xml", 1.0f, "p");
    particles("fx2.xml", 2.0f, "q");
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <image name="a" file="a.png"/>
        <image name="b" file="b.png"/>
        <image name="Dup" file="a.png"/>
        <image name="dup" file="b.png"/>
        <composite name="comp"><surface image="a"/></composite>
        <composite name="COMP"><surface image="b"/></composite>
        <animdata name="anim" file="one.xml"/>
        <animdata name="Anim" file="two.xml"/>
        <animation name="walk" animdata="anim" sequence="one"/>
        <animation name="WALK" animdata="anim" sequence="two"/>
        <music name="m1" file="first.ogg"/>
        <music name="m2" file="second.ogg"/>
        <randmusic name="grp"><track name="m1"/></randmusic>
        <randmusic name="Grp"><track name="m2"/></randmusic>
        <particleEffect name="fx" file="fx1.xml"/>
        <particleEffect name="FX" file="fx2.xml"/>
        <font name="f" file="f1.xml"/>
        <font name="F" file="f2.xml"/>
        <music name="m" file="first.ogg"/>
        <music name="M" file="second.ogg"/>
        <color name="c" value="255,0,0,255"/>
        <color name="C" value="0,255,0,255"/>
        <vector name="v" vector="1,2"/>
        <vector name="V" vector="3,4"/>
    </theme>)");
    // The probe looks up the pair's name and reports which of the two entries answered.
    EXPECT_EQ(GetParam().probe(*theme), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, RepeatedNames,
    ::testing::Values(
        RepeatCase{"images", [](Theme& t) { int w = t.getSurface("dup")->getWidth(); return which(w == 2, w == 3); },
                   "second"},
        RepeatCase{"composites",
                   [](Theme& t) { int w = t.getSurface("comp")->getWidth(); return which(w == 2, w == 3); },
                   "second"},
        RepeatCase{"animData",
                   [](Theme& t) {
                       // The query is in capitals, yet it still finds an entry. The second
                       // animation-data file holds only the sequence "two".
                       AnimationData* d = t.getAnimationData("ANIM");
                       return which(d->findSequence("one") >= 0, d->findSequence("two") >= 0);
                   },
                   "second"},
        RepeatCase{"animations",
                   [](Theme& t) {
                       std::string data, sequence;
                       t.findAnimation("walk", data, sequence);
                       return which(sequence == "one", sequence == "two");
                   },
                   "second"},
        RepeatCase{"randMusic",
                   [](Theme& t) {
                       std::string key;
                       // For a random-music group, getMusic writes the chosen track's name into
                       // key. Each group here has one track, so the key shows which group was
                       // kept.
                       t.getMusic("grp", key);
                       return which(key == "m1", key == "m2");
                   },
                   "second"},
        RepeatCase{"particleDefinitions",
                   [](Theme& t) {
                       ParticleSystemDef* d = t.getParticleDefinition("fx");
                       // The two effect files differ only in the first stream's emit rate, 1 or 2.
                       return which(d->streams[0]->emitRate == 1.0f, d->streams[0]->emitRate == 2.0f);
                   },
                   "first"},
        RepeatCase{"fonts", [](Theme& t) { int h = t.getFont("f")->getHeight(); return which(h == 10, h == 20); },
                   "first"},
        RepeatCase{"music",
                   [](Theme& t) {
                       std::string key;
                       const std::string file = t.getMusic("m", key)->getFile();
                       return which(file == "first.ogg", file == "second.ogg");
                   },
                   "first"},
        RepeatCase{"colors",
                   [](Theme& t) {
                       engine::Color c = t.getColor("c");
                       // Colour bytes become channels from 0 to 1, so 255 reads as 1.0 and 0 as
                       // 0.0.
                       return which(c.r == 1.0f && c.g == 0.0f, c.g == 1.0f && c.r == 0.0f);
                   },
                   "first"},
        RepeatCase{"vectors",
                   [](Theme& t) {
                       engine::Vector2<float> v = t.getVector("v");
                       return which(v.x == 1.0f, v.x == 3.0f);
                   },
                   "first"}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.catalogue); });

// --- images and composites -----------------------------------------------------

TEST_F(ThemeCatalogues, AnImageEntryWinsOverACompositeOfTheSameName)
{
    // The image named "both" is 3 wide, the composite 2 wide. The image is found whether it comes
    // before or after the composite in the file. Lazy composites are not built at load.
    for (const char* xml : {R"(<theme basePath=""><image name="a" file="a.png"/>
                                 <composite name="both" lazy="true"><surface image="a"/></composite>
                                 <image name="Both" file="b.png"/></theme>)",
                            R"(<theme basePath=""><image name="a" file="a.png"/>
                                 <image name="both" file="b.png"/>
                                 <composite name="BOTH" lazy="true"><surface image="a"/></composite></theme>)"}) {
        RefPtr<Theme> theme = loadTheme(xml);
        engine::Surface* surface = theme->getSurface("both");
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->getWidth(), 3) << xml;
    }
}

TEST_F(ThemeCatalogues, AnEmptyNameIsNoSurfaceAndNoError)
{
    RefPtr<Theme> theme = new Theme;
    // With an empty name, getSurface gives null whatever the second argument, and no message box
    // appears.
    EXPECT_EQ(theme->getSurface("", false), nullptr);
    EXPECT_EQ(theme->getSurface("", true), nullptr);
    EXPECT_TRUE(engine().getMessageBoxes().empty());
}

TEST_F(ThemeCatalogues, AMissingSurfaceIsFatalUnlessAskedNotToBe)
{
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath=""><image name="gone" file="nothere.png"/></theme>)");
    EXPECT_EQ(theme->getSurface("nothing", true), nullptr);
    // The error quotes the name in lower case even though "Nothing" was asked for.
    EXPECT_THAT(errorOf([&] { theme->getSurface("Nothing"); }), HasSubstr("COULDN'T LOAD SURFACE \"nothing\""));
    // An image that cannot be read is an empty surface: fatal too.
    EXPECT_THAT(errorOf([&] { theme->getSurface("gone"); }), HasSubstr("COULDN'T LOAD SURFACE \"gone\""));
    // An image file that cannot be read is still stored, as a surface 0 wide. Asking without the
    // error returns that surface, not null.
    engine::Surface* empty = theme->getSurface("gone", true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getWidth(), 0);
}

TEST_F(ThemeCatalogues, AddSurfaceStoresAReadySurface)
{
    RefPtr<Theme> theme = new Theme;
    RefPtr<engine::Surface> surface = testsupport::solidSurface(5, 1, 0xFF000000);
    theme->addSurface("Ready", surface.get());
    // The surface comes back under another case of its name. The surface load count of 0 shows
    // that no image file was read for it.
    EXPECT_EQ(theme->getSurface("READY"), surface.get());
    EXPECT_EQ(engine().getSurfaceLoadCount(), 0);
}

// --- parent ---------------------------------------------------------------------

class ParentChain : public ThemeCatalogues {
protected:
    // The parent has one entry in each catalogue. The child has only "shared", pointing at the
    // 3-wide image, while the parent's "shared" is 2 wide.
    void SetUp() override
    {
        font("f.xml", 12);
        animations("anims.xml", {"idle"});
        parent = loadTheme(R"(<theme basePath="">
            <image name="shared" file="a.png"/>
            <image name="parentOnly" file="b.png"/>
            <font name="font" file="f.xml"/>
            <animdata name="data" file="anims.xml"/>
            <animation name="idle" animdata="data" sequence="idle"/>
            <music name="tune" file="tune.ogg"/>
            <color name="gold" value="255,200,0,255"/>
            <vector name="offset" vector="5,6"/>
        </theme>)",
                           "parent.xml");
        child = loadTheme(R"(<theme basePath=""><image name="shared" file="b.png"/></theme>)", "child.xml");
        child->setParent(parent.get());
    }

    RefPtr<Theme> parent;
    RefPtr<Theme> child;
};

TEST_F(ParentChain, LookupsFallBackToTheParent)
{
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(child->getSurface("parentonly"), parent->getSurface("parentOnly"));
    EXPECT_EQ(child->getFont("FONT"), parent->getFont("font"));
    EXPECT_EQ(child->getAnimationData("data"), parent->getAnimationData("data"));
    std::string data, sequence;
    EXPECT_TRUE(child->findAnimation("Idle", data, sequence));
    EXPECT_EQ(data, "data");
    EXPECT_EQ(sequence, "idle");
    std::string key;
    ASSERT_NE(child->getMusic("tune", key), nullptr);
    EXPECT_EQ(key, "tune");
    // The child has no music of its own, so getRandomMusic falls back to the parent's only music
    // entry.
    EXPECT_EQ(child->getRandomMusic()->getFile(), "tune.ogg");
    EXPECT_EQ(child->getFont("none"), nullptr);
    EXPECT_EQ(child->getMusic("none", key), nullptr);
    EXPECT_FALSE(child->findAnimation("none", data, sequence));
}

TEST_F(ParentChain, TheNearerThemeWins)
{
    EXPECT_EQ(child->getSurface("shared")->getWidth(), 3);
    EXPECT_EQ(parent->getSurface("shared")->getWidth(), 2);
}

TEST_F(ParentChain, ColoursAndVectorsDoNotFallBack)
{
    // A green byte of 200 becomes 200*(1/255). The child lacks these entries and does not ask the
    // parent, so it gets opaque white and a zero vector.
    EXPECT_EQ(parent->getColor("GOLD"), engine::Color(1.0f, 200.0f * (1.0f / 255.0f), 0.0f, 1.0f));
    EXPECT_EQ(child->getColor("gold"), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(parent->getVector("offset"), engine::Vector2<float>(5.0f, 6.0f));
    EXPECT_EQ(child->getVector("offset"), engine::Vector2<float>(0.0f, 0.0f));
}

TEST_F(ParentChain, AnEntryFoundInTheParentIsMarkedUsedThereOnly)
{
    // These lookups go through the child, yet the entries are marked used in the parent, the theme
    // that holds them. The log lists names in lower case.
    child->getSurface("parentOnly");
    child->getFont("font");
    child->reportUnused();
    parent->reportUnused();
    const std::string log = engine().getLog();
    EXPECT_THAT(log, Not(HasSubstr("Surface: parentonly\n")));
    EXPECT_THAT(log, Not(HasSubstr("Font: font\n")));
    // Nothing looked "shared" up in the parent, and the child never used its own.
    const auto first = log.find("Surface: shared\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("Surface: shared\n", first + 1), std::string::npos);
}

TEST_F(ParentChain, ReloadingWithResetDropsTheParentAndTheImages)
{
    // load, unlike loadMerge, first drops the parent and the images. The colour added by addColor
    // is still there afterwards, alongside the new one.
    write("again.xml", R"(<theme basePath=""><color name="red" value="255,0,0,255"/></theme>)");
    child->addColor("kept", engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    child->load("again.xml");
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getSurface("shared", true), nullptr);
    EXPECT_EQ(child->getColor("kept"), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(child->getColor("red"), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(ParentChain, ClearKeepsSurfacesThatUsersHold)
{
    // The held RefPtr keeps the surface alive after clear removes it from the theme's catalogue.
    RefPtr<engine::Surface> held = child->getSurface("shared");
    child->clear();
    EXPECT_EQ(child->getSurface("shared", true), nullptr);
    EXPECT_EQ(held->getWidth(), 3);
}

TEST_F(ParentChain, ParticleSystemsComeFromTheNearestPoolNamedAfterTheEffect)
{
    // The effect file's count of 1 builds one particle system ahead of time, in the parent's pool.
    particles("fx.xml", 4.0f, "p");
    write("effects.xml", R"(<theme basePath=""><particleEffect name="Sparks" file="fx.xml" count="1"/></theme>)");
    parent->loadMerge("effects.xml");
    // The child has no such effect, so the request goes to the parent. The system's name is the
    // effect name in lower case.
    RefPtr<ParticleSystem> first = child->getParticleSystem("SPARKS");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "sparks");
    RefPtr<ParticleSystem> second = parent->getParticleSystem("sparks");
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get()); // the one built ahead is in use
    EXPECT_EQ(child->getParticleSystem("nothing"), nullptr);
    engine().clearLog();
    // Both the pool and the definition of "sparks" count as used after the requests above, so
    // neither is reported.
    parent->reportUnused();
    EXPECT_FALSE(engine().logContains("FX Pool: sparks"));
    EXPECT_FALSE(engine().logContains("FX Definition: sparks"));
}

TEST_F(ParentChain, AnAnimationIsANewImageOfItsDataAndSequence)
{
    // "Late" names its sequence in another case than the file, which still matches, giving index
    // 1. "lost" names a sequence the data lacks, and "nodata" names data that does not exist.
    animations("two.xml", {"first", "second"});
    write("anims.xml", R"(<theme basePath="">
        <animdata name="pair" file="two.xml"/>
        <animation name="Late" animdata="pair" sequence="Second"/>
        <animation name="lost" animdata="pair" sequence="third"/>
        <animation name="nodata" animdata="missing" sequence="x"/>
    </theme>)");
    child->loadMerge("anims.xml");
    // The files have no video; both one-frame sequences show this frame.
    child->getAnimationData("pair")->addFrame(RefPtr<engine::Surface>(testsupport::solidSurface(2, 2, ~0u)).get());
    // The image shares the theme's animation data rather than holding its own, as the pointer
    // comparison shows.
    RefPtr<AnimatedImage> late = child->getAnimation("LATE");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->getAnimationData(), child->getAnimationData("pair"));
    EXPECT_EQ(late->getSequenceIndex(), 1u);
    // Without an animation entry: the data of that name, no sequence chosen.
    RefPtr<AnimatedImage> plain = child->getAnimation("pair");
    EXPECT_EQ(plain->getSequenceIndex(), 0u);
    // Through the parent's entry and data.
    RefPtr<AnimatedImage> idle = child->getAnimation("idle");
    EXPECT_EQ(idle->getAnimationData(), parent->getAnimationData("data"));
    // Two requests for one name return two different images.
    EXPECT_NE(RefPtr<AnimatedImage>(child->getAnimation("late")).get(), late.get()); // a new image each time
    EXPECT_THAT(errorOf([&] { child->getAnimation("lost"); }),
                HasSubstr("COULD NOT FIND SEQUENCE \"third\" IN ANIMDATA \"pair\""));
    EXPECT_THAT(errorOf([&] { child->getAnimation("nodata"); }),
                HasSubstr("COULD NOT LOAD ANIMATION DATA \"missing\" FOR ANIM \"nodata\""));
    // A name with neither an animation entry nor animation data is reported as missing data under
    // the same name.
    EXPECT_THAT(errorOf([&] { child->getAnimation("nothing"); }),
                HasSubstr("COULD NOT LOAD ANIMATION DATA \"nothing\" FOR ANIM \"nothing\""));
}

// --- random music ---------------------------------------------------------------

class RandomMusic : public ThemeCatalogues {
protected:
    void SetUp() override
    {
        // A fixed seed makes the random picks the same on every run.
        engine::srand(1234);
        theme = loadTheme(R"(<theme basePath="">
            <music name="a" file="a.ogg"/>
            <music name="b" file="b.ogg"/>
            <randmusic name="mix"><track name="a"/><track name="b"/></randmusic>
            <randmusic name="solo"><track name="a" weight="3"/></randmusic>
            <randmusic name="outer"><track name="mix"/></randmusic>
            <randmusic name="unweighted"><track name="a" weight="0"/><track name="b" weight="-1"/></randmusic>
            <randmusic name="loop"><track name="loop"/></randmusic>
            <randmusic name="ping"><track name="pong"/></randmusic>
            <randmusic name="pong"><track name="ping"/></randmusic>
        </theme>)");
    }

    RefPtr<Theme> theme;
};

TEST_F(RandomMusic, AGroupAvoidsRepeatingItsLastPick)
{
    std::string last, key;
    int repeats = 0;
    for (int i = 0; i < 200; ++i) {
        GameMusicClip* clip = theme->getMusic("mix", key);
        ASSERT_NE(clip, nullptr);
        // The group's key is the track's name, and every track here plays "<name>.ogg".
        // getCurrentMusic must return the clip picked last.
        EXPECT_EQ(clip->getFile(), key + ".ogg");
        EXPECT_EQ(theme->getCurrentMusic(), clip);
        repeats += key == last;
        last = key;
    }
    // Eleven picks in a row would have to repeat: about once in 2048 calls.
    EXPECT_LE(repeats, 1);
}

TEST_F(RandomMusic, AOneTrackGroupPicksItAlways)
{
    std::string key;
    for (int i = 0; i < 5; ++i) {
        // With a single track, its weight of 3 makes no difference: it is the only choice.
        theme->getMusic("solo", key);
        EXPECT_EQ(key, "a");
    }
}

TEST_F(RandomMusic, AGroupMayNameAGroup)
{
    std::string key;
    // "outer" holds only the group "mix", which must resolve down to one of its music entries.
    ASSERT_NE(theme->getMusic("OUTER", key), nullptr);
    EXPECT_TRUE(key == "a" || key == "b") << key;
}

TEST_F(RandomMusic, TracksWithoutWeightAreLeftOutAndAnEmptyGroupFindsNothing)
{
    std::string key = "unchanged";
    // Weights of 0 and -1 leave the group with no tracks, so nothing is found and key is left as
    // it was.
    EXPECT_EQ(theme->getMusic("unweighted", key), nullptr);
    EXPECT_EQ(key, "unchanged");
}

TEST_F(RandomMusic, AGroupThatReachesItselfIsFatalEveryTime)
{
    std::string key;
    // A group that names itself is a circular reference. In the ping/pong case, the error names
    // "pong", the group where the cycle closes.
    EXPECT_THAT(errorOf([&] { theme->getMusic("loop", key); }),
                HasSubstr("CIRCULAR REFERENCE IN RAND MUSIC CLIPS \"loop\""));
    EXPECT_THAT(errorOf([&] { theme->getMusic("ping", key); }),
                HasSubstr("CIRCULAR REFERENCE IN RAND MUSIC CLIPS \"pong\""));
    // The guard forgets the names of a failed lookup: the same error again,
    // and other groups still resolve.
    EXPECT_THAT(errorOf([&] { theme->getMusic("ping", key); }),
                HasSubstr("CIRCULAR REFERENCE IN RAND MUSIC CLIPS \"pong\""));
    // The failed lookups above must not stop a group without a cycle from resolving.
    EXPECT_NE(theme->getMusic("outer", key), nullptr);
}

TEST_F(RandomMusic, RandomMusicAlternatesBetweenTwoEntries)
{
    std::string previous;
    for (int i = 0; i < 10; ++i) {
        // The theme has exactly two music entries here. Each call must return the file the
        // previous call did not.
        GameMusicClip* clip = theme->getRandomMusic();
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(clip->getFile(), previous);
        previous = clip->getFile();
    }
}

TEST_F(RandomMusic, AGroupWithoutANameIsFatal)
{
    // Adding a group with an empty name raises a fatal error.
    EXPECT_THAT(errorOf([&] { theme->addRandMusic(RandMusicGroup(), ""); }), HasSubstr("NAMELESS RANDMUSIC!"));
}

TEST(WeightedListPick, FollowsTheRunningTotals)
{
    WeightedList<std::string> list;
    // An empty list gives a default value, which is the empty string for std::string.
    EXPECT_EQ(list.pick(), "");
    list.add("light", 1.0f);
    EXPECT_EQ(list.pick(), "light");
    list.add("heavy", 3.0f);
    EXPECT_EQ(list.getTotalWeight(), 4.0f);
    engine::srand(99);
    int heavy = 0;
    for (int i = 0; i < 4000; ++i)
        heavy += list.pick() == "heavy";
    // With weights 1 and 3, heavy should win three picks in four: 3000 of 4000, within 150.
    EXPECT_NEAR(heavy, 3000, 150);
}

// Weights are kept as written, zero and negative ones too, so the running
// totals need not rise: a pick takes the first total, in the order added,
// that reaches the draw, and the last entry when none does. A bisection over
// such totals once picked past the entry the draw fell on.
TEST(WeightedListPick, RegressionPickAtWalksTheTotalsWhenAWeightIsNegative)
{
    WeightedList<std::string> list;  // totals 1, 0, 2, 2
    list.add("a", 1.0f);
    list.add("b", -1.0f);
    list.add("c", 2.0f);
    list.add("d", 0.0f);
    const std::pair<float, const char*> cases[] = {
        {-1.0f, "a"}, {0.0f, "a"}, {0.5f, "a"}, {1.0f, "a"}, {1.5f, "c"}, {2.0f, "c"}, {2.5f, "d"},
    };
    // Worked cases: draw 1.5 passes total 1 and total 0 and stops at total 2, giving "c". Draw 2.5
    // is reached by no total, giving the last entry, "d". Draw -1 is already reached by the first
    // total, 1, giving "a".
    for (const auto& [draw, expected] : cases)
        EXPECT_EQ(list.pickAt(draw), expected) << draw;

    WeightedList<std::string> falling;  // totals -1, -3: no total reaches 0
    falling.add("x", -1.0f);
    falling.add("y", -2.0f);
    // Draw -2 is reached by the first total, -1, giving "x". Draw -0.5 is reached by neither -1
    // nor -3, so the last entry, "y", is picked.
    EXPECT_EQ(falling.pickAt(-2.0f), "x");
    EXPECT_EQ(falling.pickAt(-0.5f), "y");
}

// --- report of unused entries ------------------------------------------------------

TEST_F(ThemeCatalogues, ReportUnusedListsEachCategoryInOrderAndKeysInByteOrder)
{
    // Expected report order: plain surfaces, composites, particle definitions, particle pools,
    // music, animation data, then fonts. Within each category, keys are lower-cased and sorted by
    // byte, so "a10" and "b" come in that order and "B" appears as "b".
    font("f.xml", 10);
    animations("anims.xml", {"x"});
    particles("fx.xml", 1.0f, "p");
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <font name="font" file="f.xml"/>
        <animdata name="data" file="anims.xml"/>
        <music name="tune" file="t.ogg"/>
        <particleEffect name="fx" file="fx.xml"/>
        <composite name="comp" lazy="true"><surface image="a2"/></composite>
        <composite name="usedComp" lazy="true"><surface image="a2"/></composite>
        <image name="a2" file="a.png"/>
        <image name="a10" file="a.png"/>
        <image name="B" file="b.png"/>
        <image name="used" file="b.png"/>
    </theme>)");
    theme->getSurface("used");
    // A lowercase lookup marks "usedComp" as used and builds it. Only "comp" stays unused among
    // the composites.
    theme->getSurface("usedcomp");
    engine().clearLog();
    theme->reportUnused();
    // a2 was looked up by the composite.
    EXPECT_EQ(engine().getLog(), "Surface: a10\n"
                                 "Surface: b\n"
                                 "Surface Composite: comp\n"
                                 "FX Definition: fx\n"
                                 "FX Pool: fx\n"
                                 "Music: tune\n"
                                 "AnimData: data\n"
                                 "Font: font\n");
}

} // namespace
