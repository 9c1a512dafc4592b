// Reading theme files: entry paths, image settings, composites (combined when
// they end or on first lookup, and refused when they reach themselves),
// sounds, the errors of malformed entries, images that fail to load, and the
// dataset theme reading files into itself.
#include "dxdriver/ImageFiles.h"
#include "engine/Exception.h"
#include "music/GameMusicClip.h"
#include "resources/AnimationData.h"
#include "platform/Audio.h"
#include "resources/ThemeDocHandler.h"
#include "resources/VornhelmTheme.h"
#include "simplesound/SimpleSoundDX.h"
#include "simplesound/SoundHandlePool.h"
#include "simplesound/SoundMgr.h"
#include "tests/resources/themes/ThemeTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using themetest::errorOf;

// Each test here runs against the fixture's temporary folder, so every file name in the theme XML
// is relative to that folder.
class ThemeFiles : public themetest::ThemeFilesTest {};

// --- paths ---------------------------------------------------------------------

TEST_F(ThemeFiles, EntryFilesAreJoinedToTheBasePath)
{
    // The widths differ so that the surface read back shows which path an entry resolved to:
    // gfx/a.png is 4 wide, a.png is 2 and far/b.png is 3.
    png("gfx/a.png", 4, 4);
    png("a.png", 2, 2);
    png("far/b.png", 3, 3);
    RefPtr<Theme> based = loadTheme(R"(<theme basePath="gfx">
        <image name="joined" file="a.png"/>
        <image name="full" fullPath="far/b.png"/>
        <image name="fileFirst" file="a.png" fullPath="far/b.png"/>
    </theme>)");
    EXPECT_EQ(based->getBasePath(), "gfx");
    EXPECT_EQ(based->getSurface("joined")->getWidth(), 4);
    EXPECT_EQ(based->getSurface("full")->getWidth(), 3);
    // When an entry has both file and fullPath, file joined to the base wins, giving width 4 and
    // not 3.
    EXPECT_EQ(based->getSurface("fileFirst")->getWidth(), 4);

    // Without a base folder the file stands alone (not "/a.png").
    RefPtr<Theme> unbased = loadTheme(R"(<theme><image name="alone" file="a.png"/></theme>)");
    EXPECT_EQ(unbased->getBasePath(), "");
    EXPECT_EQ(unbased->getSurface("alone")->getWidth(), 2);
}

TEST(ThemeEntryPath, JoinsFileAndBaseOrTakesTheFullPath)
{
    RefPtr<Theme> theme = new Theme;
    struct Case {
        const char* base;
        const char* file;
        const char* fullPath;
        const char* expected;
    };
    // Traced cases: "gfx" + "a.png" joins with one slash; an empty base leaves the file alone;
    // fullPath is taken only when there is no file; with neither, the result is empty; in the last
    // case fullPath is ignored because a file is present.
    for (const Case& c : {Case{"gfx", "a.png", "", "gfx/a.png"}, Case{"", "a.png", "", "a.png"},
                          Case{"gfx", "", "x/y.png", "x/y.png"}, Case{"gfx", "", "", ""},
                          Case{"a/b", "c/d.png", "e.png", "a/b/c/d.png"}}) {
        // Each case gets a new handler, because `begin` reads basePath from the root params of
        // that handler.
        RefPtr<Theme::ThemeDocHandler> handler = new Theme::ThemeDocHandler(theme.get());
        engine::Params root;
        root.set("basePath", c.base);
        handler->begin(root);
        engine::Params entry;
        if (*c.file)
            entry.set("file", c.file);
        if (*c.fullPath)
            entry.set("fullPath", c.fullPath);
        EXPECT_EQ(handler->entryPath(entry), c.expected) << c.base << " + " << c.file;
    }
}

TEST(ThemeAlphaKeywords, AreExactWithBlendForAnythingElse)
{
    EXPECT_EQ(Theme::ThemeDocHandler::alphaModeOf("none"), engine::ALPHA_OPAQUE);
    EXPECT_EQ(Theme::ThemeDocHandler::alphaModeOf("add"), engine::ALPHA_ADDITIVE);
    EXPECT_EQ(Theme::ThemeDocHandler::alphaModeOf("mask"), engine::ALPHA_MASK);
    // The three keywords match case-sensitively; anything else, including an empty string, "Add"
    // or "NONE", becomes blend.
    for (const char* other : {"", "blend", "Add", "NONE", "alphaAdd"})
        EXPECT_EQ(Theme::ThemeDocHandler::alphaModeOf(other), engine::ALPHA_BLEND) << other;
}

// --- images ----------------------------------------------------------------------

TEST_F(ThemeFiles, ImageSettingsPrepareTheSurface)
{
    png("a.png", 4, 4);
    // A 5 x 3 opaque block inside a transparent 10 x 10 image.
    RefPtr<engine::Surface> dot = testsupport::solidSurface(10, 10, 0);
    // The opaque block covers x 3 to 7 and y 2 to 4, so trimming should leave 5 by 3.
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 8; ++x)
            testsupport::setPixel(dot.get(), x, y, 0xFFFFFFFF);
    dxdriver::saveSurfacePng(dot.get(), dir.file("dot.png"));
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <image name="scaled" file="a.png" scale="2" scaleX="0.5"/>
        <image name="corner" file="a.png" pivot="upperleft" alphatype="none"/>
        <image name="centred" file="a.png" alphatype="add"/>
        <image name="masked" file="a.png" alphatype="mask" pivot="LowerRight"/>
        <image name="plain" file="a.png" alphatype="Add"/>
        <image name="trimmed" file="dot.png" trim="true"/>
        <image name="untrimmed" file="dot.png"/>
    </theme>)");
    // Expected width is 4 = 4 × 2 × 0.5 and height is 8 = 4 × 2, so scaleX acts on top of scale
    // for the width only.
    engine::Surface* scaled = theme->getSurface("scaled");
    EXPECT_EQ(scaled->getWidth(), 4);
    EXPECT_EQ(scaled->getHeight(), 8);
    EXPECT_EQ(theme->getSurface("corner")->getAlphaMode(), engine::ALPHA_OPAQUE);
    // The mixed-case pivot keyword "LowerRight" is still honoured, while "centred", with no pivot,
    // sits at the middle (2, 2) of its 4 × 4 image.
    EXPECT_EQ(*theme->getSurface("corner")->getPivot(), engine::Vector2<float>(0.0f, 0.0f));
    EXPECT_EQ(theme->getSurface("centred")->getAlphaMode(), engine::ALPHA_ADDITIVE);
    EXPECT_EQ(*theme->getSurface("centred")->getPivot(), engine::Vector2<float>(2.0f, 2.0f));
    EXPECT_EQ(theme->getSurface("masked")->getAlphaMode(), engine::ALPHA_MASK);
    EXPECT_EQ(*theme->getSurface("masked")->getPivot(), engine::Vector2<float>(4.0f, 3.0f));
    // "Add" with a capital falls back to blend, as the keyword test above requires.
    EXPECT_EQ(theme->getSurface("plain")->getAlphaMode(), engine::ALPHA_BLEND);
    EXPECT_EQ(theme->getSurface("trimmed")->getWidth(), 5);
    EXPECT_EQ(theme->getSurface("trimmed")->getHeight(), 3);
    EXPECT_EQ(theme->getSurface("untrimmed")->getWidth(), 10);
}

TEST_F(ThemeFiles, ImagesLoadOnDemandUnlessToldOtherwise)
{
    png("a.png", 4, 4);
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <image name="lazy" file="a.png"/>
        <image name="eager" file="a.png" demandload="false"/>
    </theme>)");
    // The count is 1 right after loading because only the eager entry is read at load time.
    // Looking it up again reads nothing, and the lazy entry is read once, on its first lookup.
    EXPECT_EQ(engine().getSurfaceLoadCount(), 1);
    theme->getSurface("eager");
    EXPECT_EQ(engine().getSurfaceLoadCount(), 1);
    theme->getSurface("lazy");
    theme->getSurface("lazy");
    EXPECT_EQ(engine().getSurfaceLoadCount(), 2);
}

TEST_F(ThemeFiles, ABrokenImageFoundDuringALookupIsAnEmptySurfaceNotAnEscapingError)
{
    // An 8-byte PNG signature followed by 40 bytes of 'x' passes the signature check but fails to
    // decode.
    write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'));
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath=""><image name="broken" file="broken.png"/></theme>)");
    // With true as the second argument, a failed load gives a non-null surface of width 0 instead
    // of ending in an error.
    engine::Surface* empty = theme->getSurface("broken", true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getWidth(), 0);
    EXPECT_THAT(engine().getLog(), HasSubstr("WARNING: Theme unable to load image broken.png: "));
    // Kept as it is: not read (and reported) again on every lookup.
    engine().clearLog();
    EXPECT_EQ(theme->getSurface("broken", true), empty);
    EXPECT_FALSE(engine().logContains("WARNING"));
    // The same entry looked up without true ends in a fatal error naming the entry.
    EXPECT_THAT(errorOf([&] { theme->getSurface("broken"); }), HasSubstr("COULDN'T LOAD SURFACE \"broken\""));
}

// A refused image used to log only that it could not be loaded; the line now
// carries the decoder's reason after the file's name.
TEST_F(ThemeFiles, ARefusedImageLogsTheFileAndTheDecodersReason)
{
    // Here decoding fails at once, because the text has no PNG signature. The eager entry logs at
    // load and the lazy one logs the same line at lookup.
    write("text.png", "this is not an image at all");
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath=""><image name="now" file="text.png" demandload="false"/>
                                              <image name="late" file="text.png"/></theme>)");
    EXPECT_TRUE(engine().logContains("WARNING: Theme unable to load image text.png: Not a PNG image\n"))
        << engine().getLog();
    engine().clearLog();
    EXPECT_EQ(theme->getSurface("late", true)->getWidth(), 0);
    EXPECT_TRUE(engine().logContains("WARNING: Theme unable to load image text.png: Not a PNG image\n"))
        << engine().getLog();
}

TEST_F(ThemeFiles, AnImageThatFailsWhenAddedStaysAndIsTriedAgainOnLookup)
{
    write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'));
    RefPtr<Theme> theme =
        loadTheme(R"(<theme basePath=""><image name="late" file="broken.png" demandload="false"/></theme>)");
    EXPECT_THAT(engine().getLog(), HasSubstr("WARNING: Theme unable to load image broken.png: "));
    // Overwriting the file with a valid 6 × 6 PNG makes the lookup succeed. This shows the failed
    // eager load left the entry to be read again instead of storing an empty surface.
    png("broken.png", 6, 6);
    EXPECT_EQ(theme->getSurface("late")->getWidth(), 6);
}

// --- composites ----------------------------------------------------------------------

TEST_F(ThemeFiles, ACompositeIsCombinedWhenItEndsUnlessLazy)
{
    png("a.png", 8, 8);
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <image name="a" file="a.png"/>
        <composite name="now"><surface image="a"/></composite>
    </theme>)");
    // The count is 1 because image "a" was read to combine "now" as soon as its composite tag
    // ended.
    EXPECT_EQ(engine().getSurfaceLoadCount(), 1);
    RefPtr<Theme> lazy = loadTheme(R"(<theme basePath="">
        <image name="a" file="a.png"/>
        <composite name="later" lazy="true"><surface image="a"/></composite>
    </theme>)");
    // The count is still 1, so loading the lazy theme read nothing. The first lookup then combines
    // "later" and reads "a", which brings the count to 2.
    EXPECT_EQ(engine().getSurfaceLoadCount(), 1);
    EXPECT_EQ(lazy->getSurface("later")->getWidth(), 8);
    EXPECT_EQ(engine().getSurfaceLoadCount(), 2);
}

TEST_F(ThemeFiles, TheFirstSurfaceOfACompositeSetsItsLookAndLaterOnesTheirRule)
{
    png("a.png", 8, 4, 0xFF804020);
    png("white.png", 8, 4, 0xFFFFFFFF);
    // A surface tag outside any composite, naming an image not yet defined, does not end the load.
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <surface image="a"/>
        <image name="a" file="a.png" alphatype="none"/>
        <image name="white" file="white.png" alphatype="none"/>
        <composite name="glow">
            <surface image="a" alphatype="add" scale="0.5" action="antimask"/>
            <surface image="white" action="multiply" alphatype="mask" scale="3"/>
        </composite>
        <composite name="bright" trim="true"><surface image="a"/><surface image="white" action="blend"/></composite>
    </theme>)");
    // The glow composite takes alpha add and scale 0.5 from its first surface tag: 8 × 4 becomes 4
    // × 2 with its pivot at the centre (2, 1). Multiplying by white leaves 0xFF804020, and the
    // second tag's mask and scale 3 change neither size nor mode.
    engine::Surface* glow = theme->getSurface("glow");
    EXPECT_EQ(glow->getAlphaMode(), engine::ALPHA_ADDITIVE);
    EXPECT_EQ(glow->getWidth(), 4);
    EXPECT_EQ(glow->getHeight(), 2);
    EXPECT_EQ(*glow->getPivot(), engine::Vector2<float>(2.0f, 1.0f));
    EXPECT_EQ(testsupport::pixelAt(glow, 1, 1), 0xFF804020u);
    engine::Surface* bright = theme->getSurface("bright");
    // The first surface tag of "bright" sets no alphatype, so the composite blends even though
    // image "a" was declared opaque. Blending white over it gives white.
    EXPECT_EQ(bright->getAlphaMode(), engine::ALPHA_BLEND);
    EXPECT_EQ(testsupport::pixelAt(bright, 0, 0), 0xFFFFFFFFu);
}

TEST_F(ThemeFiles, ALazyCompositeThatReachesItselfIsFatalNotEndless)
{
    png("a.png", 4, 4);
    // "Self" with a capital reaches "self", so composite references ignore case. "ping" and "pong"
    // reach each other.
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <image name="a" file="a.png"/>
        <composite name="self" lazy="true"><surface image="a"/><surface image="Self" action="add"/></composite>
        <composite name="ping" lazy="true"><surface image="pong"/></composite>
        <composite name="pong" lazy="true"><surface image="ping"/></composite>
        <composite name="fine" lazy="true"><surface image="a"/></composite>
    </theme>)");
    // Each error names the entry that was looked up, not the entry where the cycle closed.
    EXPECT_THAT(errorOf([&] { theme->getSurface("self"); }),
                HasSubstr("CIRCULAR REFERENCE IN SURFACE COMPOSITES \"self\""));
    EXPECT_THAT(errorOf([&] { theme->getSurface("ping"); }),
                HasSubstr("CIRCULAR REFERENCE IN SURFACE COMPOSITES \"ping\""));
    // Nothing was stored, so the same error again; other entries still resolve.
    EXPECT_THAT(errorOf([&] { theme->getSurface("pong"); }),
                HasSubstr("CIRCULAR REFERENCE IN SURFACE COMPOSITES \"pong\""));
    EXPECT_EQ(theme->getSurface("fine")->getWidth(), 4);
}

// --- other entries ---------------------------------------------------------------------

TEST_F(ThemeFiles, AnAnimationNameIsFoundInAnyCase)
{
    RefPtr<Theme> theme =
        loadTheme(R"(<theme><animation name="BigWave" animdata="Waves" sequence="Roll"/></theme>)");
    std::string data, sequence;
    // The lookup finds "BigWave" although every letter's case differs.
    ASSERT_TRUE(theme->findAnimation("bIGwAVE", data, sequence));
    EXPECT_EQ(data, "Waves");
    EXPECT_EQ(sequence, "Roll");
}

TEST_F(ThemeFiles, ColoursAndVectorsNeedANameAndHaveDefaults)
{
    // The colour and the vector that have no name are dropped, so the lookups of "" below get the
    // defaults, not 0,0,0,0 or 9,9.
    RefPtr<Theme> theme = loadTheme(R"(<theme>
        <color value="0,0,0,0"/>
        <color name="plain"/>
        <color name="half" value="255, 0, 0"/>
        <vector vector="9,9"/>
        <vector name="zero"/>
        <vector name="v" vector=" 1.5 , -2 "/>
    </theme>)");
    EXPECT_EQ(theme->getColor(""), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(theme->getColor("plain"), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Three components of 255 scale to 1.0, and the missing alpha defaults to 1.
    EXPECT_EQ(theme->getColor("half"), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(theme->getVector(""), engine::Vector2<float>(0.0f, 0.0f));
    // Spaces around the components are tolerated.
    EXPECT_EQ(theme->getVector("v"), engine::Vector2<float>(1.5f, -2.0f));
}

TEST_F(ThemeFiles, MusicEntriesTakeTheirSettingsAndDefaults)
{
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="music">
        <music name="Plain" file="a.ogg"/>
        <music name="set" fullPath="b.mp3" vol="0.5" fadeInTime="2" fadeOutTime="3" offset="7" loop="false"/>
        <music name="both" file="c.ogg" vol="0.5" volume="0.25"/>
    </theme>)");
    std::string key;
    GameMusicClip* plain = theme->getMusic("plain", key);
    ASSERT_NE(plain, nullptr);
    // The file is joined to basePath "music", while fullPath in the next entry is used as it
    // stands.
    EXPECT_EQ(plain->getFile(), "music/a.ogg");
    // An entry with only a file gets a fade of 0.1 s each way, volume 1, offset 0 and looping.
    EXPECT_FLOAT_EQ(plain->getFadeInTime(), 0.1f);
    EXPECT_FLOAT_EQ(plain->getFadeOutTime(), 0.1f);
    EXPECT_FLOAT_EQ(plain->getVolume(), 1.0f);
    EXPECT_EQ(plain->getOffset(), 0);
    EXPECT_TRUE(plain->getLoop());
    GameMusicClip* set = theme->getMusic("set", key);
    EXPECT_EQ(set->getFile(), "b.mp3");
    EXPECT_FLOAT_EQ(set->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(set->getFadeInTime(), 2.0f);
    EXPECT_FLOAT_EQ(set->getFadeOutTime(), 3.0f);
    EXPECT_EQ(set->getOffset(), 7);
    EXPECT_FALSE(set->getLoop());
    // When both are given, volume wins over vol.
    EXPECT_FLOAT_EQ(theme->getMusic("both", key)->getVolume(), 0.25f);
}

TEST_F(ThemeFiles, AParticleEffectWithoutImagesIsLoggedAndLeftOut)
{
    // The stream names an image root for which no image is written, and gone.xml does not exist.
    // Both effects are logged and left out without ending the load.
    write("fx.xml", R"(<particleSystem><particleStream><resource path="none"/></particleStream></particleSystem>)");
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <particleEffect name="fx" file="fx.xml"/>
        <particleEffect name="gone" file="gone.xml"/>
    </theme>)");
    EXPECT_EQ(theme->getParticleDefinition("fx"), nullptr);
    EXPECT_EQ(theme->getParticleDefinition("gone"), nullptr);
    EXPECT_TRUE(engine().logContains("WARNING: Theme unable to load effect fx.xml\n"));
    EXPECT_TRUE(engine().logContains("WARNING: Theme unable to load effect gone.xml\n"));
}

TEST_F(ThemeFiles, AFontThatCannotBeReadIsLeftOut)
{
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath=""><font name="gone" file="gone.xml"/></theme>)");
    // An unreadable font is left out and does not end the load.
    EXPECT_EQ(theme->getFont("gone"), nullptr);
}

TEST_F(ThemeFiles, AnimationDataFramesTakeTheEntrysLook)
{
    // Frames come from an animation file; here a theme adds them by hand
    // through the data it hands out.
    animations("anims.xml", {"one"});
    RefPtr<Theme> theme =
        loadTheme(R"(<theme basePath=""><animdata name="data" file="anims.xml" pivot="topcenter"/></theme>)");
    // The uppercase "DATA" finds the entry named "data", and its sequence "one" is at index 0.
    AnimationData* data = theme->getAnimationData("DATA");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->findSequence("one"), 0);
    EXPECT_EQ(theme->getAnimationData("nothing"), nullptr);
}

// --- malformed entries -------------------------------------------------------------------

struct BadEntry {
    const char* name;
    const char* xml;
    const char* error;
};

// Makes gtest print each parameter by its case name instead of its raw bytes.
void PrintTo(const BadEntry& c, std::ostream* os)
{
    *os << c.name;
}

class MalformedEntries : public ThemeFiles, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(MalformedEntries, EndTheLoadWithTheirError)
{
    write("bad.xml", GetParam().xml);
    RefPtr<Theme> theme = new Theme;
    // Each bad file must end its load in a fatal error whose text contains the case's message.
    EXPECT_THAT(errorOf([&] { theme->load("bad.xml"); }), HasSubstr(GetParam().error));
}

// The last argument names each instance after its case, so a failure reads, for example,
// Errors/MalformedEntries.NotXml.
INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedEntries,
    ::testing::Values(
        BadEntry{"TrackOutsideAGroup", R"(<theme><track name="a"/></theme>)", "misplaced \"track\" tag!"},
        BadEntry{"ImageWithoutName", R"(<theme><image file="a.png"/></theme>)",
                 "No friendly name for theme image entry"},
        BadEntry{"EffectWithoutName", R"(<theme><particleEffect file="a.xml"/></theme>)",
                 "No friendly name for theme particleEffect entry"},
        BadEntry{"AnimDataWithoutName", R"(<theme><animdata file="a.xml"/></theme>)",
                 "No friendly name for theme anim entry"},
        BadEntry{"AnimationWithoutData", R"(<theme><animation name="a"/></theme>)",
                 "ANIMATION ENTRY HAS NO animdata TAG"},
        BadEntry{"AnimationWithoutName", R"(<theme><animation animdata="a"/></theme>)",
                 "ANIMATION ENTRY HAS NO name TAG"},
        BadEntry{"CompositeWithoutName", R"(<theme><composite><surface image=""/></composite></theme>)",
                 "COMPOSITE WITH NO NAME!"},
        BadEntry{"GroupWithoutName", R"(<theme><randmusic><track name="a"/></randmusic></theme>)",
                 "NAMELESS RANDMUSIC!"},
        BadEntry{"CompositeOfAMissingSurface", R"(<theme><composite name="c"><surface image="x"/></composite></theme>)",
                 "COULDN'T LOAD SURFACE \"x\""},
        BadEntry{"ImageLeavingTheDataFolder", R"(<theme><image name="i" file="../secret.png"/></theme>)",
                 "Refused theme file path \"../secret.png\" of the entry \"i\""},
        BadEntry{"AbsoluteBasePath", R"(<theme basePath="/etc"><sound name="s" file="x.ogg"/></theme>)",
                 "Refused theme file path \"/etc/x.ogg\""},
        BadEntry{"FontOnADrive", R"(<theme><font name="f" fullPath="c:\fonts\f.xml"/></theme>)",
                 "Refused theme file path \"c:\\fonts\\f.xml\""},
        BadEntry{"NotXml", "<theme><image", "XML File: bad.xml"}),
    [](const ::testing::TestParamInfo<BadEntry>& info) { return std::string(info.param.name); });

TEST_F(ThemeFiles, AThemeFileThatCannotBeReadIsFatal)
{
    RefPtr<Theme> theme = new Theme;
    // A missing theme file is fatal, unlike the missing effect and font files inside a theme
    // above.
    EXPECT_THAT(errorOf([&] { theme->load("nothere.xml"); }), HasSubstr("COULD NOT PARSE THEME FILE \"nothere.xml\""));
}

// --- the dataset theme ---------------------------------------------------------------------

TEST_F(ThemeFiles, ADatasetThemeReadsFilesIntoItselfWithoutEmptying)
{
    png("a.png", 2, 2);
    write("one.xml", R"(<theme basePath=""><image name="one" file="a.png"/></theme>)");
    write("two.xml", R"(<theme basePath=""><image name="two" file="a.png"/></theme>)");
    RefPtr<VornhelmTheme> theme = new VornhelmTheme;
    RefPtr<Theme> parent = new Theme;
    theme->setParent(parent.get());
    IVornhelmXMLResource* resource = theme.get();
    // The second run adds to what the first read instead of emptying the theme first, so both
    // images are present.
    resource->run("one.xml");
    resource->run("two.xml");
    EXPECT_NE(theme->getSurface("one"), nullptr);
    EXPECT_NE(theme->getSurface("two"), nullptr);
    // Running files leaves the parent set before the runs unchanged.
    EXPECT_EQ(theme->getParent(), parent.get());
}

TEST_F(ThemeFiles, ADatasetThemePurgesTheSurfaceCacheWhenItGoes)
{
    png("a.png", 2, 2);
    // Looking up a.png through the engine puts one surface in its cache. Destroying the dataset
    // theme at the end of the block empties that cache.
    ASSERT_NE(engine().getSurface("a.png"), nullptr);
    EXPECT_EQ(engine().getSurfaceCacheSize(), 1u);
    {
        RefPtr<VornhelmTheme> theme = new VornhelmTheme;
    }
    EXPECT_EQ(engine().getSurfaceCacheSize(), 0u);
}

// --- sounds -------------------------------------------------------------------------------

class ThemeSounds : public ThemeFiles {
protected:
    // The manual audio is shared before the sound system is created, and the system is handed to
    // the engine before the WAV used by each test is written.
    void SetUp() override
    {
        audio = plat::Audio::createManual();
        plat::Audio::setShared(audio);
        system = simplesounddx::SimpleSoundDX::create(nullptr);
        ASSERT_NE(system, nullptr);
        engine().setSoundSystem(system);
        wav("s.wav");
    }
    // Teardown undoes setup in reverse order: the engine stops using the system before it is
    // deleted, and the shared audio is released last.
    void TearDown() override
    {
        engine().setSoundSystem(nullptr);
        delete system;
        plat::Audio::setShared(nullptr);
    }

    std::shared_ptr<plat::Audio> audio;
    // The fixture owns this raw pointer and deletes it in TearDown.
    simplesounddx::SimpleSoundDX* system = nullptr;
};

TEST_F(ThemeSounds, SoundEntriesTakeVolumeOverVolAndTheirOtherSettings)
{
    RefPtr<Theme> theme = loadTheme(R"(<theme basePath="">
        <sound name="Plain" file="s.wav"/>
        <sound name="vol" file="s.wav" vol="0.5" count="3" pitch="1.5" category="2"/>
        <sound name="both" file="s.wav" vol="0.5" volume="0.25"/>
    </theme>)");
    simplesound::SoundHandlePool* plain = theme->getSoundMgr()->getPool("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->getVolume(), 1.0f);
    // With no count given, a pool has one handle, and its volume defaults to 1.
    EXPECT_EQ(plain->getHandleCount(), 1);
    simplesound::SoundHandlePool* vol = theme->getSoundMgr()->getPool("vol");
    ASSERT_NE(vol, nullptr);
    EXPECT_FLOAT_EQ(vol->getVolume(), 0.5f);
    EXPECT_EQ(vol->getHandleCount(), 3);
    EXPECT_FLOAT_EQ(vol->getPitch(), 1.5f);
    EXPECT_EQ(vol->getCategory(), 2);
    // As with music, volume wins over vol.
    EXPECT_FLOAT_EQ(theme->getSoundMgr()->getPool("both")->getVolume(), 0.25f);
}

TEST_F(ThemeSounds, PlaySoundFallsBackToTheParent)
{
    RefPtr<Theme> parent = loadTheme(R"(<theme basePath=""><sound name="click" file="s.wav"/></theme>)");
    RefPtr<Theme> child = new Theme;
    // With no parent and no entry of its own, the child cannot play the sound.
    EXPECT_FALSE(child->playSound("click"));
    child->setParent(parent.get());
    // Once the parent is set, the child finds "click" there, and the name's case does not matter.
    EXPECT_TRUE(child->playSound("CLICK", 0.5f, 1.0f));
    EXPECT_FALSE(child->playSound(""));
    EXPECT_FALSE(child->playSound("other"));
    engine().clearLog();
    parent->reportUnused();
    // After the child played it, "click" is not reported as unused, so a play through the child
    // counts as a use in the parent.
    EXPECT_FALSE(engine().logContains("Sound: click"));
}

} // namespace
