// The music player's one contact with the music library: a table of the calls
// it makes, held by one shared instance with a reference count. The table is
// filled from our own library (plat::MusicBackend, linked in, over the shared
// audio output); tests may install another source of tables (a fake library)
// for the instances made after it.
#pragma once

#include "engine/PlatformHandles.h"
#include "platform/MusicBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TavroBassInstance {
public:
    using Handle = uint32_t;
    using ChannelInfo = plat::MusicBackend::ChannelInfo;

    // The calls, in the order they are checked. Arguments and results follow
    // plat::MusicBackend: handles are 0 on failure, channelIsActive gives
    // 0 stopped, 1 playing, 3 paused.
    struct Functions {
        std::function<bool(int device, uint32_t frequency, uint32_t flags, engine::WindowHandle window)> init;
        std::function<bool()> free;
        std::function<bool()> stop;
        std::function<bool()> start;
        std::function<bool(int option, int value)> setConfig;
        std::function<bool(Handle channel)> channelStop;
        std::function<bool(Handle channel)> channelPause;
        std::function<bool(Handle channel, int frequency, int volume, int pan)> channelSetAttributes;
        std::function<bool(Handle channel, uint64_t position)> channelSetPosition;
        std::function<int(Handle channel)> channelIsActive;
        std::function<Handle(const std::string& file, uint32_t flags)> musicLoad;
        std::function<bool(Handle module)> musicFree;
        std::function<Handle(const std::string& file, uint32_t flags)> streamCreateFile;
        std::function<bool(Handle stream)> streamFree;
        std::function<bool(Handle channel, ChannelInfo* info)> channelGetInfo;
        std::function<bool(Handle channel, bool restart)> channelPlay;
        std::function<bool(Handle channel, uint32_t flags)> channelSetFlags;
        std::function<bool(Handle channel, int frequency, int volume, int pan, uint32_t milliseconds)>
            channelSlideAttributes;
        std::function<bool()> pause;
    };
    using TableSource = std::function<Functions()>;

    // Takes a reference to the shared instance, making it (with its table
    // checked) when there is none.
    static TavroBassInstance* acquire();
    // Drops a reference; the last one deletes the instance.
    static void release();
    // The shared instance and its reference count (null and 0 when none).
    static TavroBassInstance* current();
    static int getRefCount();
    // Where new instances take their table from; null: our music library.
    static void setTableSource(TableSource source);

    virtual ~TavroBassInstance();

    // Checks that every call is there. A missing one is a fatal setup error:
    // a message box naming it, then the process ends with code 0.
    void resolveFunctions();

    // The library's own object when the table comes from it (null otherwise).
    plat::MusicBackend* getBackend() const { return backend_.get(); }

    Functions fn;

private:
    TavroBassInstance() = default;
    void fillFromBackend();

    std::unique_ptr<plat::MusicBackend> backend_;
};

// Acquires the instance and starts the library: device 1 at 44100 Hz for the
// engine's window, a 2000 ms playback buffer, output started.
TavroBassInstance* initBassAudio();
