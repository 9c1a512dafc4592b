// The game's starter content as the game reads it: the starter theme loads
// from the data folder and from the packed archive without a warning, and
// every entry it names resolves; the particle, path and splat files it comes
// with read and name only what the content build makes.
#include "engine/MasterDocHandler.h"
#include "engine/Params.h"
#include "engine/StringUtil.h"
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
#include "resources/VornhelmTheme.h"
#include "simplesound/SimpleSoundDX.h"
#include "simplesound/SoundMgr.h"
#include "tests/resources/themes/RealSurfaceEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

class StarterContent : public themetest::GameDataTest {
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
            // The archive folder holds nothing but the archive, so every
            // resource below comes out of it.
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
        EXPECT_EQ(themetest::logProblems(engine().getLog()), "");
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
    EXPECT_EQ(themetest::logProblems(engine().getLog()), "");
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
    EXPECT_EQ(splats, 5);
    EXPECT_EQ(resourceTypes, (std::set<std::string>{"text", "image", "themedimage"}));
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
