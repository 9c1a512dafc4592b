/*
 * Runs one voice: a byte buffer, shared by its duplicates, that the mixer thread reads and writers
 * change through lock and unlock, with all playback state touched only under the mixer's mutex.
 * The constructor attaches the voice to the mixer and the destructor detaches it. Lock hands out a
 * private staging copy, and its bytes reach the shared buffer only in unlock, under the mutex, so
 * a mix pass never sees half of a write. Volume and pan become two cached linear gains whenever
 * either changes. mixInto resamples by stepping a 32.32 fixed-point position by frequency/44100
 * frames per output frame, interpolating linearly between frames.
 */
#include "platform/AudioVoice.h"

#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

// Hundredths of a decibel to an amplitude factor; the bottom of the range is silence.
float attenuationToGain(int32_t hundredthsOfDb)
{
    // Below this the factor is exactly 0 rather than 10^-5.
    if (hundredthsOfDb <= AudioVoice::kVolumeMin)
        return 0.0f;
    // hundredths / 2000 is decibels / 20: -600 gives about 0.5, -2000 gives 0.1, 0 gives 1.
    return float(std::pow(10.0, hundredthsOfDb / 2000.0));
}

} // namespace

AudioVoice::AudioVoice(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                       std::shared_ptr<std::vector<unsigned char>> data, uint32_t controls)
    : mixer_(std::move(mixer)), format_(format), controls_(controls), data_(std::move(data)),
      size_(uint32_t(data_->size())), frames_(size_ / format.blockAlign()),
      frequency_(format.sampleRate)
{
    // The mixer may be walking voices_ on its thread, so the list changes only under the mutex.
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    mixer_->attach(this);
}

AudioVoice::~AudioVoice()
{
    // Waits for a pass in progress; after this no pass can reach the voice.
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    mixer_->detach(this);
}

bool AudioVoice::lock(uint32_t offset, uint32_t bytes, AudioLock* out)
{
    // Only fields fixed after construction are checked here, before the mutex is taken.
    if (!out || readOnly_ || offset >= size_ || bytes == 0 || bytes > size_)
        return false;
    // Splits at the end of the ring: size 1000, offset 800, 300 bytes give part 1 of 200 bytes
    // from 800 and part 2 of 100 bytes from 0.
    const uint32_t first = std::min(bytes, size_ - offset);
    const uint32_t second = bytes - first;
    {
        std::lock_guard<std::mutex> lock(mixer_->mutex());
        // One lock per voice at a time, since there is a single staging_ copy.
        if (locked_)
            return false;
        locked_ = true;
        lockOffset_ = offset;
        lockBytes1_ = first;
        lockBytes2_ = second;
        staging_.resize(bytes);
        // The copy starts as the current contents, so bytes the writer leaves alone are committed
        // unchanged.
        std::memcpy(staging_.data(), data_->data() + offset, first);
        if (second > 0)
            std::memcpy(staging_.data() + first, data_->data(), second);
    }
    // These pointers stay valid until unlock, which may free staging_, or the next lock, which may
    // resize it.
    out->part1 = staging_.data();
    out->bytes1 = first;
    out->part2 = second > 0 ? staging_.data() + first : nullptr;
    out->bytes2 = second;
    return true;
}

bool AudioVoice::unlock(const AudioLock& region)
{
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    // Only the region from the held lock is accepted, recognised by its part 1 pointer.
    if (!locked_ || region.part1 != staging_.data())
        return false;
    // Counts are clamped to the locked sizes, so larger ones cannot write past the region; part 2
    // is committed only when the caller kept its pointer.
    const uint32_t first = std::min(region.bytes1, lockBytes1_);
    const uint32_t second = region.part2 ? std::min(region.bytes2, lockBytes2_) : 0;
    std::memcpy(data_->data() + lockOffset_, staging_.data(), first);
    if (second > 0)
        std::memcpy(data_->data(), staging_.data() + lockBytes1_, second);
    locked_ = false;
    // Ring refills keep their copy for the next lock; a lock of most of the
    // buffer (a one-off fill of a whole sound) gives it back.
    if (staging_.size() > size_ / 2)
        std::vector<unsigned char>().swap(staging_);
    return true;
}

void AudioVoice::play(bool looping)
{
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    looping_ = looping;
    // The position is not reset, so playing after stop() resumes where it stopped.
    playing_ = true;
}

void AudioVoice::stop()
{
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    playing_ = false;
}

uint32_t AudioVoice::status() const
{
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    if (!playing_)
        return 0;
    return kStatusPlaying | (looping_ ? kStatusLooping : 0);
}

bool AudioVoice::setCurrentPosition(uint32_t bytes)
{
    // size_ never changes, so this check needs no lock.
    if (bytes >= size_)
        return false;
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    // Rounds down to a frame and drops the fraction: with a blockAlign of 4, byte 10 becomes frame
    // 2, byte 8.
    frame_ = bytes / format_.blockAlign();
    fraction_ = 0;
    return true;
}

void AudioVoice::getCurrentPosition(uint32_t* play, uint32_t* write) const
{
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    const uint32_t block = format_.blockAlign();
    const uint32_t playBytes = frame_ * block;
    if (play)
        *play = playBytes;
    if (write) {
        uint32_t ahead = 0;
        if (playing_) {
            // Latency is in output frames; at the voice's rate it covers frequency/44100 as many
            // voice frames: 1024 output frames at 22050 Hz are 512. Both modulos wrap the cursor
            // round the ring.
            const uint64_t frames = uint64_t(mixer_->latencyFrames()) * frequency_ / AudioMixer::kRate;
            ahead = uint32_t((frames % frames_) * block);
        }
        *write = (playBytes + ahead) % size_;
    }
}

bool AudioVoice::setVolume(int32_t hundredthsOfDb)
{
    // Checked before locking; volume runs from -10000 up to 0.
    if (!(controls_ & kControlVolume) || hundredthsOfDb < kVolumeMin || hundredthsOfDb > kVolumeMax)
        return false;
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    volume_ = hundredthsOfDb;
    // Both gains change under the mutex, so a pass never mixes an old left with a new right.
    updateGains();
    return true;
}

int32_t AudioVoice::getVolume() const
{
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    return volume_;
}

bool AudioVoice::setPan(int32_t pan)
{
    if (!(controls_ & kControlPan) || pan < kPanLeft || pan > kPanRight)
        return false;
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    pan_ = pan;
    updateGains();
    return true;
}

int32_t AudioVoice::getPan() const
{
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    return pan_;
}

bool AudioVoice::setFrequency(uint32_t hz)
{
    if (!(controls_ & kControlFrequency))
        return false;
    // 0 restores the format's rate, and getFrequency then reports that rate in Hz, not 0.
    if (hz == kFrequencyOriginal)
        hz = format_.sampleRate;
    else if (hz < kFrequencyMin || hz > kFrequencyMax)
        return false;
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    frequency_ = hz;
    return true;
}

uint32_t AudioVoice::getFrequency() const
{
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    return frequency_;
}

std::unique_ptr<AudioVoice> AudioVoice::duplicate() const
{
    // The copy shares data_ and the mixer, and its constructor attaches it; it starts not playing,
    // so passes skip it until play().
    std::unique_ptr<AudioVoice> copy(new AudioVoice(mixer_, format_, data_, controls_));
    // A duplicate of a voice over borrowed samples cannot lock them either.
    copy->readOnly_ = readOnly_;
    std::lock_guard<std::mutex> lock(mixer_->mutex());
    copy->frequency_ = frequency_;
    copy->volume_ = volume_;
    copy->pan_ = pan_;
    copy->updateGains();
    return copy;
}

void AudioVoice::updateGains()
{
    // Pan attenuates the far side by its own amount in hundredths of a decibel.
    const float gain = attenuationToGain(volume_);
    // A positive pan attenuates the left side: pan 1000 gives the left about 0.316 of the gain,
    // pan 10000 silences it; a negative pan does the same to the right.
    gainLeft_ = gain * (pan_ > 0 ? attenuationToGain(-pan_) : 1.0f);
    gainRight_ = gain * (pan_ < 0 ? attenuationToGain(pan_) : 1.0f);
}

void AudioVoice::frameAt(uint32_t frame, float* left, float* right) const
{
    // Frames are blockAlign bytes apart; 16-bit samples are read little-endian, low byte first.
    const unsigned char* p = data_->data() + size_t(frame) * format_.blockAlign();
    // 8-bit samples are unsigned around 128 and scaled by 256 into the 16-bit range: 0xFF becomes
    // 32512. Mono copies left into right.
    if (format_.bitsPerSample == 8) {
        *left = float((int(p[0]) - 128) * 256);
        *right = format_.channels == 2 ? float((int(p[1]) - 128) * 256) : *left;
    } else {
        *left = float(int16_t(uint16_t(p[0] | (p[1] << 8))));
        *right = format_.channels == 2 ? float(int16_t(uint16_t(p[2] | (p[3] << 8)))) : *left;
    }
}

void AudioVoice::mixInto(float* out, uint32_t frames)
{
    // Stopped voices add nothing to the pass.
    if (!playing_ || frames_ == 0)
        return;
    // Position and step in frames of this voice, fixed point with 32 fraction bits.
    const uint64_t step = (uint64_t(frequency_) << 32) / AudioMixer::kRate;
    const uint64_t end = uint64_t(frames_) << 32;
    uint64_t pos = (uint64_t(frame_) << 32) | fraction_;
    for (uint32_t i = 0; i < frames; ++i) {
        const uint32_t index = uint32_t(pos >> 32);
        const uint32_t fraction = uint32_t(pos);
        float left, right;
        frameAt(index, &left, &right);
        // A whole position needs no second frame.
        if (fraction != 0) {
            // Linear interpolation towards the next frame: the start of the
            // ring when looping, the same frame at the end of a one-shot.
            uint32_t next = index + 1;
            if (next >= frames_)
                next = looping_ ? 0 : index;
            float nextLeft, nextRight;
            frameAt(next, &nextLeft, &nextRight);
            const float t = float(fraction) * (1.0f / 4294967296.0f);
            left += (nextLeft - left) * t;
            right += (nextRight - right) * t;
        }
        out[2 * i] += left * gainLeft_;
        out[2 * i + 1] += right * gainRight_;
        pos += step;
        // A one-shot that reaches its end stops and goes back to 0, and adds nothing to the rest
        // of this pass.
        if (pos >= end) {
            if (!looping_) {
                playing_ = false;
                pos = 0;
                break;
            }
            // The modulo keeps the overshoot, fraction and all, when a step crosses the end.
            pos %= end;
        }
    }
    // Written back for the next pass and for getCurrentPosition.
    frame_ = uint32_t(pos >> 32);
    fraction_ = uint32_t(pos);
}

} // namespace plat
