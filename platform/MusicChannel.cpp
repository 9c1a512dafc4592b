/*
 * Plays one decoder through a ring queue of stereo float frames. decodeChunk fills the queue a
 * chunk at a time. mix reads it at the channel's frequency with linear interpolation, scales it by
 * volume and pan, and adds it to the output. Read and write counters only grow, so markers that
 * hold each chunk's first queue frame and decoder position let position() map the frame being
 * heard back to decoder units. flush drops the look-ahead after seeks and restarts.
 */
#include "platform/MusicChannel.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Slides and attribute changes take effect in steps of this many output frames.
constexpr uint32_t kStepFrames = 64;

} // namespace

void MusicChannel::Attribute::set(double v)
{
    value = v;
    sliding = false;
}

// A zero-frame slide lands at once. Otherwise the slide starts from the current value, even one
// partway through an earlier slide.
void MusicChannel::Attribute::slide(double target, uint64_t frames)
{
    if (frames == 0) {
        set(target);
        return;
    }
    from = value;
    to = target;
    total = frames;
    done = 0;
    sliding = true;
}

// The value moves linearly in output frames: 100 to 0 over 44100 frames reads 75 after 11025, and
// reaching total sets the target exactly.
void MusicChannel::Attribute::advance(uint64_t frames)
{
    if (!sliding)
        return;
    done += frames;
    if (done >= total) {
        value = to;
        sliding = false;
    } else {
        value = from + (to - from) * double(done) / double(total);
    }
}

MusicChannel::MusicChannel(std::unique_ptr<PcmDecoder> decoder, uint32_t flags, uint32_t bufferMs)
    : decoder_(std::move(decoder)), format_(decoder_->format()), flags_(flags),
      decodeBuffer_(kChunkFrames * 2)
{
    // At least two chunks of room: 500 ms at 44100 Hz gives 22050 frames, while 10 ms at 22050 Hz
    // (220) is raised to 2048.
    capacity_ = std::max<uint64_t>(uint64_t(bufferMs) * format_.sampleRate / 1000, 2 * kChunkFrames);
    queue_.assign(size_t(capacity_) * 2, 0.0f);
    basePosition_ = decoder_->position();
    frequency_.set(format_.sampleRate);
    volume_.set(100.0);
    pan_.set(0.0);
    decoder_->setRepeat((flags_ & kFlagLoop) != 0);
}

void MusicChannel::setFlags(uint32_t flags)
{
    flags_ = flags;
    const bool loop = (flags_ & kFlagLoop) != 0;
    decoder_->setRepeat(loop);
    // A stream that has decoded its end but is still being heard wraps after all.
    if (loop && finished_ && !ended_)
        finished_ = false;
}

void MusicChannel::play(bool restart)
{
    // After the end, play goes back to the start. If that seek fails, the queue is kept. A paused
    // channel keeps its queue and resumes where it stood.
    if (restart || ended_) {
        if (decoder_->seek(0))
            flush(decoder_->position());
        ended_ = false;
    }
    state_ = State::Playing;
}

void MusicChannel::stop()
{
    if (state_ == State::Stopped)
        return;
    state_ = State::Stopped;
    // A channel that ran to its end already dropped its queue in finish, and play will restart it
    // from 0.
    if (ended_)
        return;
    // Drop the look-ahead; the decoder goes back to what was heard last.
    const uint64_t heard = isModule() ? position() : position() / format_.blockAlign();
    // If the decoder cannot go back, the look-ahead is still dropped and the channel resumes from
    // where decoding had reached.
    flush(decoder_->seek(heard) ? heard : decoder_->position());
}

bool MusicChannel::pause()
{
    if (state_ != State::Playing)
        return false;
    state_ = State::Paused;
    return true;
}

bool MusicChannel::setPosition(uint64_t position)
{
    // 17640 bytes of 16-bit stereo (blockAlign 4) is frame 4410; a partial frame rounds down.
    const uint64_t target = isModule() ? position : position / format_.blockAlign();
    if (!decoder_->seek(target))
        return false;
    flush(decoder_->position());
    ended_ = false;
    return true;
}

uint64_t MusicChannel::position() const
{
    // This is used while no marker starts at or before the heard frame, for example just after a
    // flush.
    uint64_t native = basePosition_;
    // The last chunk that starts at or before the frame being heard.
    auto it = std::upper_bound(markers_.begin(), markers_.end(), readCount_,
                               [](uint64_t frame, const Marker& m) { return frame < m.queueFrame; });
    if (it != markers_.begin()) {
        const Marker& m = *std::prev(it);
        // A module reports only the order and row where the chunk began. A stream adds the frames
        // heard into the chunk, capped at the chunk's length: marker {2048, 10000, 1024} with
        // readCount_ 2100 gives frame 10052, or 40208 bytes.
        native = isModule() ? m.position : m.position + std::min(readCount_ - m.queueFrame, m.frames);
    }
    return isModule() ? native : native * format_.blockAlign();
}

int64_t MusicChannel::lengthBytes() const
{
    const int64_t frames = decoder_->lengthFrames();
    return frames < 0 ? -1 : frames * int64_t(format_.blockAlign());
}

void MusicChannel::setFrequency(uint32_t hz)
{
    frequency_.set(hz == 0 ? format_.sampleRate : hz);
}

void MusicChannel::setVolume(float volume)
{
    volume_.set(volume);
    // A plain volume change cancels a stop pending from a slide.
    stopAfterSlide_ = false;
}

void MusicChannel::setPan(float pan)
{
    pan_.set(pan);
}

uint32_t MusicChannel::frequency() const
{
    return uint32_t(std::lround(frequency_.value));
}

void MusicChannel::slideFrequency(uint32_t hz, uint64_t outputFrames)
{
    frequency_.slide(hz == 0 ? format_.sampleRate : hz, outputFrames);
}

void MusicChannel::slideVolume(float volume, uint64_t outputFrames, bool stopAtEnd)
{
    volume_.slide(volume, outputFrames);
    stopAfterSlide_ = stopAtEnd;
    // A zero-length fade-and-stop stops at once, because mix would never see that slide end.
    if (stopAtEnd && !volume_.sliding) {
        stopAfterSlide_ = false;
        stop();
    }
}

void MusicChannel::slidePan(float pan, uint64_t outputFrames)
{
    pan_.slide(pan, outputFrames);
}

bool MusicChannel::isSliding() const
{
    return frequency_.sliding || volume_.sliding || pan_.sliding;
}

bool MusicChannel::wantsData() const
{
    return state_ != State::Stopped && !finished_ && capacity_ - queued() >= kChunkFrames;
}

bool MusicChannel::decodeChunk()
{
    if (finished_)
        return false;
    // queued() clamps at 0, because readCount_ can pass writeCount_ after finish or when a step
    // skips frames.
    const uint64_t room = capacity_ - queued();
    if (room == 0)
        return false;
    // Never more than the free slots, so the ring does not overwrite unread frames.
    const size_t want = size_t(std::min<uint64_t>(kChunkFrames, room));
    uint64_t start = decoder_->position();
    size_t got = decoder_->read(decodeBuffer_.data(), want);
    // Only looped streams wrap here; modules repeat inside their decoder.
    if (got == 0 && (flags_ & kFlagLoop) && !isModule() && decoder_->seek(0)) {
        // Wrap once; a decoder that gives nothing even from the start ends here.
        start = decoder_->position();
        got = decoder_->read(decodeBuffer_.data(), want);
    }
    if (got == 0) {
        finished_ = true;
        return false;
    }
    // The marker ties this chunk's first queue frame to the decoder position taken before the
    // read, or after the wrap.
    markers_.push_back(Marker{writeCount_, start, got});
    const bool stereo = format_.channels == 2;
    for (size_t i = 0; i < got; ++i) {
        // Mono is stored duplicated into both sides.
        const size_t slot = size_t(writeCount_ % capacity_) * 2;
        const float left = decodeBuffer_[stereo ? 2 * i : i];
        queue_[slot] = left;
        queue_[slot + 1] = stereo ? float(decodeBuffer_[2 * i + 1]) : left;
        ++writeCount_;
    }
    return true;
}

void MusicChannel::flush(uint64_t basePosition)
{
    // The ring is not cleared. Moving the read counter up to the write counter discards the queued
    // frames and keeps the counters monotonic.
    readCount_ = writeCount_;
    fraction_ = 0;
    markers_.clear();
    finished_ = false;
    basePosition_ = basePosition;
}

void MusicChannel::frameAt(uint64_t counter, float* left, float* right) const
{
    const size_t slot = size_t(counter % capacity_) * 2;
    *left = queue_[slot];
    *right = queue_[slot + 1];
}

bool MusicChannel::ensureFrame(uint64_t counter)
{
    while (writeCount_ <= counter) {
        if (!decodeChunk())
            return false;
    }
    return true;
}

void MusicChannel::finish()
{
    state_ = State::Stopped;
    ended_ = true;
    // Anything still queued is dropped. ended_ makes the next play start from 0 and stop skip its
    // seek.
    readCount_ = std::max(readCount_, writeCount_);
    fraction_ = 0;
}

void MusicChannel::render(float* out, uint32_t frames, float gainLeft, float gainRight)
{
    // Clamped to at least 1 Hz so the step is never zero.
    const uint64_t hz = uint64_t(std::llround(std::max(frequency_.value, 1.0)));
    // Queue frames per output frame in 32.32 fixed point: 22050 Hz gives 2^31 (half a frame) and
    // 88200 Hz gives 2^33 (two frames).
    const uint64_t step = (hz << 32) / kOutputRate;
    for (uint32_t i = 0; i < frames; ++i) {
        if (!ensureFrame(readCount_)) {
            finish();
            return;
        }
        float left, right;
        frameAt(readCount_, &left, &right);
        // Between two frames the sample is blended toward the next one by the fraction. At the
        // last decoded frame, that frame is used alone.
        if (fraction_ != 0 && ensureFrame(readCount_ + 1)) {
            float nextLeft, nextRight;
            frameAt(readCount_ + 1, &nextLeft, &nextRight);
            const float t = float(fraction_) * (1.0f / 4294967296.0f);
            left += (nextLeft - left) * t;
            right += (nextRight - right) * t;
        }
        // Samples are added, not stored, so several channels mix into one buffer.
        out[2 * i] += left * gainLeft;
        out[2 * i + 1] += right * gainRight;
        // At a step of 2^31 the fraction alternates between 0 and one half, and the carry advances
        // one queue frame every two output frames.
        const uint64_t sum = uint64_t(fraction_) + (step & 0xFFFFFFFFu);
        fraction_ = uint32_t(sum);
        readCount_ += (step >> 32) + (sum >> 32);
    }
}

void MusicChannel::mix(float* out, uint32_t frames, float gain)
{
    for (uint32_t done = 0; done < frames;) {
        // Attributes are read once per step, so slides change in 64-frame stairs.
        const uint32_t n = std::min(kStepFrames, frames - done);
        if (state_ == State::Playing) {
            const float volume = float(volume_.value / 100.0) * gain;
            const float pan = float(pan_.value);
            // Pan only lowers the far side: volume 80, gain 0.5 and pan -25 give left 0.4 and
            // right 0.3.
            const float left = volume * (pan > 0 ? (100.0f - pan) / 100.0f : 1.0f);
            const float right = volume * (pan < 0 ? (100.0f + pan) / 100.0f : 1.0f);
            render(out + 2 * size_t(done), n, left, right);
        }
        // Read before advancing, so the stop fires only on the step where the fade arrives. Slides
        // keep running while the channel is paused or stopped.
        const bool fading = volume_.sliding;
        frequency_.advance(n);
        volume_.advance(n);
        pan_.advance(n);
        if (fading && !volume_.sliding && stopAfterSlide_) {
            stopAfterSlide_ = false;
            stop();
        }
        done += n;
    }
    // Keep only the chunk being heard and those after it.
    while (markers_.size() >= 2 && markers_[1].queueFrame <= readCount_)
        markers_.pop_front();
}

} // namespace plat
