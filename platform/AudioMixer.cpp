/*
 * Sums the attached voices and sources into 16-bit stereo, in passes of at most kChunkFrames
 * frames through a float accumulator sized once in the constructor. Every pass runs with mutex_
 * held. Sources are added and removed through the public methods, which lock. Voices are listed
 * through attach and detach, which do not lock, because each AudioVoice already holds the mutex
 * when it calls them.
 */
#include "platform/AudioMixer.h"

#include "platform/AudioSource.h"
#include "platform/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace plat {

// Two floats per frame (left, right), enough for one full pass.
AudioMixer::AudioMixer() : accum_(kChunkFrames * 2)
{
}

void AudioMixer::mix(int16_t* out, uint32_t frames)
{
    std::lock_guard<std::mutex> lock(mutex_);
    while (frames > 0) {
        // A request of 2500 frames runs as passes of 1024, 1024 and 452.
        const uint32_t n = std::min(frames, kChunkFrames);
        std::fill(accum_.begin(), accum_.begin() + n * 2, 0.0f);
        for (AudioVoice* voice : voices_)
            voice->mixInto(accum_.data(), n);
        for (AudioSource* source : sources_)
            source->mixInto(accum_.data(), n);
        for (uint32_t i = 0; i < n * 2; ++i) {
            // Sums of loud voices can pass the 16-bit range, so each one is rounded and then
            // clamped: 40000.4 becomes 32767.
            const float v = std::nearbyint(accum_[i]);
            out[i] = int16_t(std::clamp(v, -32768.0f, 32767.0f));
        }
        out += n * 2;
        frames -= n;
    }
}

void AudioMixer::addSource(AudioSource* source)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A second add of the same source is ignored, so no source is mixed twice in one pass.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioMixer::removeSource(AudioSource* source)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Waits for any pass in progress; once it returns, the source is not called again.
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioMixer::setLatencyFrames(uint32_t frames)
{
    std::lock_guard<std::mutex> lock(mutex_);
    latencyFrames_ = frames;
}

void AudioMixer::attach(AudioVoice* voice)
{
    voices_.push_back(voice);
}

void AudioMixer::detach(AudioVoice* voice)
{
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

} // namespace plat
