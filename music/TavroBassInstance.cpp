/*
 * Keeps one shared library instance with a count of acquire calls, both guarded by g_lock. The
 * first acquire builds the table from the installed source, or else from its own MusicBackend, and
 * checks it, which may end the process. The last release deletes the instance. initBassAudio
 * acquires it and starts output for the player.
 */
#include "music/TavroBassInstance.h"

#include "engine/Engine.h"
#include "engine/PathLookup.h"
#include "platform/Audio.h"

#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_lock;
TavroBassInstance* g_instance = nullptr;
int g_count = 0;
// Read only when an instance is made, so a later setTableSource affects only the instances built
// after it.
TavroBassInstance::TableSource g_source;

// Music files are read from disk by name; on Linux the case of a name matters,
// so a file is looked for whatever the case of its name.
std::string onDisk(const std::string& file)
{
    const std::string found = engine::findPathIgnoringCase(file);
    // An empty result means no match was found, and the name is passed on as given.
    return found.empty() ? file : found;
}

[[noreturn]] void setupFailure(const std::string& text)
{
    // Without an engine no message appears, and the process still exits with code 0.
    if (engine::Engine* engine = engine::getEngine())
        engine->messageBox("Error", "%s", text.c_str());
    std::exit(0);
}

} // namespace

TavroBassInstance* TavroBassInstance::acquire()
{
    std::lock_guard<std::mutex> lock(g_lock);
    // The count rises even on the call that creates the instance, so each acquire needs one
    // release.
    ++g_count;
    if (!g_instance) {
        auto* instance = new TavroBassInstance();
        if (g_source)
            instance->fn = g_source();
        else
            instance->fillFromBackend();
        // Runs under g_lock, before the instance is published; a missing call ends the process
        // here.
        instance->resolveFunctions();
        g_instance = instance;
    }
    return g_instance;
}

void TavroBassInstance::release()
{
    TavroBassInstance* gone = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        // A release with no instance leaves the count untouched; with the count at 2, one release
        // leaves 1 and the next deletes the instance.
        if (!g_instance)
            return;
        if (--g_count < 1) {
            gone = g_instance;
            g_instance = nullptr;
            g_count = 0;
        }
    }
    // The delete happens after the lock is dropped, so the backend is freed without holding
    // g_lock.
    delete gone;
}

TavroBassInstance* TavroBassInstance::current()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_instance;
}

int TavroBassInstance::getRefCount()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_count;
}

void TavroBassInstance::setTableSource(TableSource source)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_source = std::move(source);
}

TavroBassInstance::~TavroBassInstance() = default;

void TavroBassInstance::resolveFunctions()
{
    // Each entry tests whether its std::function is set; the first empty one, in table order, ends
    // the process with its name in the message.
    const struct {
        const char* name;
        bool present;
    } entries[] = {
        {"BASS_Init", bool(fn.init)},
        {"BASS_Free", bool(fn.free)},
        {"BASS_Stop", bool(fn.stop)},
        {"BASS_Start", bool(fn.start)},
        {"BASS_SetConfig", bool(fn.setConfig)},
        {"BASS_ChannelStop", bool(fn.channelStop)},
        {"BASS_ChannelPause", bool(fn.channelPause)},
        {"BASS_ChannelSetAttributes", bool(fn.channelSetAttributes)},
        {"BASS_ChannelSetPosition", bool(fn.channelSetPosition)},
        {"BASS_ChannelIsActive", bool(fn.channelIsActive)},
        {"BASS_MusicLoad", bool(fn.musicLoad)},
        {"BASS_MusicFree", bool(fn.musicFree)},
        {"BASS_StreamCreateFile", bool(fn.streamCreateFile)},
        {"BASS_StreamFree", bool(fn.streamFree)},
        {"BASS_ChannelGetInfo", bool(fn.channelGetInfo)},
        {"BASS_ChannelPlay", bool(fn.channelPlay)},
        {"BASS_ChannelSetFlags", bool(fn.channelSetFlags)},
        {"BASS_ChannelSlideAttributes", bool(fn.channelSlideAttributes)},
        {"BASS_Pause", bool(fn.pause)},
    };
    for (const auto& entry : entries) {
        if (!entry.present)
            setupFailure(std::string(entry.name) + " function not found in bass.dll");
    }
}

void TavroBassInstance::fillFromBackend()
{
    // The instance owns the backend, and the lambdas capture the raw pointer, so the table works
    // only while this instance holds backend_.
    backend_ = std::make_unique<plat::MusicBackend>();
    plat::MusicBackend* b = backend_.get();
    // One output for effects and music: the shared one. The device number and
    // the window do not matter to it.
    fn.init = [b](int, uint32_t, uint32_t, engine::WindowHandle) { return b->init(plat::Audio::shared()); };
    fn.free = [b] { return b->free(); };
    fn.stop = [b] { return b->stop(); };
    fn.start = [b] { return b->start(); };
    fn.setConfig = [b](int option, int value) { return b->setConfig(option, value); };
    fn.channelStop = [b](Handle h) { return b->channelStop(h); };
    fn.channelPause = [b](Handle h) { return b->channelPause(h); };
    fn.channelSetAttributes = [b](Handle h, int f, int v, int p) { return b->channelSetAttributes(h, f, v, p); };
    fn.channelSetPosition = [b](Handle h, uint64_t position) { return b->channelSetPosition(h, position); };
    fn.channelIsActive = [b](Handle h) { return b->channelIsActive(h); };
    // Module and stream names both go through onDisk, so they are found whatever their case.
    fn.musicLoad = [b](const std::string& file, uint32_t flags) { return b->musicLoadFile(onDisk(file), flags); };
    fn.musicFree = [b](Handle h) { return b->musicFree(h); };
    fn.streamCreateFile = [b](const std::string& file, uint32_t flags) {
        return b->streamCreateFile(onDisk(file), flags);
    };
    fn.streamFree = [b](Handle h) { return b->streamFree(h); };
    fn.channelGetInfo = [b](Handle h, ChannelInfo* info) { return b->channelGetInfo(h, info); };
    fn.channelPlay = [b](Handle h, bool restart) { return b->channelPlay(h, restart); };
    fn.channelSetFlags = [b](Handle h, uint32_t flags) { return b->channelSetFlags(h, flags); };
    fn.channelSlideAttributes = [b](Handle h, int f, int v, int p, uint32_t ms) {
        return b->channelSlideAttributes(h, f, v, p, ms);
    };
    fn.pause = [b] { return b->pause(); };
}

TavroBassInstance* initBassAudio()
{
    TavroBassInstance* bass = TavroBassInstance::acquire();
    engine::Engine* engine = engine::getEngine();
    // Results are not used: without an output every later call fails and the
    // player stays silent.
    bass->fn.init(1, 44100, 0, engine ? engine->getWindow() : nullptr);
    // The same value as BassMusicPlayer::kBufferMs, written out here.
    bass->fn.setConfig(plat::MusicBackend::kConfigBuffer, 2000);
    bass->fn.start();
    return bass;
}
