// A theme read on a loader thread while the main thread keeps looking entries
// up in it and in its parent, as a dataset's loader does during frames. Run
// under ThreadSanitizer as well (see docs/themes.md).
#include "engine/Exception.h"
#include "music/BassMusicPlayer.h"
#include "music/GameMusicClip.h"
#include "platform/Audio.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "resources/ParticleSystem.h"
#include "resources/VornhelmTheme.h"
#include "simplesound/SimpleSoundDX.h"
#include "tests/support/RealSurfaceEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

using ThemeLoaderThread = testsupport::GameDataTest;

TEST_F(ThemeLoaderThread, MainThreadLooksUpWhileALoaderThreadFillsTheTheme)
{
    // The parent, read on the main thread, that lookups fall back to meanwhile.
    RefPtr<Theme> parent = new Theme;
    parent->addColor("base", engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    RefPtr<engine::Surface> fallback = testsupport::solidSurface(6, 6, 0xFF204060);
    parent->addSurface("coin", fallback.get());
    parent->addSurface("parent_only", fallback.get());

    RefPtr<VornhelmTheme> theme = new VornhelmTheme;
    theme->setParent(parent.get());

    std::atomic<bool> done{false};
    std::string loaderError;
    std::thread loader([&] {
        try {
            theme->run("themes/starter.xml");
        } catch (const engine::Exception& e) {
            loaderError = e.getMessage();
        }
        done = true;
    });

    // Frames on the main thread: look up what the loader is adding.
    int frames = 0;
    int ownCoins = 0;
    while (!done || frames < 3) {
        // (No ASSERT while the loader runs: the test must reach its join.)
        engine::Surface* coin = theme->getSurface("coin", true);
        EXPECT_NE(coin, nullptr);
        ownCoins += coin && coin != fallback.get();
        EXPECT_EQ(theme->getSurface("parent_only"), fallback.get());
        theme->getSurface("coin_shine", true);
        theme->getSurface("cell_marked", true);
        if (engine::Font* font = theme->getFont("ui")) {
            EXPECT_GT(font->getTextWidth("Score"), 0);
        }
        theme->getColor("text_gold");
        theme->getVector("score_pos");
        if (AnimationData* data = theme->getAnimationData("rune")) {
            EXPECT_GT(data->getFrameCount(), 0u);
        }
        if (RefPtr<ParticleSystem> burst = theme->getParticleSystem("aether_burst")) {
            burst->start();
            burst->advance(0.02f);
        }
        std::string data, sequence;
        if (theme->findAnimation("rune_spin", data, sequence)) {
            RefPtr<AnimatedImage> spin = theme->getAnimation("rune_spin");
            spin->start();
            spin->advance(0.1f);
        }
        std::string key;
        theme->getMusic("menu", key);
        theme->playSound("click");
        ++frames;
        std::this_thread::yield();
    }
    loader.join();
    ASSERT_EQ(loaderError, "");
    EXPECT_GT(ownCoins, 0);

    // The loader left the engine's caches alone; the main thread purges them.
    EXPECT_TRUE(Theme::isPurgePending());
    Theme::purgePendingCaches();
    EXPECT_FALSE(Theme::isPurgePending());

    // Everything is there once the loader is done.
    EXPECT_NE(theme->getSurface("coin"), fallback.get());
    EXPECT_GT(theme->getSurface("coin_shine")->getWidth(), 0);
    EXPECT_NE(theme->getFont("title"), nullptr);
    std::string key;
    EXPECT_NE(theme->getMusic("ingame", key), nullptr);
    EXPECT_EQ(theme->getParent(), parent.get());
}

TEST_F(ThemeLoaderThread, EntriesReplacedByALoaderThreadStayValidForTheMainThread)
{
    RefPtr<Theme> theme = new Theme;
    RefPtr<engine::Surface> first = testsupport::solidSurface(3, 3, 0xFFFFFFFF);
    theme->addSurface("item", first.get());
    engine::Surface* seen = theme->getSurface("item");
    first.reset(); // only the theme holds it now

    std::thread loader([&] {
        RefPtr<engine::Surface> second = testsupport::solidSurface(5, 5, 0xFF000000);
        theme->addSurface("item", second.get());
        theme->clear();
    });
    loader.join();
    // Replaced and cleared off the main thread: the surface a main-thread
    // lookup handed out is kept until the main thread clears the theme.
    EXPECT_EQ(seen->getWidth(), 3);
    EXPECT_EQ(theme->getSurface("item", true), nullptr);
    theme->clear();
}

} // namespace
