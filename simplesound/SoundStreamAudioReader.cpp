/*
 * Adapts an ISoundInputStream to the platform's AudioReader, keeping its own position and a size
 * learned once at construction. Reads are clipped to that size, and each seek is turned into an
 * absolute position from the start of the stream. If the size cannot be found, size_ stays -1 and
 * every read and seek fails.
 */
#include "simplesound/SoundStreamAudioReader.h"

#include <cstdio>
#include <limits>

namespace simplesounddx {

SoundStreamAudioReader::SoundStreamAudioReader(simplesound::ISoundInputStream* stream) : stream_(stream)
{
    if (!stream_)
        return;
    stream_->addRef();
    // The size comes from seeking to the end and taking tell(), then seeking back to the start; if
    // either seek fails, size_ is left at -1.
    if (stream_->seek(0, 2) == 0) {
        const int32_t end = stream_->tell();
        if (end >= 0 && stream_->seek(0, 0) == 0)
            size_ = end;
    }
}

SoundStreamAudioReader::~SoundStreamAudioReader()
{
    if (stream_)
        stream_->release();
}

size_t SoundStreamAudioReader::read(void* buffer, size_t bytes)
{
    if (!stream_ || size_ < 0 || position_ >= size_)
        return 0;
    const int64_t left = size_ - position_;
    // Reads stop at the known end: with a size of 100, position 90 and 64 asked for, 10 bytes are
    // read.
    const int64_t want = int64_t(bytes) < left ? int64_t(bytes) : left;
    const int32_t n = stream_->read(buffer, int32_t(want));
    if (n <= 0)
        return 0;
    position_ += n;
    return size_t(n);
}

bool SoundStreamAudioReader::seek(int64_t offset, int origin)
{
    if (!stream_ || size_ < 0)
        return false;
    int64_t base = 0;
    if (origin == SEEK_CUR)
        base = position_;
    else if (origin == SEEK_END)
        base = size_;
    else if (origin != SEEK_SET)
        return false;
    // Offsets larger in magnitude than the stream are refused before they are added to the base.
    if (offset > size_ || offset < -size_)
        return false;
    const int64_t target = base + offset;
    // Each origin is resolved to an absolute position: SEEK_CUR at 40 with -10 seeks the stream to
    // 30 from its start.
    if (target < 0 || target > size_ || stream_->seek(int32_t(target), 0) != 0)
        return false;
    position_ = target;
    return true;
}

void SoundStreamAudioReader::close()
{
    if (stream_)
        stream_->close();
}

} // namespace simplesounddx
