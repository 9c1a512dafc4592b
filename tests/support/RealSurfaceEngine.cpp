/*
 * Puts dxdriver's real surfaces behind HeadlessEngine: the constructor installs a surface loader
 * and a draw-context factory. RealSurfaceTest swaps the process-wide engine for each test, and the
 * pixel helpers lock a surface, touch it and unlock it. GameDataTest points the working directory,
 * audio and sound system at the game data, and its TearDown undoes this.
 */
#include "tests/support/RealSurfaceEngine.h"

#include "dxdriver/DXDrawContext.h"
#include "dxdriver/ImageFiles.h"
#include "engine/StringUtil.h"
#include "music/BassMusicPlayer.h"
#include "platform/Audio.h"
#include "simplesound/SimpleSoundDX.h"

namespace testsupport {

RealSurfaceEngine::RealSurfaceEngine()
{
    setSurfaceLoader([](const std::string& name, bool direct) {
        // direct true reads name as a file path; false goes through the resource loader.
        return direct ? dxdriver::loadSurfaceFromFile(name) : dxdriver::loadSurfaceFromResource(name);
    });
    setDrawContextFactory([](engine::Surface* target) -> engine::DrawContext* {
        // A null target yields no context instead of one over nothing.
        return target ? new dxdriver::DXDrawContext(target) : nullptr;
    });
}

engine::Surface* RealSurfaceEngine::createSurface(int width, int height)
{
    return dxdriver::createBlankSurface(width, height);
}

RealSurfaceTest::RealSurfaceTest()
    : engine_(std::make_unique<RealSurfaceEngine>()), previous_(engine::getEngine())
{
    engine::setEngine(engine_.get());
}

RealSurfaceTest::~RealSurfaceTest()
{
    engine_.reset();
    engine::setEngine(previous_);
}

engine::Surface* solidSurface(int width, int height, uint32_t argb)
{
    engine::Surface* surface = dxdriver::createBlankSurface(width, height);
    engine::SurfaceLock* lock = surface->lock();
    // pitch counts elements of bits per row. With pitch 64, pixel (3,2) is index 2*64+3 = 131.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            lock->bits[y * lock->pitch + x] = argb;
    surface->unlock();
    return surface;
}

uint32_t pixelAt(engine::Surface* surface, int x, int y)
{
    engine::SurfaceLock* lock = surface->lock();
    const uint32_t value = lock->bits[y * lock->pitch + x];
    // The lock is released before the value is returned.
    surface->unlock();
    return value;
}

void setPixel(engine::Surface* surface, int x, int y, uint32_t argb)
{
    engine::SurfaceLock* lock = surface->lock();
    lock->bits[y * lock->pitch + x] = argb;
    surface->unlock();
}

std::string logProblems(const std::string& log)
{
    std::string problems;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        // Words are matched on a lowercased copy while the original line is reported, so "Could
        // not open" matches "could not".
        const std::string lower = toLowerCopy(line);
        for (const char* word : {"warning", "error", "fail", "unable", "invalid", "could not", "couldn't", "tried"})
            if (lower.find(word) != std::string::npos) {
                problems += line + "\n";
                // The break adds a line only once, even when several words match it.
                break;
            }
        // A final line without '\n' is still checked, and a trailing '\n' adds no empty line.
        start = end + 1;
    }
    return problems;
}

void GameDataTest::SetUp()
{
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(VH_GAMEDATA_DIR);
    engine().setBaseDirectory(VH_GAMEDATA_DIR);
    engine().setFilesOnly(true);
    audio = plat::Audio::createManual();
    plat::Audio::setShared(audio);
    sounds = simplesounddx::SimpleSoundDX::create(nullptr);
    ASSERT_NE(sounds, nullptr);
    engine().setSoundSystem(sounds);
}

void GameDataTest::TearDown()
{
    // Any music player instance a test created is destroyed first; then SetUp's steps are undone
    // in reverse order.
    BassMusicPlayer::destroyInstance();
    engine().setSoundSystem(nullptr);
    delete sounds;
    sounds = nullptr;
    plat::Audio::setShared(nullptr);
    std::filesystem::current_path(previousDir);
}

} // namespace testsupport
