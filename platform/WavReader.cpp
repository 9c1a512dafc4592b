/*
 * Parses a RIFF WAVE header with random-access reads. open checks the RIFF header and walks the
 * chunks within the declared RIFF size. It hands the first 'fmt ' chunk to readFormat and notes
 * the first 'data' chunk. Every failure goes through fail, which records the message and clears
 * the format, offset and byte count, so a failed reader keeps no stale values. Both chunks are
 * required in either order, and the data size is reduced to capped whole frames.
 */
#include "platform/WavReader.h"

#include <cstring>

namespace plat {

namespace {

uint16_t le16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::string chunkName(const unsigned char* id)
{
    std::string name;
    // Bytes that are not printable ASCII show as '?', so chunk names in error texts stay readable.
    for (int i = 0; i < 4; ++i)
        name += (id[i] >= 0x20 && id[i] < 0x7F) ? char(id[i]) : '?';
    return name;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The sub-format GUID of integer PCM after its first two bytes (which hold the tag 1).
constexpr unsigned char kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

} // namespace

bool WavReader::fail(std::string message)
{
    error_ = std::move(message);
    format_ = PcmFormat{};
    dataOffset_ = 0;
    dataBytes_ = 0;
    return false;
}

bool WavReader::open(AudioReader& reader)
{
    error_.clear();
    format_ = PcmFormat{};
    dataOffset_ = 0;
    dataBytes_ = 0;

    const int64_t fileSize = reader.size();
    // A negative size means the size is unknown, and without it no chunk size could be checked.
    if (fileSize < 0)
        return fail("WAV: the size of the file is not known");
    unsigned char header[12];
    if (fileSize < 12 || !reader.readAt(0, header, sizeof header))
        return fail("WAV: file too short for a RIFF header");
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return fail("WAV: not a RIFF WAVE file");
    // The RIFF size counts from after its 8-byte header, and 12 is the least that holds the 'WAVE'
    // id; e.g. a size field of 36 gives riffEnd 44.
    const int64_t riffEnd = 8 + int64_t(le32(header + 4));
    if (riffEnd < 12)
        return fail("WAV: RIFF size " + std::to_string(riffEnd - 8) + " is too small");
    // Bytes after riffEnd are ignored, but a RIFF size larger than the file is refused.
    if (riffEnd > fileSize)
        return fail("WAV: RIFF size " + std::to_string(riffEnd - 8) + " runs past the end of the file ("
                    + std::to_string(fileSize) + " bytes)");

    bool haveFormat = false;
    bool haveData = false;
    int64_t dataSize = 0;
    int64_t pos = 12;
    // A full 8-byte chunk header must fit; a trailing stub shorter than that is ignored.
    while (pos + 8 <= riffEnd) {
        unsigned char chunk[8];
        if (!reader.readAt(pos, chunk, sizeof chunk))
            return fail("WAV: cannot read the chunk header at " + std::to_string(pos));
        const uint32_t size = le32(chunk + 4);
        // e.g. a 3-byte chunk at 12 has its body at 20, and the next header is at 24 after the pad
        // byte.
        const int64_t body = pos + 8;
        // The sum is taken in 64 bits, so a size near 4 GiB cannot wrap around.
        if (body + int64_t(size) > riffEnd)
            return fail("WAV: chunk '" + chunkName(chunk) + "' of " + std::to_string(size) + " bytes at "
                        + std::to_string(pos) + " runs past the end of the RIFF data");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFormat)
                return fail("WAV: more than one 'fmt ' chunk");
            // readFormat has already called fail with its own message.
            if (!readFormat(reader, body, size))
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            haveData = true;
            dataOffset_ = body;
            dataSize = size;
        }
        // Chunks are padded to an even length.
        pos = body + int64_t(size) + (size & 1);
    }
    if (!haveFormat)
        return fail("WAV: no 'fmt ' chunk");
    if (!haveData)
        return fail("WAV: no 'data' chunk");
    const int64_t block = format_.blockAlign();
    // A trailing partial frame is dropped; e.g. 1001 bytes with a 4-byte block give 250 frames, or
    // 1000 bytes.
    dataBytes_ = capPcmFrames(dataSize / block, uint32_t(block)) * block;
    return true;
}

bool WavReader::readFormat(AudioReader& reader, int64_t offset, uint32_t size)
{
    if (size < 16)
        return fail("WAV: 'fmt ' chunk of " + std::to_string(size) + " bytes is shorter than 16");
    unsigned char fmt[40];
    // At most 40 bytes are read, the size of an extensible chunk; anything beyond that in a longer
    // chunk is ignored.
    const uint32_t want = size < sizeof fmt ? size : uint32_t(sizeof fmt);
    if (!reader.readAt(offset, fmt, want))
        return fail("WAV: cannot read the 'fmt ' chunk");
    const uint16_t tag = le16(fmt);
    if (tag == kFormatExtensible) {
        // The extension size at offset 16 must cover the 22 bytes that run to the end of the
        // sub-format GUID.
        if (size < 40 || le16(fmt + 16) < 22)
            return fail("WAV: extensible 'fmt ' chunk too short");
        // The sub-format's first two bytes, at offset 24, hold the format tag, and the rest must
        // match the PCM GUID tail.
        if (le16(fmt + 24) != kFormatPcm || std::memcmp(fmt + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
            return fail("WAV: extensible format is not integer PCM");
    } else if (tag != kFormatPcm) {
        return fail("WAV: format tag " + std::to_string(tag) + " is not PCM");
    }
    PcmFormat format;
    format.channels = le16(fmt + 2);
    format.sampleRate = le32(fmt + 4);
    const uint16_t blockAlign = le16(fmt + 12);
    format.bitsPerSample = le16(fmt + 14);
    if (format.channels != 1 && format.channels != 2)
        return fail("WAV: " + std::to_string(format.channels) + " channels (1 or 2 supported)");
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return fail("WAV: " + std::to_string(format.bitsPerSample) + " bits per sample (8 or 16 supported)");
    if (format.sampleRate < PcmFormat::kMinRate || format.sampleRate > PcmFormat::kMaxRate)
        return fail("WAV: sample rate " + std::to_string(format.sampleRate) + " out of range");
    // The file's own block align must match the computed one, because seeking and reading step
    // through the data in that unit.
    if (blockAlign != format.blockAlign())
        return fail("WAV: block align " + std::to_string(blockAlign) + " does not match "
                    + std::to_string(format.channels) + " channels of " + std::to_string(format.bitsPerSample)
                    + " bits");
    format_ = format;
    return true;
}

} // namespace plat
