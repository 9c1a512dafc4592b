/*
 * Decodes a whole sound file into memory and serves copies from positions that each caller holds.
 * load picks a reader by format, decodes in 1 MiB steps up to the size the file announces, trims
 * to whole frames and publishes the bytes as a shared, unchanging vector. read copies from
 * *position onwards. At the end it either wraps to the start or pads with silence, then stores the
 * new position. unload drops this source's reference to the samples and sets the size to 0.
 */
#include "simplesound/WaveBufferSource.h"

#include "simplesound/FileReaderInt.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace simplesounddx {

namespace {

// The buffer grows with what is decoded, up to the size the file announces,
// so a header that promises more than the file holds costs nothing.
constexpr int32_t kDecodeStep = 1 << 20;

} // namespace

bool WaveBufferSource::load(simplesound::ISoundInputStream* stream)
{
    // Clearing first means a failed load leaves an empty source.
    unload();
    loadError_.clear();
    // The reader is picked by FileReaderInt::create, which writes its reason for a failure into
    // loadError_.
    std::unique_ptr<FileReaderInt> reader(FileReaderInt::create(stream, &loadError_));
    if (!reader)
        return false;
    format_ = WaveFormatEx::pcm16(reader->getChannels(), reader->getSampleRate());
    const int32_t expected = reader->getPcmSize();
    std::vector<unsigned char> buffer;
    int32_t decoded = 0;
    try {
        // At most 16 MiB is reserved up front; larger sounds grow step by step.
        buffer.reserve(size_t(std::min(expected, 16 * kDecodeStep)));
        while (decoded < expected) {
            // A sound announcing 2.5 MiB is decoded in steps of 1 MiB, 1 MiB and 0.5 MiB.
            const int32_t step = std::min(kDecodeStep, expected - decoded);
            buffer.resize(size_t(decoded) + size_t(step));
            const int32_t n = reader->read(buffer.data() + decoded, step);
            decoded += n > 0 ? n : 0;
            // A short read means the file holds less than its header announced, and what was
            // decoded is kept.
            if (n < step)
                break;
        }
    } catch (const std::bad_alloc&) {
        // A failed allocation becomes an ordinary load failure with its own reason.
        reader->close();
        format_ = WaveFormatEx{};
        loadError_ = "out of memory for the decoded sound";
        return false;
    }
    reader->close();
    if (decoded <= 0) {
        format_ = WaveFormatEx{};
        loadError_ = "the sound holds no samples";
        return false;
    }
    // Whole frames only.
    decoded -= decoded % std::max<int32_t>(1, format_.blockAlign);
    buffer.resize(size_t(decoded));
    buffer.shrink_to_fit();
    // The bytes are const behind a shared pointer, so voices can share them.
    samples_ = std::make_shared<const std::vector<unsigned char>>(std::move(buffer));
    size_ = decoded;
    if (size_ <= 0)
        loadError_ = "the sound holds no samples";
    return size_ > 0;
}

bool WaveBufferSource::read(int32_t bytes, void* destination, bool loop, int32_t* position)
{
    if (bytes <= 0 || !destination || !position)
        return false;
    auto* out = static_cast<unsigned char*>(destination);
    int32_t pos = *position;
    // A position out of range is treated as the end of the sound.
    if (pos < 0 || pos > size_)
        pos = size_;
    const int32_t n = std::min(bytes, size_ - pos);
    if (n > 0)
        std::memcpy(out, samples_->data() + pos, size_t(n));
    if (n < bytes) {
        const int32_t r = bytes - n;
        if (loop) {
            // One wrap at most: callers never ask for more than the sound holds.
            const int32_t wrapped = std::min(r, size_);
            if (wrapped > 0)
                std::memcpy(out + n, samples_->data(), size_t(wrapped));
            if (wrapped < r)
                std::memset(out + n + wrapped, 0, size_t(r - wrapped));
            // With a size of 1000, position 900 and 300 bytes asked for, 100 bytes come from the
            // end and 200 from the start, leaving the position at 200. A wrap that uses the whole
            // sound sets it to 0.
            pos = wrapped < size_ ? wrapped : 0;
        } else {
            std::memset(out + n, 0, size_t(r));
            // Without looping, the tail is silence and the position goes back to 0.
            pos = 0;
        }
    } else {
        pos += n;
    }
    *position = pos;
    // A return of true means the sound ended on this read, or the data ended exactly here.
    return pos == 0;
}

bool WaveBufferSource::unload()
{
    // Voices still holding the shared pointer keep the bytes alive.
    samples_.reset();
    size_ = 0;
    return true;
}

} // namespace simplesounddx
