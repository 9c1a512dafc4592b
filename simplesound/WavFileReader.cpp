/*
 * Opens a WAV stream through SoundStreamAudioReader and the platform WAV decoder, records the
 * format and sizes, and reads decoded 16-bit frames. The decoder owns the reader, and reader_ is
 * kept only so close can close the stream. create allocates a reader and opens it, deleting it and
 * passing on error_ when the open fails. After close or a failed open, every size and format field
 * is 0.
 */
#include "simplesound/WavFileReader.h"

#include "platform/WavDecoder.h"
#include "simplesound/SoundStreamAudioReader.h"

#include <cstring>
#include <limits>

namespace simplesounddx {

WavFileReader::WavFileReader() = default;

WavFileReader::~WavFileReader()
{
    close();
}

WavFileReader* WavFileReader::create(simplesound::ISoundInputStream* stream, std::string* reason)
{
    auto* reader = new WavFileReader();
    if (!reader->open(stream)) {
        if (reason)
            *reason = reader->error();
        delete reader;
        return nullptr;
    }
    return reader;
}

bool WavFileReader::open(simplesound::ISoundInputStream* stream)
{
    // Reopening first drops any decoder already open.
    close();
    error_.clear();
    if (!stream) {
        error_ = "no sound data";
        return false;
    }
    auto owned = std::make_unique<SoundStreamAudioReader>(stream);
    SoundStreamAudioReader* reader = owned.get();
    // The raw size is taken before ownership of the reader passes to the decoder.
    const int64_t raw = reader->size();
    auto decoder = plat::WavDecoder::open(std::move(owned), &error_);
    if (!decoder) {
        // On failure, error_ holds the decoder's reason and the stream itself is closed.
        stream->close();
        return false;
    }
    const plat::PcmFormat format = decoder->format();
    reader_ = reader;
    decoder_ = std::move(decoder);
    sampleRate_ = int32_t(format.sampleRate);
    channels_ = format.channels;
    // Sizes past the int32 range are clamped, so a 3 GiB file reports INT32_MAX.
    rawSize_ = raw > int64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                  : int32_t(raw);
    // The decoder caps the frame count, so the product stays within 32 bits.
    pcmSize_ = int32_t(decoder_->lengthFrames() * format.blockAlign());
    return true;
}

bool WavFileReader::close()
{
    if (decoder_) {
        reader_->close();
        reader_ = nullptr;
        decoder_.reset();
    }
    sampleRate_ = channels_ = rawSize_ = pcmSize_ = 0;
    return true;
}

int32_t WavFileReader::read(void* buffer, int32_t bytes)
{
    if (!decoder_ || !buffer || bytes <= 0)
        return 0;
    // Decoded samples are 16-bit, so a frame is 2 bytes per channel: 4 for stereo.
    const int32_t block = channels_ * 2;
    auto* out = static_cast<unsigned char*>(buffer);
    int16_t chunk[2048];
    // The 2048-sample scratch buffer holds 1024 stereo frames or 2048 mono ones.
    const int32_t chunkFrames = int32_t(sizeof chunk / sizeof chunk[0]) / channels_;
    int32_t done = 0;
    // Only whole frames are written: 10 bytes asked for in stereo gives 2 frames and returns 8.
    while (bytes - done >= block) {
        const int32_t want = (bytes - done) / block < chunkFrames ? (bytes - done) / block : chunkFrames;
        const size_t got = decoder_->read(chunk, size_t(want));
        // A read of zero frames means the data has ended, and the count so far is returned.
        if (got == 0)
            break;
        std::memcpy(out + done, chunk, got * size_t(block));
        done += int32_t(got) * block;
    }
    return done;
}

void WavFileReader::rewind()
{
    // Seeks back to frame 0 of the decoded data.
    if (decoder_)
        decoder_->seek(0);
}

} // namespace simplesounddx
