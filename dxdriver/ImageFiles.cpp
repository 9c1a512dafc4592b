/*
 * Creates engine surfaces and writes them as PNG files. The loaders and the blank factory build an
 * EngineSurface under a unique_ptr and release it only once it is set up, so a throwing load frees
 * it. Both PNG entry points go through writePngFile, which holds the surface locked only while the
 * pixels are written and then closes the writer and the file. Screenshots first search for an
 * unused numbered name.
 */
#include "dxdriver/ImageFiles.h"

#include "dxdriver/EngineSurface.h"
#include "dxdriver/PngWriter.h"
#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/FileWriter.h"
#include "engine/RefPtr.h"
#include "engine/StringUtil.h"

#include <climits>
#include <memory>

namespace dxdriver {

namespace {

engine::Surface* loadNewSurface(const std::string& name, bool direct)
{
    // Held uniquely until it is handed out, so that a throwing load frees it.
    std::unique_ptr<EngineSurface> surface(new EngineSurface);
    surface->load(name, direct);
    return surface.release();
}

// Unlocks the surface when the write is done or has thrown.
class ScopedLock {
public:
    // When lock() gives null, the destructor calls no unlock, and writePngFile throws after
    // checking get().
    explicit ScopedLock(engine::Surface* surface) : surface_(surface), lock_(surface->lock()) {}
    ~ScopedLock()
    {
        if (lock_)
            surface_->unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    const engine::SurfaceLock* get() const { return lock_; }

private:
    engine::Surface* surface_;
    engine::SurfaceLock* lock_;
};

void writePngFile(engine::Surface* surface, const std::string& path, bool opaque)
{
    if (!surface)
        throw engine::Exception("No surface to write to " + path);
    RefPtr<engine::FileWriter> file(new engine::FileWriter(path));
    PngWriter writer(file.get());
    {
        ScopedLock lock(surface);
        if (!lock.get())
            throw engine::Exception("Unable to lock the surface to write " + path);
        writer.write(*lock.get(), opaque);
    }
    writer.close();
    file->close();
}

} // namespace

engine::Surface* loadSurfaceFromResource(const std::string& name)
{
    return loadNewSurface(name, false);
}

engine::Surface* loadSurfaceFromFile(const std::string& path)
{
    return loadNewSurface(path, true);
}

engine::Surface* createBlankSurface(int width, int height)
{
    std::unique_ptr<EngineSurface> surface(new EngineSurface);
    // A zero or negative side skips setSize, which leaves the surface at its default size.
    if (width > 0 && height > 0)
        surface->setSize(width, height);
    return surface.release();
}

void saveSurfacePng(engine::Surface* surface, const std::string& path)
{
    writePngFile(surface, path, false);
}

std::string saveScreenshot(engine::Surface* display, const std::string& prefix)
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        throw engine::Exception("No engine to save a screenshot through");
    std::string name;
    // Tries names from 000 upward: with shot000.png and shot001.png present, the prefix shot gives
    // shot002.png. %03d pads to at least three digits, so 1000 gives four.
    for (int n = 0;; ++n) {
        if (n == INT_MAX)
            throw engine::Exception("No free screenshot name for " + prefix);
        name = formatString("%s%03d.png", prefix.c_str(), n);
        if (!engine->fileExists(name))
            break;
    }
    engine->debugPrint("writing frame buffer to %s\n", name.c_str());
    // Unlike saveSurfacePng, this passes opaque as true.
    writePngFile(display, name, true);
    return name;
}

} // namespace dxdriver
