/*
 * Chooses a stream decoder from the file's first bytes, tried in this order: RIFF…WAVE for WAV,
 * OggS for Ogg Vorbis, then Mp3Decoder's own test for MP3.
 */
#include "platform/PcmDecoder.h"

#include "platform/Mp3Decoder.h"
#include "platform/VorbisDecoder.h"
#include "platform/WavDecoder.h"

#include <cstdio>
#include <cstring>

namespace plat {

std::unique_ptr<PcmDecoder> PcmDecoder::openStream(std::unique_ptr<AudioReader> reader, std::string* error)
{
    unsigned char head[12] = {};
    size_t have = 0;
    if (reader->seek(0, SEEK_SET)) {
        // Reads may come back short, so this loops until 12 bytes or the end. A shorter file can
        // still match the Ogg or MP3 test.
        while (have < sizeof head) {
            const size_t n = reader->read(head + have, sizeof head - have);
            if (n == 0)
                break;
            have += n;
        }
    }
    // Every decoder starts reading where the reader stands.
    if (have == 0 || !reader->seek(0, SEEK_SET)) {
        if (error)
            *error = "cannot read the start of the file";
        return nullptr;
    }
    if (have >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return WavDecoder::open(std::move(reader), error);
    if (have >= 4 && std::memcmp(head, "OggS", 4) == 0)
        return VorbisDecoder::open(std::move(reader), error);
    if (Mp3Decoder::looksLikeMp3(head, have))
        return Mp3Decoder::open(std::move(reader), error);
    if (error)
        *error = "not a WAV, Ogg Vorbis or MP3 file";
    return nullptr;
}

} // namespace plat
