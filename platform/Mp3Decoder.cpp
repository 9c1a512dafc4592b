/*
 * Decodes MP3 through libmpg123, which pulls its bytes from an owned AudioReader through two
 * callback adapters. open sets the handle up for 16-bit signed output at the stream's own rate and
 * channel count, scans for an exact length and rewinds. read then pulls whole frames and counts
 * them in frame_, which seek resets. If a later format change really differs, playback ends
 * instead of switching format.
 */
#include "platform/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

namespace plat {

namespace {

// Adapts AudioReader::read to the mpg123 reader callback; the source is the reader passed to
// mpg123_open_handle.
mpg123_ssize_t readForMpg123(void* source, void* buffer, size_t bytes)
{
    return mpg123_ssize_t(static_cast<AudioReader*>(source)->read(buffer, bytes));
}

// mpg123 expects the new absolute offset or -1, so a successful seek reports tell().
off_t seekForMpg123(void* source, off_t offset, int origin)
{
    auto* reader = static_cast<AudioReader*>(source);
    if (!reader->seek(offset, origin))
        return -1;
    return off_t(reader->tell());
}

void initLibrary()
{
    // mpg123_init must run before any handle is made; call_once makes that hold across threads.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

bool Mp3Decoder::looksLikeMp3(const unsigned char* data, size_t size)
{
    if (size >= 3 && data[0] == 'I' && data[1] == 'D' && data[2] == '3')
        return true;
    // A frame header starts with eleven set sync bits: all of the first byte and the top three
    // bits of the second.
    if (size < 4 || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0)
        return false;
    const int version = (data[1] >> 3) & 3; // 1 is reserved
    const int layer = (data[1] >> 1) & 3;   // 0 is reserved
    const int bitrate = data[2] >> 4;       // 15 is invalid
    const int rate = (data[2] >> 2) & 3;    // 3 is reserved
    // For FF FB 90 the fields are version 3, layer 1, bitrate 9 and rate 0, so the data passes.
    return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(std::unique_ptr<AudioReader> reader, std::string* error)
{
    initLibrary();
    // The decoder exists before the handle is made, so on any failure below its destructor
    // releases the handle and the reader.
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(std::move(reader)));
    auto fail = [&](const std::string& what) {
        if (error)
            *error = "MP3: " + what;
        return nullptr;
    };
    int code = MPG123_OK;
    decoder->handle_ = mpg123_new(nullptr, &code);
    if (!decoder->handle_)
        return fail(mpg123_plain_strerror(code));
    mpg123_handle* h = decoder->handle_;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Always 16-bit signed output in the stream's own rate and channel count.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(h, &readForMpg123, &seekForMpg123, nullptr) != MPG123_OK
        || mpg123_open_handle(h, decoder->reader_.get()) != MPG123_OK)
        return fail(mpg123_strerror(h));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK)
        return fail("no MPEG audio frames");
    if ((channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16
        || rate < long(PcmFormat::kMinRate) || rate > long(PcmFormat::kMaxRate))
        return fail("unsupported output format");
    decoder->format_.channels = uint16_t(channels);
    decoder->format_.sampleRate = uint32_t(rate);
    decoder->format_.bitsPerSample = 16;
    // A scan gives the exact length of files without a length header.
    if (mpg123_scan(h) == MPG123_OK) {
        const off_t length = mpg123_length(h);
        if (length >= 0)
            decoder->length_ = capPcmFrames(int64_t(length), decoder->format_.blockAlign());
    }
    // The scan reads through the stream, so decoding must go back to the start.
    if (mpg123_seek(h, 0, SEEK_SET) < 0)
        return fail("cannot seek to the start");
    return decoder;
}

Mp3Decoder::~Mp3Decoder()
{
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

PcmFormat Mp3Decoder::format() const
{
    return format_;
}

int64_t Mp3Decoder::lengthFrames() const
{
    return length_;
}

size_t Mp3Decoder::read(int16_t* out, size_t frames)
{
    const size_t block = format_.blockAlign();
    // The highest frame count capPcmFrames allows for this block size; frame_ is never taken past
    // it.
    const int64_t most = capPcmFrames(INT64_MAX, uint32_t(block));
    if (ended_ || frame_ >= most)
        return 0;
    if (int64_t(frames) > most - frame_)
        frames = size_t(most - frame_);
    auto* dst = reinterpret_cast<unsigned char*>(out);
    const size_t want = frames * block;
    size_t bytes = 0;
    // Each call normally decodes something; the bound guards against a decoder
    // that keeps answering without data.
    for (int calls = 0; bytes < want && calls < 4096; ++calls) {
        size_t done = 0;
        const int result = mpg123_read(handle_, dst + bytes, want - bytes, &done);
        bytes += done;
        if (result == MPG123_OK)
            continue;
        // A mid-stream format notice is harmless when nothing actually changed. Any real change,
        // any error or the end of data ends the stream.
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle_, &rate, &channels, &encoding);
            if (rate == long(format_.sampleRate) && channels == format_.channels
                && encoding == MPG123_ENC_SIGNED_16)
                continue;
        }
        ended_ = true;
        break;
    }
    // Whole frames only; a partial one at the end is dropped.
    const size_t whole = bytes / block;
    frame_ += int64_t(whole);
    return whole;
}

bool Mp3Decoder::seek(uint64_t position)
{
    // With an unknown length, any position is tried; a successful seek also clears ended_, so a
    // finished stream can play again.
    if (length_ >= 0 && position > uint64_t(length_))
        return false;
    if (position > uint64_t(INT64_MAX) || mpg123_seek(handle_, off_t(position), SEEK_SET) < 0)
        return false;
    frame_ = int64_t(position);
    ended_ = false;
    return true;
}

uint64_t Mp3Decoder::position() const
{
    return uint64_t(frame_);
}

} // namespace plat
