/*
 * Keeps the registered sounds in a map by name and the live handles in a list, both guarded by one
 * recursive mutex that loader threads and the main thread share. Registration decodes outside the
 * lock and inserts afterwards. createHandle picks a streaming or a static handle by the sound's
 * duration; handles take their data through attachSource and give it back through releaseSource.
 * Per-frame updates, volume changes and stops walk a reference-counted copy of the handle list, so
 * a handle can leave the list meanwhile. create makes the instance that instance() returns.
 */
#include "simplesound/SimpleSoundDX.h"

#include "engine/Engine.h"
#include "platform/Audio.h"
#include "simplesound/FileStreamSource.h"
#include "simplesound/SoundInputStreamAdapter.h"
#include "simplesound/StaticSoundHandleDX.h"
#include "simplesound/WaveBufferSource.h"

#include <algorithm>
#include <atomic>

namespace simplesounddx {

namespace {

// Set by the last create, and null when that create's init failed; the destructor clears it only
// while it still points at that system.
std::atomic<SimpleSoundDX*> g_system{nullptr};

// Why the last registration of this thread failed; sounds are registered on
// loader threads while the main thread registers others.
thread_local std::string t_refusal;

float clampUnit(float v)
{
    // Negative values and NaN give 0; values above 1 give 1.
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
}

} // namespace

SimpleSoundDX::SimpleSoundDX(engine::WindowHandle window) : window_(window)
{
    for (auto& volume : categoryVolumes_)
        volume = 1.0f;
}

SimpleSoundDX* SimpleSoundDX::create(engine::WindowHandle window)
{
    auto* system = new SimpleSoundDX(window);
    if (!system->init()) {
        delete system;
        system = nullptr;
    }
    // A failed create clears the instance too.
    g_system = system;
    return system;
}

SimpleSoundDX* SimpleSoundDX::instance()
{
    return g_system.load();
}

bool SimpleSoundDX::init()
{
    // The audio device is shared; when none is available, init fails and create returns null.
    device_ = plat::Audio::shared();
    if (!device_ || !device_->isAvailable()) {
        device_.reset();
        return false;
    }
    masterVolume_ = 1.0f;
    return true;
}

SimpleSoundDX::~SimpleSoundDX()
{
    SimpleSoundDX* self = this;
    // The compare-exchange leaves the instance alone when a newer system has already replaced it.
    g_system.compare_exchange_strong(self, nullptr);
    if (engine::getSoundSystem() == this)
        engine::setSoundSystem(nullptr);

    std::vector<SoundHandleDX*> handles;
    std::map<std::string, SoundDataSource*> sounds;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // Both containers are swapped out under the lock, so releasing the handles and deleting
        // the sources happen without holding it.
        handles.swap(handles_);
        sounds.swap(sounds_);
    }
    for (SoundHandleDX* handle : handles) {
        // The list held one reference per handle, taken in createHandle; it is given up here after
        // the handle is detached.
        handle->detachFromSystem();
        handle->release();
    }
    for (auto& entry : sounds)
        delete entry.second;
}

// --- registration -----------------------------------------------------------

bool SimpleSoundDX::isRegistered(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return sounds_.count(name) != 0;
}

template <class Source, class Stream>
bool SimpleSoundDX::registerSource(const std::string& name, Stream* stream)
{
    // Cleared first, so getRefusal is empty after a success, including a name that was already
    // registered.
    t_refusal.clear();
    if (isRegistered(name))
        return true;
    if (!stream) {
        t_refusal = "no sound data";
        return false;
    }
    // Decoded outside the lock: the main thread keeps playing meanwhile.
    auto* source = new Source();
    if (!source->load(stream)) {
        // A source that fails without giving a reason still leaves a refusal text.
        t_refusal = source->getLoadError().empty() ? std::string("unreadable sound") : source->getLoadError();
        delete source;
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!sounds_.emplace(name, source).second)
        delete source; // registered meanwhile: the first data stays
    return true;
}

bool SimpleSoundDX::registerStatic(const std::string& name, simplesound::ISoundInputStream* stream)
{
    return registerSource<WaveBufferSource>(name, stream);
}

bool SimpleSoundDX::registerStream(const std::string& name, simplesound::ISoundInputStream* stream)
{
    return registerSource<FileStreamSource>(name, stream);
}

std::string SimpleSoundDX::getRefusal()
{
    // The refusal from the calling thread's last registration; a failure on another thread is not
    // seen here.
    return t_refusal;
}

bool SimpleSoundDX::registerStatic(const std::string& name, engine::RandomAccessInputStream* stream)
{
    // A null stream still goes through registerSource, so the refusal is set the same way as for
    // the other overload.
    if (!stream)
        return registerSource<WaveBufferSource>(name, static_cast<simplesound::ISoundInputStream*>(nullptr));
    // The adapter is reference counted. A reader that keeps the stream takes its own reference, as
    // the Ogg reader does, and this RefPtr drops the local one on return.
    RefPtr<simplesound::SoundInputStreamAdapter> adapter(new simplesound::SoundInputStreamAdapter(stream));
    return registerStatic(name, static_cast<simplesound::ISoundInputStream*>(adapter.get()));
}

bool SimpleSoundDX::registerStream(const std::string& name, engine::RandomAccessInputStream* stream)
{
    if (!stream)
        return registerSource<FileStreamSource>(name, static_cast<simplesound::ISoundInputStream*>(nullptr));
    RefPtr<simplesound::SoundInputStreamAdapter> adapter(new simplesound::SoundInputStreamAdapter(stream));
    return registerStream(name, static_cast<simplesound::ISoundInputStream*>(adapter.get()));
}

int32_t SimpleSoundDX::getSoundCount()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return int32_t(sounds_.size());
}

void SimpleSoundDX::purgeUnused()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        // The entry is erased only when deleteIfUnused reports true; sources still in use stay
        // registered.
        if (it->second->deleteIfUnused())
            it = sounds_.erase(it);
        else
            ++it;
    }
}

void SimpleSoundDX::unregister(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = sounds_.find(name);
    if (it != sounds_.end() && it->second->deleteIfUnused())
        sounds_.erase(it);
}

SoundDataSource* SimpleSoundDX::findSource(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

// Gives a handle its sound's data: null when the name is unknown or the source refuses another
// user.
SoundDataSource* SimpleSoundDX::attachSource(const std::string& name, simplesound::SoundHandle* user)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = sounds_.find(name);
    if (it == sounds_.end())
        return nullptr;
    // The user is added before the rewind, so that a refused second reader of
    // a streamed sound does not move the first one's decoder.
    if (it->second->addUser(user) < 0)
        return nullptr;
    // Each new user starts the source from its beginning.
    it->second->rewind();
    return it->second;
}

void SimpleSoundDX::releaseSource(SoundDataSource* source, simplesound::SoundHandle* user)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    source->removeUser(user);
}

// --- handles ----------------------------------------------------------------

simplesound::SoundHandle* SimpleSoundDX::createHandle(const std::string& name, bool software, int category)
{
    bool streaming = false;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto it = sounds_.find(name);
        if (it == sounds_.end())
            return nullptr;
        // Sounds whose duration exceeds kStaticLimit get a streaming SoundHandleDX, and shorter
        // ones a StaticSoundHandleDX. The lock is not held while the handle attaches.
        streaming = it->second->getDuration() > kStaticLimit;
    }
    SoundHandleDX* handle = streaming ? new SoundHandleDX(this) : new StaticSoundHandleDX(this);
    if (!handle->attach(name, software)) {
        delete handle;
        return nullptr;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // The list takes its own reference, which the destructor gives up.
        handle->addRef();
        handles_.push_back(handle);
    }
    handle->setCategory(category);
    return handle;
}

// False when the handle is not in the list.
bool SimpleSoundDX::removeHandle(SoundHandleDX* handle)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = std::find(handles_.begin(), handles_.end(), handle);
    if (it == handles_.end())
        return false;
    handles_.erase(it);
    return true;
}

int32_t SimpleSoundDX::getHandleCount()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return int32_t(handles_.size());
}

std::vector<RefPtr<SoundHandleDX>> SimpleSoundDX::snapshot()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Each RefPtr adds a reference, so the copy keeps every handle alive while it is walked
    // without the lock.
    return std::vector<RefPtr<SoundHandleDX>>(handles_.begin(), handles_.end());
}

// --- volumes and the update -------------------------------------------------

void SimpleSoundDX::setMasterVolume(float volume)
{
    masterVolume_ = clampUnit(volume);
    refreshVolumes();
}

float SimpleSoundDX::getMasterVolume()
{
    return masterVolume_;
}

void SimpleSoundDX::setCategoryVolume(uint32_t index, float volume)
{
    if (index < kCategoryCount)
        categoryVolumes_[index] = clampUnit(volume);
    refreshVolumes();
}

float SimpleSoundDX::getCategoryVolume(uint32_t index)
{
    return index < kCategoryCount ? categoryVolumes_[index].load() : 1.0f;
}

void SimpleSoundDX::stopAll()
{
    for (auto& handle : snapshot())
        handle->stop();
}

void SimpleSoundDX::update(int32_t milliseconds)
{
    // A handle destroyed during the walk stays alive (and silent) until the
    // copy lets it go.
    for (auto& handle : snapshot())
        handle->update(milliseconds);
}

void SimpleSoundDX::refreshVolumes()
{
    for (auto& handle : snapshot()) {
        // Setting each handle's own volume again and updating it by 0 ms is how the new master and
        // category volumes reach it.
        handle->setVolume(handle->getVolume());
        handle->update(0);
    }
}

void SimpleSoundDX::dumpSounds()
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    // The lock is held while printing, so the map cannot change during the walk.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    engine->debugPrint("Sounds: %d\n", int(sounds_.size()));
    for (auto& entry : sounds_)
        engine->debugPrint("  %s: %.2f s, %s, %d users\n", entry.first.c_str(), double(entry.second->getDuration()),
                           entry.second->isStreamed() ? "streamed" : "decoded", int(entry.second->getUserCount()));
}

void SimpleSoundDX::dumpHandles()
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    // Uses a snapshot rather than the lock, as the other walks over the handles do.
    auto handles = snapshot();
    engine->debugPrint("Sound handles: %d\n", int(handles.size()));
    for (auto& handle : handles)
        engine->debugPrint("  %s: %s%s\n", handle->getName().c_str(), handle->isStatic() ? "static" : "streaming",
                           handle->isPlaying() ? ", playing" : "");
}

} // namespace simplesounddx
