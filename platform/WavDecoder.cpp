/*
 * Turns the samples located by WavReader into 16-bit signed PCM, reading raw frames from the owned
 * AudioReader and widening 8-bit data. open parses the header and seeks to the first sample. read
 * and seek keep the reader at dataOffset plus frame_ times the block size, and sequential reads
 * depend on that.
 */
#include "platform/WavDecoder.h"

#include <algorithm>
#include <cstdio>

namespace plat {

std::unique_ptr<WavDecoder> WavDecoder::open(std::unique_ptr<AudioReader> reader, std::string* error)
{
    std::unique_ptr<WavDecoder> decoder(new WavDecoder(std::move(reader)));
    // seek(0) places the reader at the first sample; the error falls back to a fixed text when
    // WavReader reported none.
    if (!decoder->wav_.open(*decoder->reader_) || !decoder->seek(0)) {
        if (error)
            *error = decoder->wav_.error().empty() ? "WAV: cannot seek to the samples" : decoder->wav_.error();
        return nullptr;
    }
    return decoder;
}

PcmFormat WavDecoder::format() const
{
    PcmFormat format = wav_.format();
    // Reports 16 bits because read widens 8-bit data; the channels and rate come from the file.
    format.bitsPerSample = 16;
    return format;
}

int64_t WavDecoder::lengthFrames() const
{
    return capPcmFrames(wav_.frames(), format().blockAlign());
}

size_t WavDecoder::read(int16_t* out, size_t frames)
{
    const PcmFormat& source = wav_.format();
    const uint32_t block = source.blockAlign();
    const size_t left = size_t(lengthFrames() - frame_);
    frames = std::min(frames, left);
    unsigned char raw[4096];
    size_t done = 0;
    while (done < frames) {
        // Each pass takes as many whole frames as fit in raw; e.g. 16-bit stereo fits 1024 frames.
        const size_t want = std::min(frames - done, sizeof raw / block);
        size_t got = 0;
        // Whole frames only; a short read from the reader ends the data.
        while (got < want * block) {
            const size_t n = reader_->read(raw + got, want * block - got);
            if (n == 0)
                break;
            got += n;
        }
        const size_t whole = got / block;
        const size_t samples = whole * source.channels;
        int16_t* dst = out + done * source.channels;
        if (source.bitsPerSample == 8) {
            // 8-bit WAV samples are unsigned around 128; e.g. 255 becomes 32512 and 0 becomes
            // -32768.
            for (size_t i = 0; i < samples; ++i)
                dst[i] = int16_t((int(raw[i]) - 128) * 256);
        } else {
            // 16-bit samples are little-endian and signed, assembled byte by byte so the host's
            // byte order does not matter.
            for (size_t i = 0; i < samples; ++i)
                dst[i] = int16_t(uint16_t(raw[2 * i] | (raw[2 * i + 1] << 8)));
        }
        done += whole;
        frame_ += int64_t(whole);
        // A partial frame left in raw is dropped, and the reader is moved back so the next read
        // starts on a frame boundary.
        if (whole < want) {
            // Leave the reader at the end of the last whole frame.
            reader_->seek(wav_.dataOffset() + frame_ * block, SEEK_SET);
            break;
        }
    }
    return done;
}

bool WavDecoder::seek(uint64_t position)
{
    // Seeking exactly to the end is allowed and leaves nothing to read.
    if (position > uint64_t(lengthFrames()))
        return false;
    if (!reader_->seek(wav_.dataOffset() + int64_t(position) * wav_.format().blockAlign(), SEEK_SET))
        return false;
    frame_ = int64_t(position);
    return true;
}

uint64_t WavDecoder::position() const
{
    return uint64_t(frame_);
}

} // namespace plat
