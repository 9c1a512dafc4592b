// The music library of the program, linked in: streams (WAV, Ogg Vorbis, MP3)
// and tracker modules played on handle-numbered channels, each decoded ahead
// into its own queue and mixed into the shared Audio output. Calls keep the
// shape of the run-time loaded library they stand in for: init/free, output
// start/stop/pause, config options, create and free, channel play, stop,
// pause, position, flags, attributes and timed attribute slides, is-active.
// Every call is thread-safe; a failing call sets the calling thread's error.
#pragma once

#include "platform/AudioReader.h"
#include "platform/AudioSource.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace plat {

class Audio;
class MusicChannel;
class PcmDecoder;

class MusicBackend : public AudioSource {
public:
    using Handle = uint32_t;

    // channelIsActive results.
    static constexpr int kStopped = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kStalled = 2;
    static constexpr int kPaused = 3;

    // Config options: look-ahead of new channels in ms (10..5000, 500 at
    // start); global volume of stream channels and of module channels (0..100).
    static constexpr int kConfigBuffer = 0;
    static constexpr int kConfigStreamVolume = 5;
    static constexpr int kConfigModuleVolume = 6;

    // Channel flags: loop; reset the module's state on a position change (what
    // the module decoder always does; the flag is kept and reported).
    static constexpr uint32_t kFlagLoop = 4;
    static constexpr uint32_t kFlagPositionReset = 0x400000;

    // Attribute arguments: keep the current value; slide the volume down to 0
    // and then stop the channel.
    static constexpr int kKeep = -1;
    static constexpr int kKeepPan = -101;
    static constexpr int kSlideDownAndStop = -2;
    // Attribute ranges: frequency 0 (the decoded rate) or kMinFrequency..kMaxFrequency
    // Hz, volume 0..100, pan -100 (left) .. 100 (right).
    static constexpr int kMinFrequency = 100;
    static constexpr int kMaxFrequency = 200000;

    enum class Error {
        None,
        Init,         // not initialised, or the output is unavailable
        Already,      // initialised twice
        Handle,       // not a handle of this kind
        FileOpen,     // the file cannot be opened
        Format,       // not a file of a supported format, or a broken one
        Position,     // the position is not in the piece
        IllegalParam, // an argument out of range
        NotPlaying,   // pausing a channel that is not playing
    };

    struct ChannelInfo {
        uint32_t frequency = 0; // decoded rate
        uint32_t channels = 0;
        uint32_t flags = 0;
        bool module = false;
    };

    MusicBackend();
    ~MusicBackend() override;
    MusicBackend(const MusicBackend&) = delete;
    MusicBackend& operator=(const MusicBackend&) = delete;

    // Attaches to audio and starts the output. Fails (Init) without an
    // available output. With a device a feeder thread keeps the channels'
    // queues filled; with the manual back end decoding happens in the mix.
    bool init(std::shared_ptr<Audio> audio);
    // Frees every channel and detaches from the output.
    bool free();
    bool isInitialized() const;

    // The output as a whole: stop() stops every channel and halts the output,
    // pause() halts it with the channels as they are, start() resumes it.
    bool start();
    bool stop();
    bool pause();

    bool setConfig(int option, int value);
    // -1 for an unknown option.
    int getConfig(int option) const;

    // Streams, chosen by content: WAV, Ogg Vorbis or MP3. 0 on failure.
    Handle streamCreateFile(const std::string& path, uint32_t flags = 0);
    // Copies the bytes.
    Handle streamCreateMemory(const void* data, size_t size, uint32_t flags = 0);
    Handle streamCreate(std::unique_ptr<AudioReader> reader, uint32_t flags = 0);
    bool streamFree(Handle stream);

    // Modules, read whole at load. 0 on failure.
    Handle musicLoadFile(const std::string& path, uint32_t flags = 0);
    Handle musicLoadMemory(const void* data, size_t size, uint32_t flags = 0);
    Handle musicLoad(AudioReader& reader, uint32_t flags = 0);
    bool musicFree(Handle module);

    // restart plays from the start; otherwise from the current position (from
    // the start again after the channel ran to its end), or on from a pause.
    bool channelPlay(Handle channel, bool restart);
    bool channelStop(Handle channel);
    bool channelPause(Handle channel);
    // kStopped (also for an unknown handle), kPlaying or kPaused.
    int channelIsActive(Handle channel) const;

    // Streams: byte offset in the decoded 16-bit PCM; modules: order | row << 16.
    bool channelSetPosition(Handle channel, uint64_t position);
    // The position being heard; -1 on error.
    int64_t channelGetPosition(Handle channel) const;
    // Decoded bytes of the whole piece; -1 when unknown or on error.
    int64_t channelGetLength(Handle channel) const;

    bool channelGetInfo(Handle channel, ChannelInfo* info) const;
    bool channelSetFlags(Handle channel, uint32_t flags);

    // frequency: kKeep, 0 or kMinFrequency..kMaxFrequency; volume: kKeep or
    // 0..100; pan: kKeepPan or -100..100. Setting an attribute ends its slide.
    bool channelSetAttributes(Handle channel, int frequency, int volume, int pan);
    bool channelGetAttributes(Handle channel, int* frequency, int* volume, int* pan) const;
    // Slides each given attribute from its current value to the target over
    // milliseconds of output; volume may be kSlideDownAndStop.
    bool channelSlideAttributes(Handle channel, int frequency, int volume, int pan, uint32_t milliseconds);
    bool channelIsSliding(Handle channel) const;

    // The calling thread's last error (None after a call that succeeded).
    static Error lastError();
    static std::string lastErrorText();

    // AudioSource: the mixer pulls the channels' output here.
    void mixInto(float* out, uint32_t frames) override;

private:
    Handle add(std::unique_ptr<PcmDecoder> decoder, uint32_t flags);
    // The channel of a handle (of the given kind when kind is not 0); sets the
    // error and returns null when there is none. m_ held.
    MusicChannel* find(Handle channel, int kind) const;
    // Frees a stream or module of that kind; false when the handle names none.
    bool freeChannel(Handle handle, int kind);
    void feed();

    mutable std::mutex mutex_;
    std::shared_ptr<Audio> audio_;
    bool initialized_ = false;
    bool outputRunning_ = false;
    int bufferMs_ = 500;
    int streamVolume_ = 100;
    int moduleVolume_ = 100;
    Handle nextHandle_ = 1;
    std::map<Handle, std::unique_ptr<MusicChannel>> channels_;

    std::thread feeder_;
    std::condition_variable wake_;
    bool quit_ = false;
};

} // namespace plat
