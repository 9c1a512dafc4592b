/*
 * Builds and hands out the sound output. openDevice starts SDL's audio subsystem, opens a device
 * whose callback passes each buffer to the AudioMixer, stores the buffer size SDL granted as the
 * mixer's latency and unpauses the device; createManual skips SDL and leaves the mixing to
 * render(). One process-wide instance, guarded by a mutex, is opened lazily by shared() or
 * replaced by setShared(). Every voice made here attaches to this object's mixer, which the
 * callback reaches through a raw pointer, and the destructor closes the device before the members,
 * the mixer among them, are destroyed.
 */
#include "platform/Audio.h"

#include "platform/AudioMixer.h"

#include <SDL.h>

#include <mutex>

namespace plat {

namespace {

// Guards only sharedAudio; both shared() and setShared() take it.
std::mutex sharedMutex;
std::shared_ptr<Audio> sharedAudio;

} // namespace

Audio::Audio() : mixer_(std::make_shared<AudioMixer>())
{
}

Audio::~Audio()
{
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (sdlStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<Audio> Audio::openDevice()
{
    // The constructor is private, so std::make_shared cannot reach it and the object is built with
    // new.
    std::shared_ptr<Audio> audio(new Audio());
    // On failure the Audio comes back unavailable with error_ set, and sdlStarted_ stays false so
    // the destructor does not quit a subsystem that never started.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audio->error_ = std::string("no audio driver: ") + SDL_GetError();
        return audio;
    }
    audio->sdlStarted_ = true;

    SDL_AudioSpec want{};
    want.freq = int(kSampleRate);
    want.format = AUDIO_S16SYS;
    want.channels = uint8_t(kChannels);
    want.samples = uint16_t(kDeviceFrames);
    want.callback = &Audio::callback;
    // The callback gets the mixer, not the Audio: the pointer stays valid while this Audio holds
    // mixer_ and the device is open.
    want.userdata = audio->mixer_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        audio->error_ = std::string("cannot open the audio device: ") + SDL_GetError();
        return audio;
    }
    audio->device_ = device;
    audio->available_ = true;
    // have.samples is the buffer SDL actually granted, which may differ from the 1024 asked for;
    // voices use it to place their write cursor.
    audio->mixer_->setLatencyFrames(have.samples);
    // SDL opens devices paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(device, 0);
    return audio;
}

std::shared_ptr<Audio> Audio::createManual()
{
    std::shared_ptr<Audio> audio(new Audio());
    // No SDL at all: device_ stays 0 and sdlStarted_ false, so the destructor has nothing to
    // close.
    audio->available_ = true;
    audio->manual_ = true;
    return audio;
}

std::shared_ptr<Audio> Audio::shared()
{
    std::lock_guard<std::mutex> lock(sharedMutex);
    // A failed open is cached too, so later calls return the same unavailable Audio without trying
    // again.
    if (!sharedAudio)
        sharedAudio = openDevice();
    return sharedAudio;
}

void Audio::setShared(std::shared_ptr<Audio> audio)
{
    // Moving the old value into a local keeps its release out of the lock; holders of earlier
    // shared() results still keep it alive.
    std::shared_ptr<Audio> old;
    {
        std::lock_guard<std::mutex> lock(sharedMutex);
        old = std::move(sharedAudio);
        sharedAudio = std::move(audio);
    }
    // old closes its device here, outside the lock.
}

// Runs on SDL's audio thread. length is in bytes at 16-bit stereo, four bytes per frame: 4096
// bytes are 1024 frames.
void Audio::callback(void* user, unsigned char* stream, int length)
{
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->mix(reinterpret_cast<int16_t*>(stream), uint32_t(length) / (kChannels * 2));
}

std::unique_ptr<AudioVoice> Audio::createVoice(const PcmFormat& format, uint32_t bytes, uint32_t controls)
{
    if (!available_ || !format.isPlayable())
        return nullptr;
    // Rounds down to whole frames before the range check: with a blockAlign of 4, 1023 bytes
    // become 1020, and 5 bytes become 4, which passes.
    bytes -= bytes % format.blockAlign();
    if (bytes < AudioVoice::kMinBytes || bytes > AudioVoice::kMaxBytes)
        return nullptr;
    // The buffer starts silent: 8-bit PCM is unsigned and centred on 0x80, 16-bit is signed and
    // centred on 0.
    auto data = std::make_shared<std::vector<unsigned char>>(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
    return std::unique_ptr<AudioVoice>(new AudioVoice(mixer_, format, std::move(data), controls));
}

std::unique_ptr<AudioVoice> Audio::createVoiceOver(const PcmFormat& format,
                                                   std::shared_ptr<const std::vector<unsigned char>> samples,
                                                   uint32_t controls)
{
    if (!available_ || !format.isPlayable() || !samples)
        return nullptr;
    const std::size_t bytes = samples->size();
    // Borrowed samples cannot be trimmed, so a partial frame rejects them instead of being rounded
    // off.
    if (bytes % format.blockAlign() != 0 || bytes < AudioVoice::kMinBytes || bytes > AudioVoice::kMaxBytes)
        return nullptr;
    // The voice never writes through it: its lock refuses.
    std::unique_ptr<AudioVoice> voice(
        new AudioVoice(mixer_, format, std::const_pointer_cast<std::vector<unsigned char>>(std::move(samples)), controls));
    // Set before the voice is handed out, so no caller can lock it first.
    voice->readOnly_ = true;
    return voice;
}

bool Audio::render(int16_t* out, uint32_t frames)
{
    // On a device back end the callback already runs the mixer.
    if (!manual_)
        return false;
    mixer_->mix(out, frames);
    return true;
}

void Audio::addSource(AudioSource* source)
{
    mixer_->addSource(source);
}

void Audio::removeSource(AudioSource* source)
{
    mixer_->removeSource(source);
}

} // namespace plat
