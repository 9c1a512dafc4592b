/*
 * Reads one archive entry through a file stream borrowed from the loader's pool, using the entry's
 * absolute range [begin, end) and a logical position inside it. seek only moves the logical
 * position. read seeks the file only when its remembered position differs from the logical one. A
 * failed seek or read forgets the remembered position, so the next read seeks again.
 */
#include "engine/ArchiveInputStream.h"

#include "engine/ArchiveLoader.h"
#include "engine/Exception.h"

#include <limits>

namespace engine {

ArchiveInputStream::ArchiveInputStream(ArchiveLoader* loader, const ArchiveEntry& entry)
    : begin_(entry.offset), end_(entry.offset + entry.size), position_(entry.offset)
{
    // Without a loader file_ stays null, so the stream starts closed and read throws.
    if (loader)
        file_ = loader->acquireStream();
}

ArchiveInputStream::~ArchiveInputStream()
{
    close();
}

int32_t ArchiveInputStream::read(void* buffer, int32_t count)
{
    if (!file_)
        throw Exception("Attempt to read from closed stream\n");
    if (!buffer || count <= 0 || position_ >= end_)
        return 0;
    const uint32_t left = end_ - position_;
    // The request is clamped to what is left of the entry: count 100 with 40 bytes left reads 40.
    const int32_t want = static_cast<uint32_t>(count) < left ? count : static_cast<int32_t>(left);
    // The first read, a read after seek and a read after a failure reposition the file; reads in
    // order skip this.
    if (filePosition_ != static_cast<int64_t>(position_)) {
        // The file's seek takes an int32_t, so absolute positions above 2^31-1 read as end of
        // data.
        if (position_ > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
            !file_->seek(static_cast<int32_t>(position_), SEEK_FROM_START)) {
            filePosition_ = -1;
            return 0;
        }
        filePosition_ = position_;
    }
    const int32_t n = file_->read(buffer, want);
    if (n <= 0) {
        filePosition_ = -1;
        return 0;
    }
    position_ += static_cast<uint32_t>(n);
    filePosition_ += n;
    return n;
}

bool ArchiveInputStream::close()
{
    file_.reset();
    return true;
}

bool ArchiveInputStream::seek(int32_t offset, int origin)
{
    uint32_t base = 0;
    switch (origin) {
    case SEEK_FROM_START: base = begin_; break;
    case SEEK_FROM_CURRENT: base = position_; break;
    case SEEK_FROM_END: base = end_; break;
    default: return false;
    }
    const uint32_t target = base + static_cast<uint32_t>(offset);
    // A negative offset that wraps below zero lands far past the end; treat
    // a target outside [begin, begin + 2^31) as before the start.
    if (target < begin_ || target - begin_ > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return false;
    position_ = target;
    return true;
}

int32_t ArchiveInputStream::tell()
{
    return static_cast<int32_t>(position_ - begin_);
}

} // namespace engine
