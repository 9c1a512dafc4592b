// One channel of the music backend: a decoder, a look-ahead queue of decoded
// frames in the decoder's own rate, the channel's frequency, volume and pan with
// their timed slides, and its play state. The queue is resampled to the output
// rate as it is mixed, so attribute changes are heard at once. Every call is
// made with the backend locked.
#pragma once

#include "platform/PcmDecoder.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace plat {

class MusicChannel {
public:
    enum class State { Stopped, Playing, Paused };
    static constexpr uint32_t kFlagLoop = 4;
    static constexpr uint32_t kOutputRate = 44100;
    // Decoder frames per decode call.
    static constexpr size_t kChunkFrames = 1024;

    // bufferMs: how far ahead of the output the queue may decode.
    MusicChannel(std::unique_ptr<PcmDecoder> decoder, uint32_t flags, uint32_t bufferMs);

    bool isModule() const { return decoder_->isModule(); }
    PcmFormat format() const { return format_; }
    State state() const { return state_; }
    uint32_t flags() const { return flags_; }
    void setFlags(uint32_t flags);

    // Plays from the current position, or from the start with restart or after
    // the channel ran to its end. Resumes a paused channel.
    void play(bool restart);
    // Stops; a later play continues from here.
    void stop();
    // False unless playing.
    bool pause();

    // Streams: a byte offset in the decoded 16-bit PCM; modules: order | row << 16.
    bool setPosition(uint64_t position);
    // The position being heard (what was mixed last), in the same units.
    uint64_t position() const;
    // Decoded bytes of the whole piece (16-bit, the decoded channel count and
    // rate; modules at 44100 Hz stereo), -1 when not known.
    int64_t lengthBytes() const;

    // frequency in Hz (0 = the decoded rate), volume 0..100, pan -100..100.
    // Setting an attribute ends its slide.
    void setFrequency(uint32_t hz);
    void setVolume(float volume);
    void setPan(float pan);
    uint32_t frequency() const;
    float volume() const { return float(volume_.value); }
    float pan() const { return float(pan_.value); }
    // Slides over outputFrames frames of output (at once for 0); a volume
    // slide with stopAtEnd stops the channel when it arrives.
    void slideFrequency(uint32_t hz, uint64_t outputFrames);
    void slideVolume(float volume, uint64_t outputFrames, bool stopAtEnd);
    void slidePan(float pan, uint64_t outputFrames);
    bool isSliding() const;

    // True when the channel runs and its queue has room for a decode call.
    bool wantsData() const;
    // Decodes one chunk into the queue; false when nothing was added.
    bool decodeChunk();

    // Adds frames of 44100 Hz stereo output, scaled by gain, and advances the
    // slides by as much.
    void mix(float* out, uint32_t frames, float gain);

private:
    struct Attribute {
        double value = 0;
        double from = 0;
        double to = 0;
        uint64_t total = 0;
        uint64_t done = 0;
        bool sliding = false;
        void set(double v);
        void slide(double target, uint64_t frames);
        void advance(uint64_t frames);
    };
    // Where a decoded chunk starts: its first queue frame and the decoder's position there.
    struct Marker {
        uint64_t queueFrame;
        uint64_t position;
        uint64_t frames;
    };

    uint64_t queued() const { return writeCount_ > readCount_ ? writeCount_ - readCount_ : 0; }
    void flush(uint64_t basePosition);
    void frameAt(uint64_t counter, float* left, float* right) const;
    bool ensureFrame(uint64_t counter);
    void render(float* out, uint32_t frames, float gainLeft, float gainRight);
    void finish();

    std::unique_ptr<PcmDecoder> decoder_;
    PcmFormat format_;
    uint32_t flags_;
    State state_ = State::Stopped;
    bool finished_ = false; // the decoder has nothing more
    bool ended_ = false;    // played to the end

    std::vector<float> queue_; // stereo frames, capacity_ of them
    uint64_t capacity_;
    uint64_t writeCount_ = 0;
    uint64_t readCount_ = 0;
    uint32_t fraction_ = 0;
    std::deque<Marker> markers_;
    uint64_t basePosition_ = 0; // position when nothing is decoded yet
    std::vector<int16_t> decodeBuffer_;

    Attribute frequency_;
    Attribute volume_;
    Attribute pan_;
    bool stopAfterSlide_ = false;
};

} // namespace plat
