// One voice of the mixer: a PCM buffer of fixed size in the sound's own format,
// played once or as a ring, with volume, pan and frequency in the units of the
// DirectSound secondary buffers it stands in for. Writers lock a region (two
// parts when it wraps past the end), fill it and unlock it.
#pragma once

#include "platform/PcmFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class AudioMixer;

// The parts of a locked region: part 1 from the lock offset up to the end of the
// buffer at most, part 2 from the start of the buffer (empty unless the region
// wraps). The caller may lower the byte counts before unlocking to commit less.
struct AudioLock {
    unsigned char* part1 = nullptr;
    uint32_t bytes1 = 0;
    unsigned char* part2 = nullptr;
    uint32_t bytes2 = 0;
};

class AudioVoice {
public:
    // Status bits.
    static constexpr uint32_t kStatusPlaying = 0x1;
    static constexpr uint32_t kStatusLooping = 0x4;
    // Controls a voice is created with (the buffer capability bits); a setter
    // whose control is missing fails.
    static constexpr uint32_t kControlFrequency = 0x20;
    static constexpr uint32_t kControlPan = 0x40;
    static constexpr uint32_t kControlVolume = 0x80;
    static constexpr uint32_t kControlAll = kControlFrequency | kControlPan | kControlVolume;
    // Units: volume in hundredths of a decibel, pan from full left to full right
    // (each end silences the other side), frequency in Hz (0 = the format's rate).
    static constexpr int32_t kVolumeMin = -10000;
    static constexpr int32_t kVolumeMax = 0;
    static constexpr int32_t kPanLeft = -10000;
    static constexpr int32_t kPanRight = 10000;
    static constexpr uint32_t kFrequencyOriginal = 0;
    static constexpr uint32_t kFrequencyMin = 100;
    static constexpr uint32_t kFrequencyMax = 200000;
    // Buffer sizes accepted by Audio::createVoice.
    static constexpr uint32_t kMinBytes = 4;
    static constexpr uint32_t kMaxBytes = 0x0FFFFFFF;

    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const PcmFormat& format() const { return format_; }
    // Size in bytes (a whole number of sample frames).
    uint32_t size() const { return size_; }
    uint32_t controls() const { return controls_; }

    // Locks bytes at offset. Fails when offset is not below the size, bytes is
    // 0 or above the size, a lock is already held, or the voice plays samples
    // it does not own (Audio::createVoiceOver). The parts hold the current
    // contents; nothing reaches the voice before unlock.
    bool lock(uint32_t offset, uint32_t bytes, AudioLock* out);
    // Commits the parts of the held lock (up to the counts given) and releases it.
    bool unlock(const AudioLock& lock);

    // Plays from the current position; on a playing voice only the looping flag
    // changes. A voice played once stops at its end and goes back to position 0.
    void play(bool looping);
    // Stops; the position stays where it is.
    void stop();
    uint32_t status() const;

    // Moves the play position (rounded down to a whole frame); false unless below the size.
    bool setCurrentPosition(uint32_t bytes);
    // Play cursor, and write cursor: where data may safely be written, the
    // play cursor plus the output latency while playing, equal to it when stopped.
    void getCurrentPosition(uint32_t* play, uint32_t* write) const;

    bool setVolume(int32_t hundredthsOfDb);
    int32_t getVolume() const;
    bool setPan(int32_t pan);
    int32_t getPan() const;
    bool setFrequency(uint32_t hz);
    uint32_t getFrequency() const;

    // A new voice over the same sample memory (writes through either one are
    // heard by both), with this voice's controls, volume, pan and frequency;
    // stopped at position 0.
    std::unique_ptr<AudioVoice> duplicate() const;

private:
    friend class Audio;
    friend class AudioMixer;

    AudioVoice(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
               std::shared_ptr<std::vector<unsigned char>> data, uint32_t controls);
    // Mixer thread, mixer locked: adds frames of output.
    void mixInto(float* out, uint32_t frames);
    // Mixer locked.
    void updateGains();
    void frameAt(uint32_t frame, float* left, float* right) const;

    std::shared_ptr<AudioMixer> mixer_;
    PcmFormat format_;
    uint32_t controls_;
    std::shared_ptr<std::vector<unsigned char>> data_;
    uint32_t size_;
    uint32_t frames_;

    // Guarded by the mixer's mutex.
    bool playing_ = false;
    bool looping_ = false;
    uint32_t frame_ = 0;
    uint32_t fraction_ = 0; // position between frame_ and frame_ + 1, in 1/2^32
    uint32_t frequency_;
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    float gainLeft_ = 1.0f;
    float gainRight_ = 1.0f;
    bool readOnly_ = false;
    bool locked_ = false;
    uint32_t lockOffset_ = 0;
    uint32_t lockBytes1_ = 0;
    uint32_t lockBytes2_ = 0;

    // The locked region's copy; only the thread that holds the lock touches it.
    std::vector<unsigned char> staging_;
};

} // namespace plat
