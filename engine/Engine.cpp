/*
 * Implements the engine's shared services: the global engine and sound-system pointers, resource
 * and file opening through the resource manager, XML parsing that adds the file name to errors,
 * name-keyed surface and font caches each behind its own recursive lock, sound registration, log
 * helpers, timing rings and a name-to-component map. Cache lookups check under the lock, load
 * outside it, then check again under the lock before storing, so threads loading the same name
 * share whichever entry was stored first. Each cached surface and font holds one reference owned
 * by the cache, which the purge calls or releaseCoreResources give back.
 */
#include "engine/Engine.h"

#include "engine/Exception.h"
#include "engine/InputStreamReader.h"
#include "engine/ResourceManager.h"
#include "engine/SoundSystem.h"
#include "engine/TempBuffer.h"
#include "engine/UidGenerator.h"
#include "engine/XmlParse.h"
#include "engine/XmlReader.h"

#include <atomic>
#include <exception>

namespace engine {

namespace {

// Atomic, so any thread can read the current engine and sound system without taking a lock.
std::atomic<Engine*> g_engine{nullptr};
std::atomic<SoundSystem*> g_soundSystem{nullptr};

// Registration and handle creation reach the sound system from loader threads
// and the main thread alike.
std::recursive_mutex& soundLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

Engine* getEngine()
{
    return g_engine.load();
}

void setEngine(Engine* engine)
{
    g_engine.store(engine);
}

SoundSystem* getSoundSystem()
{
    return g_soundSystem.load();
}

void setSoundSystem(SoundSystem* system)
{
    std::lock_guard<std::recursive_mutex> guard(soundLock());
    // Stored under the sound lock, so a registration or playSound that holds it sees one system
    // from start to end.
    g_soundSystem.store(system);
}

Engine::Engine() : resourceManager_(new ResourceManager(this))
{
    for (TimingRing& ring : timingRings_)
        ring.resize(kTimingRingSamples);
}

Engine::~Engine()
{
    releaseCoreResources();
}

void Engine::releaseCoreResources()
{
    // The resource manager goes first. Then both cache locks are held while each cache's reference
    // is released and the maps are emptied.
    resourceManager_.reset();
    std::lock_guard<std::recursive_mutex> surfaceGuard(surfaceLock_);
    std::lock_guard<std::recursive_mutex> fontGuard(fontLock_);
    for (auto& [name, surface] : surfaces_)
        surface->release();
    surfaces_.clear();
    for (auto& [name, font] : fonts_)
        font->release();
    fonts_.clear();
}

// --- resources and files ----------------------------------------------------

bool Engine::addArchive(const std::string& path)
{
    return resourceManager_->addArchive(path);
}

bool Engine::resourceExists(const std::string& name)
{
    return resourceManager_->resourceExists(name);
}

bool Engine::fileExists(const std::string& path)
{
    return platformFileExists(path);
}

void Engine::setFilesOnly(bool filesOnly)
{
    resourceManager_->setFilesOnly(filesOnly);
}

RandomAccessInputStream* Engine::openResource(const std::string& name)
{
    return resourceManager_->openStream(name);
}

Reader* Engine::openResourceReader(const std::string& name)
{
    RandomAccessInputStream* stream = openResource(name);
    // Wraps the opened stream in a reader, or returns null when the resource cannot be opened.
    return stream ? new InputStreamReader(stream) : nullptr;
}

RandomAccessInputStream* Engine::openFile(const std::string& path)
{
    return platformOpenFile(path);
}

Reader* Engine::openFileReader(const std::string& path)
{
    RandomAccessInputStream* stream = platformOpenFile(path);
    return stream ? new InputStreamReader(stream) : nullptr;
}

void Engine::disableArchiveChecks()
{
    resourceManager_->disableArchiveChecks();
}

void Engine::enableArchiveChecks()
{
    resourceManager_->enableArchiveChecks();
}

bool Engine::parseXmlResource(const std::string& name, DocHandler* handler)
{
    // The frame scope is made before the open and is destroyed on every exit, including the
    // rethrows below.
    XmlParseFrameScope frame(name, handler);
    try {
        RefPtr<Reader> reader = openResourceReader(name);
        if (!reader)
            return false;
        return parseXml(handler, reader.get());
    } catch (Exception& e) {
        // An Exception gets a line naming the resource and is rethrown as a new Exception. Any
        // other exception becomes an unspecified error carrying the name.
        e.appendMessage("\n" + ::formatString("XML File: %s", name.c_str()));
        throw Exception(e);
    } catch (...) {
        throw Exception(::formatString("UNSPECIFIED ERROR\nXML File: %s", name.c_str()));
    }
}

bool Engine::parseXmlFile(const std::string& path, DocHandler* handler)
{
    XmlParseFrameScope frame(path, handler);
    // Unlike parseXmlResource, the open sits outside the try and only Exception gets the path
    // added; other exceptions pass through unchanged.
    RefPtr<Reader> reader = openFileReader(path);
    if (!reader)
        return false;
    try {
        return parseXml(handler, reader.get());
    } catch (Exception& e) {
        e.appendMessage("\n" + ::formatString("XML File: %s", path.c_str()));
        throw Exception(e);
    }
}

// --- surface cache ----------------------------------------------------------

Surface* Engine::getCachedSurface(const std::string& name, bool direct)
{
    // Fast path: a stored surface is returned as it is, with no new reference taken; the cache
    // keeps its own.
    if (Surface* cached = findCachedSurface(name))
        return cached;

    // Loading happens outside the lock so that a loader thread reading a large
    // image does not stall the main thread's lookups.
    Surface* loaded = direct ? loadFileSurface(name) : loadSurface(name);
    if (!loaded)
        return nullptr;

    std::lock_guard<std::recursive_mutex> guard(surfaceLock_);
    auto it = surfaces_.find(name);
    // A name whose entry holds null is not kept; the entry is filled with the new surface instead.
    if (it != surfaces_.end() && it->second) {
        // Another thread stored the name meanwhile: keep its surface.
        loaded->addRef();
        loaded->release();
        return it->second;
    }
    // This reference belongs to the cache and is given back by purgeSurfaceCache or
    // releaseCoreResources.
    loaded->addRef();
    if (it != surfaces_.end())
        it->second = loaded;
    else
        surfaces_.emplace(name, loaded);
    return loaded;
}

Surface* Engine::getSurface(const std::string& name)
{
    return getCachedSurface(name, false);
}

Surface* Engine::getFileSurface(const std::string& name)
{
    return getCachedSurface(name, true);
}

bool Engine::addCachedSurface(Surface* surface, const std::string& name)
{
    if (!surface)
        return false;
    std::lock_guard<std::recursive_mutex> guard(surfaceLock_);
    auto it = surfaces_.find(name);
    // A name that already holds a surface is refused, while an entry holding null is replaced.
    if (it != surfaces_.end() && it->second)
        return false;
    surface->addRef();
    surfaces_[name] = surface;
    return true;
}

Surface* Engine::findCachedSurface(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(surfaceLock_);
    auto it = surfaces_.find(name);
    return it == surfaces_.end() ? nullptr : it->second;
}

void Engine::purgeSurfaceCache()
{
    std::lock_guard<std::recursive_mutex> guard(surfaceLock_);
    for (auto it = surfaces_.begin(); it != surfaces_.end();) {
        // A count of one means only the cache holds the surface, so it is released and erased.
        // Surfaces used elsewhere stay.
        if (it->second->getRefCount() == 1) {
            it->second->release();
            it = surfaces_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t Engine::getSurfaceCacheSize()
{
    std::lock_guard<std::recursive_mutex> guard(surfaceLock_);
    return surfaces_.size();
}

void Engine::dumpSurfaceCache()
{
    std::lock_guard<std::recursive_mutex> guard(surfaceLock_);
    log("-------------------------\nSurface Cache debugdump:\n %i Surfaces\n",
        static_cast<int>(surfaces_.size()));
    log("width\theight\t#comp\tbytes\tname\n-------------------------\n");
    long long total = 0;
    for (const auto& [name, surface] : surfaces_) {
        const int width = surface->getWidth();
        const int height = surface->getHeight();
        // Estimates 4 bytes per pixel unless opaque, then 3; a 256x128 image with alpha counts
        // 131072 bytes.
        const int components = surface->getAlphaMode() != ALPHA_OPAQUE ? 4 : 3;
        const long long bytes = static_cast<long long>(width) * height * components;
        total += bytes;
        log("%4d\t%4d\t%1d\t%7lld\t%s\n", width, height, components, bytes, name.c_str());
    }
    log("-------------------------\nTOTAL Bytes: %lld\n-------------------------\n", total);
}

// Default behaviour: keeps nothing, clears both paths and reports NOT_KEPT with an error text.
StoreKeeping Engine::keepUnusableStore(int, std::string& storePath, std::string& keptPath, std::string& error)
{
    storePath.clear();
    keptPath.clear();
    error = "this engine keeps no store";
    return StoreKeeping::NOT_KEPT;
}

// Defaults for an engine without clipboard or keyboard state: empty text here, and no Ctrl key
// below.
std::string Engine::getClipboardText()
{
    return std::string();
}

bool Engine::isCtrlDown()
{
    return false;
}

void Engine::setDebugDraw(bool debugDraw)
{
    debugDraw_ = debugDraw;
}

bool Engine::isDebugDraw()
{
    return debugDraw_;
}

// --- font cache -------------------------------------------------------------

Font* Engine::getCachedFont(const std::string& name, bool direct)
{
    {
        // The same check, load and recheck pattern as the surface cache, under fontLock_.
        std::lock_guard<std::recursive_mutex> guard(fontLock_);
        auto it = fonts_.find(name);
        if (it != fonts_.end() && it->second)
            return it->second;
    }

    Font* created = direct ? createFileFont(name) : createFont(name);
    if (!created)
        return nullptr;

    std::lock_guard<std::recursive_mutex> guard(fontLock_);
    auto it = fonts_.find(name);
    // A font stored by another thread in the meantime wins and is returned.
    if (it != fonts_.end() && it->second) {
        created->addRef();
        created->release();
        return it->second;
    }
    created->addRef();
    fonts_[name] = created;
    return created;
}

Font* Engine::getFont(const std::string& name)
{
    return getCachedFont(name, false);
}

Font* Engine::getFileFont(const std::string& path)
{
    return getCachedFont(path, true);
}

void Engine::purgeFontCache()
{
    std::lock_guard<std::recursive_mutex> guard(fontLock_);
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second->getRefCount() == 1) {
            it->second->release();
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t Engine::getFontCacheSize()
{
    std::lock_guard<std::recursive_mutex> guard(fontLock_);
    return fonts_.size();
}

void Engine::setFontFactory(FontFactory factory)
{
    fontFactory_.store(factory);
}

FontFactory Engine::getFontFactory() const
{
    return fontFactory_.load();
}

namespace {

// Owns a new font until it is handed out; deletes it on failure or exception.
struct NewFont {
    Font* font;
    ~NewFont() { delete font; }
    // Gives up ownership, so the destructor has nothing left to delete.
    Font* handOut() { return std::exchange(font, nullptr); }
};

} // namespace

Font* Engine::createFont(const std::string& name)
{
    // Read atomically, so the factory can be set and read from different threads.
    const FontFactory factory = getFontFactory();
    if (!factory) {
        debugPrint("No font implementation installed; cannot create font %s\n", name.c_str());
        return nullptr;
    }
    NewFont font{factory(this)};
    // A null product or a failed load returns null, and NewFont deletes any font already made.
    if (!font.font || !font.font->loadFromResource(name))
        return nullptr;
    return font.handOut();
}

Font* Engine::createFileFont(const std::string& path)
{
    const FontFactory factory = getFontFactory();
    if (!factory) {
        debugPrint("No font implementation installed; cannot create font %s\n", path.c_str());
        return nullptr;
    }
    NewFont font{factory(this)};
    if (!font.font || !font.font->loadFromFile(path))
        return nullptr;
    return font.handOut();
}

// --- sounds -----------------------------------------------------------------

namespace {

// Why the calling thread's last loadSound or loadStreamedSound failed.
thread_local std::string t_soundRefusal;

} // namespace

bool Engine::registerSound(const std::string& name, const std::string& path, bool streamed)
{
    // The whole registration runs under the sound lock, so setSoundSystem cannot swap the system
    // midway and two threads cannot register a name at the same time.
    std::lock_guard<std::recursive_mutex> guard(soundLock());
    // The refusal text is kept per thread and cleared first, so getSoundRefusal reports only this
    // call's failure.
    t_soundRefusal.clear();
    SoundSystem* system = getSoundSystem();
    if (!system) {
        t_soundRefusal = "no sound device";
        return false;
    }
    // An already registered name counts as success without opening the file again.
    if (system->isRegistered(name))
        return true;
    RefPtr<RandomAccessInputStream> stream = openResource(path);
    if (!stream) {
        t_soundRefusal = "no such file";
        return false;
    }
    const bool registered = streamed ? system->registerStream(name, stream.get())
                                     : system->registerStatic(name, stream.get());
    if (!registered) {
        // Falls back to a generic text when the system gives no reason.
        t_soundRefusal = system->getRefusal();
        if (t_soundRefusal.empty())
            t_soundRefusal = "refused by the sound system";
    }
    return registered;
}

std::string Engine::getSoundRefusal() const
{
    // Reads the calling thread's copy, so a refusal on a loader thread can be read only on that
    // thread.
    return t_soundRefusal;
}

bool Engine::loadSound(const std::string& name, const std::string& path)
{
    return registerSound(name, path, false);
}

bool Engine::loadStreamedSound(const std::string& name, const std::string& path)
{
    return registerSound(name, path, true);
}

simplesound::SoundHandle* Engine::playSound(const std::string& name, bool software, int category)
{
    // Held so that the handle comes from the system that stays current for the whole call.
    std::lock_guard<std::recursive_mutex> guard(soundLock());
    SoundSystem* system = getSoundSystem();
    if (!system)
        return nullptr;
    return system->createHandle(name, software, category);
}

void Engine::setSoundSystem(SoundSystem* system)
{
    engine::setSoundSystem(system);
}

// --- debug output -----------------------------------------------------------

void Engine::log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vlog(format, args);
    va_end(args);
}

void Engine::debugPrint(const char* format, ...)
{
    va_list args;
    // debugPrint and trace both forward to vlog exactly as log does.
    va_start(args, format);
    vlog(format, args);
    va_end(args);
}

void Engine::trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vlog(format, args);
    va_end(args);
}

void Engine::messageBox(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = vformatString(format, args);
    va_end(args);
    // A null caption is shown as empty text.
    showMessageBox(caption ? caption : "", text);
}

std::string Engine::formatString(unsigned int id, ...)
{
    const std::string text = loadString(id);
    // An id with no string gives an empty result without reading the arguments.
    if (text.empty())
        return text;
    va_list args;
    va_start(args, id);
    std::string out = vformatMessage(text.c_str(), args);
    va_end(args);
    return out;
}

std::string Engine::formatMessage(const char* text, ...)
{
    va_list args;
    va_start(args, text);
    std::string out = vformatMessage(text, args);
    va_end(args);
    return out;
}

// --- ids and timing ---------------------------------------------------------

uint64_t Engine::newUid()
{
    return UidGenerator::processGenerator().next();
}

float Engine::getFrameRate()
{
    // Derived from the frame-interval ring and the tick rate.
    return TimingRing::frameRate(timingRings_[kFrameIntervalRing], getTicksPerSecond());
}

int64_t Engine::getTimingStatistic()
{
    return 0;
}

TimingRing* Engine::getTimingRing(int index)
{
    // An out-of-range index gives null instead of reading past the array.
    if (index < 0 || index >= kTimingRingCount)
        return nullptr;
    return &timingRings_[index];
}

// --- named components -------------------------------------------------------

void Engine::setNamedComponent(const std::string& name, Component* component)
{
    // Replaces any component already stored under the name. The map holds plain pointers and takes
    // no reference.
    namedComponents_[name] = component;
}

void Engine::removeNamedComponent(const std::string& name)
{
    namedComponents_.erase(name);
}

Component* Engine::findNamedComponent(const std::string& name) const
{
    auto it = namedComponents_.find(name);
    return it == namedComponents_.end() ? nullptr : it->second;
}

} // namespace engine
