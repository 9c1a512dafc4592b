// The game's starter content as the game reads it: the starter theme loads
// from the data folder and from the packed archive without a warning, and
// every entry it names resolves; the particle, path and splat files it comes
// with read and name only what the content build makes.
#include "dxdriver/AbstractSurface.h"
#include "engine/MasterDocHandler.h"
#include "engine/Params.h"
#include "engine/Random.h"
#include "engine/StringUtil.h"
#include "engine/UpdateContext.h"
#include "engine/XmlParse.h"
#include "music/BassMusicPlayer.h"
#include "music/GameMusicClip.h"
#include "platform/Audio.h"
#include "platform/MusicBackend.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "resources/ParticleSystem.h"
#include "resources/ParticleSystemDef.h"
#include "resources/ParticleSystemDocHandler.h"
#include "resources/PathDocHandler.h"
#include "resources/Splat.h"
#include "resources/SplatFactory.h"
#include "resources/VornhelmTheme.h"
#include "simplesound/SimpleSoundDX.h"
#include "simplesound/SoundMgr.h"
#include "tests/support/RealSurfaceEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char* const kStarterTheme = "themes/starter.xml";

// Every element of a document with its attributes, in document order.
class ElementList : public engine::AbstractDocHandler {
public:
    void startElement(const std::string& name, const engine::Params& attributes) override
    {
        elements.push_back({name, attributes});
    }
    struct Element {
        std::string name;
        engine::Params attributes;
    };
    std::vector<Element> elements;
};

std::vector<ElementList::Element> readElements(const std::string& file)
{
    RefPtr<ElementList> list = new ElementList;
    EXPECT_TRUE(engine::getEngine()->parseXmlResource(file, list.get())) << file;
    return list->elements;
}

enum class Source { LooseFiles, Archive };

class StarterContent : public testsupport::GameDataTest {
protected:
    void TearDown() override
    {
        theme.reset();
        GameDataTest::TearDown();
    }

    RefPtr<Theme> theme;
};

class StarterTheme : public StarterContent, public ::testing::WithParamInterface<Source> {
protected:
    void SetUp() override
    {
        StarterContent::SetUp();
        if (GetParam() == Source::Archive) {
            // Beside the archive lie only the loading screen's files, so
            // every resource below comes out of it.
            engine().setBaseDirectory(VH_GAMEDATA_ARCHIVE_DIR);
            engine().setFilesOnly(false);
            ASSERT_TRUE(engine().addArchive("Glimmerock.saf"));
            ASSERT_FALSE(fs::exists(fs::path(VH_GAMEDATA_ARCHIVE_DIR) / "themes"));
        }
    }

    void load()
    {
        RefPtr<VornhelmTheme> dataset = new VornhelmTheme;
        dataset->run(kStarterTheme);
        theme = dataset.get();
        EXPECT_TRUE(engine().getMessageBoxes().empty());
        EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
    }
};

TEST_P(StarterTheme, LoadsWithoutAWarningAndResolvesEveryEntry)
{
    load();
    const std::vector<ElementList::Element> entries = readElements(kStarterTheme);
    std::set<std::string> kinds;
    for (const ElementList::Element& e : entries) {
        const std::string name = e.attributes.getString("name", "");
        SCOPED_TRACE(e.name + " " + name);
        kinds.insert(e.name);
        if (e.name == "image" || e.name == "composite") {
            engine::Surface* surface = theme->getSurface(name);
            ASSERT_NE(surface, nullptr);
            EXPECT_GT(surface->getWidth(), 0);
            EXPECT_GT(surface->getHeight(), 0);
        } else if (e.name == "animdata") {
            AnimationData* data = theme->getAnimationData(name);
            ASSERT_NE(data, nullptr);
            EXPECT_GT(data->getFrameCount(), 0u);
            for (uint32_t i = 0; i < data->getFrameCount(); ++i)
                EXPECT_EQ(data->getFrame(i)->getAlphaMode(), engine::ALPHA_ADDITIVE);
        } else if (e.name == "animation") {
            std::string dataName, sequence;
            ASSERT_TRUE(theme->findAnimation(name, dataName, sequence));
            AnimationData* data = theme->getAnimationData(dataName);
            ASSERT_NE(data, nullptr);
            const int index = data->findSequence(sequence);
            ASSERT_GE(index, 0);
            const AnimationData::Sequence* s = data->getSequence(uint32_t(index));
            EXPECT_LT(s->startFrame, s->endFrame);
            EXPECT_LE(s->endFrame, data->getFrameCount());
            RefPtr<AnimatedImage> image = theme->getAnimation(name);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->getSequenceIndex(), uint32_t(index));
        } else if (e.name == "particleEffect") {
            ParticleSystemDef* definition = theme->getParticleDefinition(name);
            ASSERT_NE(definition, nullptr);
            for (const auto& stream : definition->streams)
                EXPECT_FALSE(stream->images.empty());
            RefPtr<ParticleSystem> system = theme->getParticleSystem(name);
            ASSERT_TRUE(system);
            EXPECT_EQ(system->getName(), name);
        } else if (e.name == "font") {
            engine::Font* font = theme->getFont(name);
            ASSERT_NE(font, nullptr);
            ASSERT_NE(font->getImage(), nullptr);
            EXPECT_GT(font->getImage()->getWidth(), 0);
            EXPECT_GT(font->getTextWidth("Glimmerock 1234"), 0);
        } else if (e.name == "color") {
            EXPECT_EQ(theme->getColor(name), e.attributes.getColor("value", engine::Color()));
        } else if (e.name == "vector") {
            EXPECT_EQ(theme->getVector(name), e.attributes.getVector2f("vector", engine::Vector2<float>(-1, -1)));
        } else if (e.name == "sound") {
            EXPECT_NE(theme->getSoundMgr()->getPool(name), nullptr);
            EXPECT_TRUE(theme->playSound(name));
        } else if (e.name == "mod") {
            BassMusicClip* clip = BassMusicPlayer::instance()->getClip(name);
            ASSERT_NE(clip, nullptr);
            EXPECT_NE(clip->module, 0u) << "the module did not load " << plat::MusicBackend::lastErrorText();
        } else if (e.name == "music") {
            std::string key;
            GameMusicClip* clip = theme->getMusic(name, key);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(key, name);
            if (!BassMusicPlayer::instance()->getClip(clip->getFile())) {
                EXPECT_TRUE(fs::exists(clip->getFile())) << clip->getFile();
            }
        } else if (e.name == "randmusic") {
            std::string key;
            EXPECT_NE(theme->getMusic(name, key), nullptr);
        }
    }
    // Every kind of entry is there.
    for (const char* kind : {"image", "composite", "surface", "animdata", "animation", "particleEffect", "font",
                             "color", "vector", "sound", "mod", "music", "randmusic", "track"})
        EXPECT_TRUE(kinds.count(kind)) << kind;

    // Everything was looked up, so nothing is reported.
    engine().clearLog();
    theme->reportUnused();
    EXPECT_EQ(engine().getLog(), "");
}

TEST_P(StarterTheme, CompositesComeOutAsDrawn)
{
    load();
    engine::Surface* coin = theme->getSurface("coin");
    engine::Surface* shine = theme->getSurface("coin_shine");
    // Trimmed to the coin and its shadow, and never brighter outside the coin.
    EXPECT_LE(shine->getWidth(), coin->getWidth());
    EXPECT_EQ(shine->getAlphaMode(), engine::ALPHA_BLEND);
    engine::Surface* small = theme->getSurface("glow_small");
    EXPECT_EQ(small->getWidth(), theme->getSurface("glow")->getWidth() / 2);
    EXPECT_EQ(small->getAlphaMode(), engine::ALPHA_ADDITIVE);
    EXPECT_EQ(theme->getSurface("cell_marked")->getWidth(), 64);
}

// --- one pixel of every composite ---------------------------------------------

int channelOf(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFFu);
}

// Every channel of actual within one of expected (the rules convert through
// floats), as 0xAARRGGBB texts for the report.
void expectPixelNear(uint32_t actual, uint32_t expected)
{
    for (int shift : {0, 8, 16, 24})
        EXPECT_NEAR(channelOf(actual, shift), channelOf(expected, shift), 1)
            << std::hex << "0x" << actual << " against 0x" << expected << " (bits " << std::dec << shift << ")";
}

template <class Rule>
uint32_t eachChannel(uint32_t d, uint32_t s, Rule rule)
{
    uint32_t out = 0;
    for (int shift : {0, 8, 16, 24})
        out |= static_cast<uint32_t>(std::clamp(rule(channelOf(d, shift), channelOf(s, shift), channelOf(s, 24)), 0,
                                                255))
               << shift;
    return out;
}

// The composite's pixel that was at (x, y) before the composite was trimmed.
uint32_t untrimmedPixel(engine::Surface* surface, int x, int y)
{
    engine::Vector2<int> offset(0, 0);
    if (auto* platform = dynamic_cast<dxdriver::AbstractSurface*>(surface); platform && platform->isTrimmed())
        offset = platform->getTrimOffset();
    return testsupport::pixelAt(surface, x - offset.x, y - offset.y);
}

// The marked cell used to come out darker than the cell and see-through: the
// highlight's premultiplied colour was multiplied by its alpha again and the
// alpha blended like a colour.
TEST_P(StarterTheme, MarkedCellIsNeitherDarkenedNorSeeThrough)
{
    load();
    for (const auto& [x, y] : {std::pair{32, 32}, std::pair{32, 8}, std::pair{12, 32}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const uint32_t cell = testsupport::pixelAt(theme->getSurface("cell"), x, y);
        const uint32_t marked = testsupport::pixelAt(theme->getSurface("cell_marked"), x, y);
        ASSERT_EQ(cell >> 24, 255u);
        EXPECT_EQ(marked >> 24, 255u);
        const auto brightness = [](uint32_t p) { return channelOf(p, 0) + channelOf(p, 8) + channelOf(p, 16); };
        EXPECT_GT(brightness(marked), brightness(cell));
    }
}

// The layers of each starter composite combined by hand at one telling pixel
// (premultiplied colour): the highlight laid over a cell brightens it and
// leaves it opaque, and the sheen brightens a coin without washing out its gold.
TEST_P(StarterTheme, EveryCompositeHasItsLayersCombinedByItsRules)
{
    load();
    auto at = [this](const char* name, int x, int y) { return testsupport::pixelAt(theme->getSurface(name), x, y); };
    auto add = [](int d, int s, int) { return d + s; };
    auto over = [](int d, int s, int sa) { return s + static_cast<int>(std::lround((255 - sa) * d / 255.0)); };
    auto multiply = [](int d, int s, int) { return d * s / 255; };

    std::set<std::string> checked;
    auto check = [&](const std::string& name, uint32_t actual, uint32_t expected) {
        SCOPED_TRACE(name);
        checked.insert(name);
        expectPixelNear(actual, expected);
    };

    // cell_marked: the highlight's faint gold over the middle of the cell face.
    const uint32_t cell = at("cell", 32, 32);
    check("cell_marked", at("cell_marked", 32, 32), eachChannel(cell, at("highlight", 32, 32), over));

    // coin_shine: the sheen's peak runs through the coin's centre; the coin
    // is opaque there, so its own mask keeps the sum.
    const uint32_t coin = at("coin", 16, 16);
    ASSERT_EQ(coin >> 24, 255u);
    const uint32_t shine = untrimmedPixel(theme->getSurface("coin_shine"), 16, 16);
    check("coin_shine", shine, eachChannel(coin, at("sheen", 16, 16), add));
    EXPECT_GT(channelOf(shine, 0) + channelOf(shine, 8), channelOf(coin, 0) + channelOf(coin, 8));
    EXPECT_LE(channelOf(shine, 0) + 64, channelOf(shine, 16)) << "the coin's gold is washed out";

    // gem_shine: the same over the sapphire, which stays blue.
    const uint32_t gem = at("gem_sapphire", 16, 16);
    const uint32_t gemShine = at("gem_shine", 16, 16);
    check("gem_shine", gemShine, eachChannel(gem, at("sheen", 16, 16), add));
    EXPECT_GT(channelOf(gemShine, 0), channelOf(gemShine, 16));

    // pot_dark: the pot multiplied by itself, alpha included.
    const uint32_t pot = at("pot", 32, 32);
    check("pot_dark", at("pot_dark", 32, 32), eachChannel(pot, pot, multiply));

    // glow_small: the glow at half size, its middle as bright as the glow's.
    const uint32_t glow = at("glow", 16, 16);
    const uint32_t small = at("glow_small", 8, 8);
    checked.insert("glow_small");
    for (int shift : {0, 8, 16, 24})
        EXPECT_NEAR(channelOf(small, shift), channelOf(glow, shift), 16) << "glow_small bits " << shift;

    std::set<std::string> composites;
    for (const ElementList::Element& e : readElements(kStarterTheme))
        if (e.name == "composite")
            composites.insert(e.attributes.getString("name", ""));
    EXPECT_EQ(checked, composites) << "every composite of the starter theme has its pixel check here";
}

INSTANTIATE_TEST_SUITE_P(Content, StarterTheme, ::testing::Values(Source::LooseFiles, Source::Archive),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return info.param == Source::LooseFiles ? std::string("LooseFiles")
                                                                     : std::string("Archive");
                         });

// --- the files that come with it --------------------------------------------------

class StarterFiles : public StarterContent {};

TEST_F(StarterFiles, TheParticleFileHasImagesForEveryStream)
{
    RefPtr<ParticleSystemDocHandler> handler = new ParticleSystemDocHandler;
    ASSERT_TRUE(engine::parseXmlWithReport("effects/aether.xml", handler.get()));
    ParticleSystemDef* definition = handler->getSystemDef();
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(definition->streams.size(), 2u);
    ASSERT_TRUE(definition->loadImages());
    EXPECT_EQ(definition->streams[0]->images.size(), 3u);
    EXPECT_EQ(definition->streams[1]->images.size(), 2u);
    EXPECT_EQ(definition->streams[0]->opacityKeys.size(), 3u);
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_F(StarterFiles, ThePathFileHasASplineAndAPolyline)
{
    RefPtr<PathDocHandler> handler = new PathDocHandler;
    ASSERT_TRUE(engine::parseXmlWithReport("paths/coinarc.xml", handler.get()));
    ASSERT_NE(handler->getSplinePath(), nullptr);
    ASSERT_NE(handler->getLinearPath(), nullptr);
    EXPECT_EQ(handler->getSplinePath()->getNodeCount(), 4);
    EXPECT_EQ(handler->getLinearPath()->getNodeCount(), 3);
    EXPECT_GT(handler->getSplinePath()->getLength(), 300.0f);
    EXPECT_FLOAT_EQ(handler->getLinearPath()->getLength(), 16.0f);
}

TEST_F(StarterFiles, TheSplatFileNamesOnlyWhatTheContentHas)
{
    const std::vector<ElementList::Element> elements = readElements("splats/starter.xml");
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.front().name, "splats");
    std::vector<std::string> themes;
    splitCommaList(elements.front().attributes.getString("defaultTheme", ""), themes);
    ASSERT_EQ(themes, std::vector<std::string>{kStarterTheme});
    theme = new Theme;
    theme->load(themes.front());

    int splats = 0;
    std::set<std::string> resourceTypes;
    for (const ElementList::Element& e : elements) {
        if (e.name == "splat") {
            ++splats;
            EXPECT_FALSE(e.attributes.getString("name", "").empty());
        }
        if (e.name != "resource")
            continue;
        const std::string type = e.attributes.getString("type", "");
        resourceTypes.insert(type);
        if (type == "text") {
            engine::Font* font = engine().getFont(e.attributes.getString("font", "INVALID_FONT_PATH"));
            ASSERT_NE(font, nullptr);
        } else if (type == "image") {
            engine::Surface* surface = engine().getSurface(e.attributes.getString("path", "INVALID_RES_PATH"));
            ASSERT_NE(surface, nullptr);
            EXPECT_GT(surface->getWidth(), 0);
        } else if (type == "themedimage") {
            EXPECT_NE(theme->getSurface(e.attributes.getString("name", "")), nullptr);
        } else {
            ADD_FAILURE() << "resource type " << type;
        }
    }
    EXPECT_EQ(splats, 9);
    EXPECT_EQ(resourceTypes, (std::set<std::string>{"text", "image", "themedimage"}));
}

// Spawned on any cell of the board, every starter splat stays on the 800 x 600
// screen for its whole life. The gem's destination used to be written as an
// offset (-260, -300) although it is a position in the splat's parent, so
// the gem slid off the top left of the screen.
TEST_F(StarterFiles, EverySplatSpawnedOnTheBoardStaysOnTheScreen)
{
    RefPtr<SplatFactory> factory = new SplatFactory;
    ASSERT_TRUE(factory->loadSplatFile("splats/starter.xml"));
    std::vector<std::string> names;
    for (const ElementList::Element& e : readElements("splats/starter.xml"))
        if (e.name == "splat")
            names.push_back(e.attributes.getString("name", ""));
    ASSERT_EQ(names.size(), factory->getDefinitionCount());

    // Cell centres of the board's field (x 160..780, y 20..580): its corners,
    // its edges' middles and its middle.
    const float xs[] = {200.0f, 470.0f, 740.0f};
    const float ys[] = {60.0f, 300.0f, 540.0f};
    constexpr float kStep = 1.0f / 60.0f;
    for (const std::string& name : names) {
        for (float x : xs) {
            for (float y : ys) {
                for (uint32_t seed = 1; seed <= 6; ++seed) {
                    SCOPED_TRACE(name + " from " + std::to_string(int(x)) + "," + std::to_string(int(y)) + " seed " +
                                 std::to_string(seed));
                    engine::srand(seed);
                    RefPtr<Splat> splat = factory->spawn(name, x, y);
                    ASSERT_TRUE(splat);
                    float lived = 0.0f;
                    while (!splat->isFinished() && lived < 10.0f) {
                        engine::UpdateContext context;
                        context.timeStep = kStep;
                        factory->update(&context);
                        lived += kStep;
                        const engine::Vector2<float> p = splat->getPosition();
                        if (p.x < 0.0f || p.x > 800.0f || p.y < 0.0f || p.y > 600.0f) {
                            ADD_FAILURE() << "at (" << p.x << ", " << p.y << ") after " << lived << " s";
                            break;
                        }
                    }
                    EXPECT_TRUE(splat->isFinished()) << "still alive after 10 s";
                    splat->stop();
                    engine::UpdateContext context;
                    factory->update(&context);
                }
            }
        }
    }
}

TEST_F(StarterFiles, TheAnimationHasItsFramesWithAlpha)
{
    RefPtr<AnimationData> data = new AnimationData;
    ASSERT_TRUE(data->load("anims/rune/rune.xml"));
    EXPECT_EQ(data->getFrameCount(), 12u);
    EXPECT_GE(data->findSequence("spin"), 0);
    EXPECT_GE(data->findSequence("flare"), 0);
    engine::Surface* frame = data->getFrame(0);
    EXPECT_EQ(frame->getWidth(), 64);
    EXPECT_EQ(frame->getAlphaMode(), engine::ALPHA_BLEND); // its alpha image was found
}

} // namespace
