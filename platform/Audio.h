// The sound output: one device at 44100 Hz, 16-bit stereo, fed by our own mixer
// over voices (AudioVoice) and pulled sources (the music). Two back ends: the
// real one over an SDL audio device, whose callback runs the mixer, and a manual
// one without device or thread, whose output is pulled with render(). When no
// device can be opened the Audio is unavailable: it creates no voices and the
// program runs silent.
#pragma once

#include "platform/AudioVoice.h"
#include "platform/PcmFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class AudioMixer;
class AudioSource;

class Audio {
public:
    static constexpr uint32_t kSampleRate = 44100;
    static constexpr uint32_t kChannels = 2;
    static constexpr uint32_t kBitsPerSample = 16;
    // Device buffer in frames (about 23 ms).
    static constexpr uint32_t kDeviceFrames = 1024;

    // Opens the default output of SDL's audio driver (SDL_AUDIODRIVER chooses
    // it, e.g. dummy or disk). Never null: without a device the result is
    // unavailable and error() says why.
    static std::shared_ptr<Audio> openDevice();
    // The manual back end: available, mixed only by render().
    static std::shared_ptr<Audio> createManual();

    // The process's output, shared by the sound effects and the music: opened
    // with openDevice() on first use unless one was installed with setShared().
    static std::shared_ptr<Audio> shared();
    // Installs (or with null, drops) the shared output.
    static void setShared(std::shared_ptr<Audio> audio);

    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool isAvailable() const { return available_; }
    bool isManual() const { return manual_; }
    const std::string& error() const { return error_; }

    // A stopped voice at position 0, silent, volume 0, pan 0, frequency the
    // format's rate. bytes is rounded down to whole frames and must then lie in
    // kMinBytes..kMaxBytes. Null when unavailable or the format is not playable.
    std::unique_ptr<AudioVoice> createVoice(const PcmFormat& format, uint32_t bytes,
                                            uint32_t controls = AudioVoice::kControlAll);
    // A voice as createVoice gives, that plays samples already decoded
    // elsewhere instead of a copy of them: it only reads them (its lock
    // fails), so any number of voices can share one decoded sound. Null as
    // createVoice, or when the samples are not a whole number of frames.
    std::unique_ptr<AudioVoice> createVoiceOver(const PcmFormat& format,
                                                std::shared_ptr<const std::vector<unsigned char>> samples,
                                                uint32_t controls = AudioVoice::kControlAll);

    // Manual back end: mixes the next frames into out (interleaved left, right).
    // False (out untouched) for a device back end.
    bool render(int16_t* out, uint32_t frames);

    // Adds or removes a pulled input; removing waits for a mix in progress.
    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);

private:
    Audio();
    static void callback(void* user, unsigned char* stream, int length);

    std::shared_ptr<AudioMixer> mixer_;
    uint32_t device_ = 0;
    bool available_ = false;
    bool manual_ = false;
    bool sdlStarted_ = false;
    std::string error_;
};

} // namespace plat
