/*
 * Test support that backs the engine with the dxdriver's real surfaces. RealSurfaceEngine makes
 * blank surfaces and loads named ones from a file or a resource. RealSurfaceTest installs it as
 * the global engine for the test's lifetime and puts back the previous engine afterwards. The
 * pixel helpers read and write ARGB values through a lock.
 */
#include "tests/resources/themes/RealSurfaceEngine.h"

#include "dxdriver/ImageFiles.h"

namespace themetest {

RealSurfaceEngine::RealSurfaceEngine()
{
    setSurfaceLoader([](const std::string& name, bool direct) {
        // When direct is true the name is taken as a file path; otherwise it is loaded as a
        // resource.
        return direct ? dxdriver::loadSurfaceFromFile(name) : dxdriver::loadSurfaceFromResource(name);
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
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            lock->bits[y * lock->pitch + x] = argb;
    surface->unlock();
    return surface;
}

uint32_t pixelAt(engine::Surface* surface, int x, int y)
{
    // Every call takes and releases its own lock.
    engine::SurfaceLock* lock = surface->lock();
    const uint32_t value = lock->bits[y * lock->pitch + x];
    surface->unlock();
    return value;
}

void setPixel(engine::Surface* surface, int x, int y, uint32_t argb)
{
    engine::SurfaceLock* lock = surface->lock();
    lock->bits[y * lock->pitch + x] = argb;
    surface->unlock();
}

} // namespace themetest
