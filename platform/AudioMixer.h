// The software mixer behind plat::Audio: sums every playing voice and every
// attached source into 44100 Hz 16-bit stereo. One mutex guards the voice list
// and all voice state; the mix runs under it, on the device's callback thread
// or on the caller's thread for the manual back end.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace plat {

class AudioSource;
class AudioVoice;

class AudioMixer {
public:
    static constexpr uint32_t kRate = 44100;
    // Frames mixed per pass; a longer request is mixed in passes of this size.
    static constexpr uint32_t kChunkFrames = 1024;

    AudioMixer();

    // Mixes frames of interleaved stereo into out.
    void mix(int16_t* out, uint32_t frames);

    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);

    // Output frames between the mix and the speaker (the device buffer); voices
    // report their write cursor this far ahead of the play cursor.
    void setLatencyFrames(uint32_t frames);
    uint32_t latencyFrames() const { return latencyFrames_; }

    std::mutex& mutex() { return mutex_; }

private:
    friend class AudioVoice;
    // Both with the mutex held.
    void attach(AudioVoice* voice);
    void detach(AudioVoice* voice);

    std::mutex mutex_;
    std::vector<AudioVoice*> voices_;
    std::vector<AudioSource*> sources_;
    std::vector<float> accum_;
    uint32_t latencyFrames_ = 0;
};

} // namespace plat
