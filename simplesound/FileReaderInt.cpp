/*
 * Picks the decoder for a stream by its first 12 bytes, then hands back a stream that is again at
 * its start, so the chosen reader opens it from byte 0.
 */
#include "simplesound/FileReaderInt.h"

#include "simplesound/OggFileReader.h"
#include "simplesound/WavFileReader.h"

#include <cstring>

namespace simplesounddx {

FileReaderInt* FileReaderInt::create(simplesound::ISoundInputStream* stream, std::string* reason)
{
    if (!stream) {
        if (reason)
            *reason = "no sound data";
        return nullptr;
    }
    unsigned char head[12] = {};
    int32_t got = 0;
    if (stream->seek(0, 0) == 0) {
        while (got < int32_t(sizeof head)) {
            const int32_t n = stream->read(head + got, int32_t(sizeof head) - got);
            if (n <= 0)
                break;
            got += n;
        }
    }
    if (stream->seek(0, 0) != 0) {
        if (reason)
            *reason = "the sound file cannot be read from its start";
        return nullptr;
    }
    // A WAV file starts with "RIFF", four size bytes, then "WAVE". Anything else, short files
    // included, goes to the Ogg reader, which gives its own reason when it fails.
    if (got == int32_t(sizeof head) && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return WavFileReader::create(stream, reason);
    return OggFileReader::create(stream, reason);
}

} // namespace simplesounddx
