/*
 * Serves reads and seeks from one block of bytes through a single position, which seek keeps
 * within 0..size, so read never runs past the end.
 */
#include "platform/MemoryAudioReader.h"

#include <cstdio>
#include <cstring>

namespace plat {

MemoryAudioReader::MemoryAudioReader(const void* data, size_t size)
    : data_(static_cast<const unsigned char*>(data)), size_(data ? size : 0)
{
}

// owned_ is declared before data_, so it is moved in first and data_ points into the vector's
// final storage.
MemoryAudioReader::MemoryAudioReader(std::vector<unsigned char> bytes)
    : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size())
{
}

size_t MemoryAudioReader::read(void* buffer, size_t bytes)
{
    const size_t left = size_ - position_;
    // Clamps to what is left: with size 10 and position 8, a read of 5 copies 2 bytes.
    const size_t n = bytes < left ? bytes : left;
    if (n > 0)
        std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
}

bool MemoryAudioReader::seek(int64_t offset, int origin)
{
    int64_t target;
    switch (origin) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        if (__builtin_add_overflow(int64_t(position_), offset, &target))
            return false;
        break;
    case SEEK_END:
        if (__builtin_add_overflow(int64_t(size_), offset, &target))
            return false;
        break;
    default:
        return false;
    }
    if (target < 0 || target > int64_t(size_))
        return false;
    position_ = size_t(target);
    return true;
}

int64_t MemoryAudioReader::tell() const
{
    return int64_t(position_);
}

int64_t MemoryAudioReader::size() const
{
    return int64_t(size_);
}

} // namespace plat
