/*
 * Decodes Ogg Vorbis into 16-bit signed PCM through libvorbisfile. The library is fed through
 * callbacks that forward to the owned AudioReader. open fixes the format from the first link. read
 * fills whole requests from ov_read and stops at any link whose channels or rate differ. seek
 * moves the library and frame_ together, so position never has to query the library.
 */
#include "platform/VorbisDecoder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>

namespace plat {

namespace {

size_t readForVorbisFile(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    // libvorbisfile counts in items of size bytes, so the reader's byte count is divided back; a
    // partial item is not counted.
    return static_cast<AudioReader*>(source)->read(buffer, size * count) / size;
}

int seekForVorbisFile(void* source, ogg_int64_t offset, int origin)
{
    // libvorbisfile expects 0 on success and -1 on failure, in the manner of fseek.
    return static_cast<AudioReader*>(source)->seek(offset, origin) ? 0 : -1;
}

long tellForVorbisFile(void* source)
{
    return long(static_cast<AudioReader*>(source)->tell());
}

std::string vorbisError(int code)
{
    switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Ogg Vorbis data";
    case OV_EVERSION: return "Vorbis version mismatch";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EFAULT: return "internal decoder fault";
    default: return "error " + std::to_string(code);
    }
}

} // namespace

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(std::unique_ptr<AudioReader> reader, std::string* error)
{
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder(std::move(reader)));
    ov_callbacks callbacks{};
    callbacks.read_func = &readForVorbisFile;
    callbacks.seek_func = &seekForVorbisFile;
    callbacks.close_func = nullptr; // the decoder owns the reader
    callbacks.tell_func = &tellForVorbisFile;
    // The owned reader becomes the datasource handed to every callback. Members are destroyed
    // after the destructor body, so the reader outlives ov_clear.
    const int result = ov_open_callbacks(decoder->reader_.get(), &decoder->file_, nullptr, 0, callbacks);
    if (result != 0) {
        if (error)
            *error = "Ogg: " + vorbisError(result);
        return nullptr;
    }
    // Set before the remaining checks so that a decoder rejected by them still runs ov_clear when
    // it is discarded.
    decoder->opened_ = true;
    const vorbis_info* info = ov_info(&decoder->file_, -1);
    if (!info || (info->channels != 1 && info->channels != 2)) {
        if (error)
            *error = "Ogg: " + std::to_string(info ? info->channels : 0) + " channels (1 or 2 supported)";
        return nullptr;
    }
    if (info->rate < long(PcmFormat::kMinRate) || info->rate > long(PcmFormat::kMaxRate)) {
        if (error)
            *error = "Ogg: sample rate " + std::to_string(info->rate) + " out of range";
        return nullptr;
    }
    decoder->format_.channels = uint16_t(info->channels);
    decoder->format_.sampleRate = uint32_t(info->rate);
    // Output is 16-bit whatever the stream holds, because read asks ov_read for two-byte words.
    decoder->format_.bitsPerSample = 16;
    const ogg_int64_t total = ov_pcm_total(&decoder->file_, -1);
    // A negative total means the length is not known and is kept as -1; otherwise the length is
    // capped by capPcmFrames.
    decoder->length_ = total < 0 ? -1 : capPcmFrames(total, decoder->format_.blockAlign());
    return decoder;
}

VorbisDecoder::~VorbisDecoder()
{
    if (opened_)
        ov_clear(&file_);
}

PcmFormat VorbisDecoder::format() const
{
    return format_;
}

int64_t VorbisDecoder::lengthFrames() const
{
    return length_;
}

size_t VorbisDecoder::read(int16_t* out, size_t frames)
{
    const size_t block = format_.blockAlign();
    // Largest frame count allowed for this block size; frame_ never passes it, and each request is
    // trimmed to what remains below it.
    const int64_t most = capPcmFrames(INT64_MAX, uint32_t(block));
    if (frame_ >= most)
        return 0;
    if (int64_t(frames) > most - frame_)
        frames = size_t(most - frame_);
    // ov_read's endian flag follows the host, so the bytes land as native int16_t values.
    constexpr int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    char* dst = reinterpret_cast<char*>(out);
    size_t bytes = 0;
    const size_t want = frames * block;
    int holes = 0;
    while (bytes < want) {
        int link = 0;
        // ov_read takes an int length, so very large requests are filled in several calls.
        const size_t ask = std::min<size_t>(want - bytes, INT_MAX);
        // Arguments 2 and 1 request two-byte signed samples.
        const long n = ov_read(&file_, dst + bytes, int(ask), bigEndian, 2, 1, &link);
        // OV_HOLE reports a gap in the data; up to 63 are skipped per call, and the 64th ends the
        // call like any other error.
        if (n == OV_HOLE && ++holes < 64)
            continue;
        if (n <= 0)
            break;
        // A new link is accepted only with the same channels and rate; otherwise decoding stops
        // here and the bytes already read are kept.
        if (link != link_) {
            const vorbis_info* info = ov_info(&file_, link);
            if (!info || info->channels != format_.channels || info->rate != long(format_.sampleRate))
                break;
            link_ = link;
        }
        bytes += size_t(n);
    }
    // A trailing partial frame is not counted in the result or in frame_.
    const size_t done = bytes / block;
    frame_ += int64_t(done);
    return done;
}

bool VorbisDecoder::seek(uint64_t position)
{
    // When the length is unknown, range checking is left to ov_pcm_seek.
    if (length_ >= 0 && position > uint64_t(length_))
        return false;
    if (ov_pcm_seek(&file_, ogg_int64_t(position)) != 0)
        return false;
    frame_ = int64_t(position);
    // -1 makes the next read check whichever link it lands in.
    link_ = -1;
    return true;
}

uint64_t VorbisDecoder::position() const
{
    return uint64_t(frame_);
}

} // namespace plat
