/*
 * Serves reads from bytes that are either copied into copy_ or borrowed from the caller, with one
 * position that read advances and seek sets; after close, read returns 0 while seek and tell still
 * work.
 */
#include "engine/MemoryInputStream.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

int32_t clampSize(std::size_t size)
{
    // Sizes above INT32_MAX are cut to it, so a larger block reads as only its first 2147483647
    // bytes.
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(size > kMax ? kMax : size);
}

} // namespace

MemoryInputStream::MemoryInputStream(const std::string& bytes) : copy_(bytes)
{
    // data_ points into copy_, so copy_ must stay unchanged for the stream's life.
    data_ = reinterpret_cast<const unsigned char*>(copy_.data());
    size_ = clampSize(copy_.size());
}

MemoryInputStream::MemoryInputStream(const void* data, std::size_t size, Ownership ownership)
{
    // A null pointer counts as empty, whatever size came with it.
    if (!data)
        size = 0;
    if (ownership == COPY) {
        if (size)
            copy_.assign(static_cast<const char*>(data), size);
        data_ = reinterpret_cast<const unsigned char*>(copy_.data());
    } else {
        data_ = static_cast<const unsigned char*>(data);
    }
    size_ = clampSize(size);
}

int32_t MemoryInputStream::read(void* buffer, int32_t count)
{
    if (closed_ || !buffer || count <= 0 || position_ >= size_)
        return 0;
    // Copies what remains, at most count: with size 10, position 7 and count 5, n is 3.
    const int32_t n = count < size_ - position_ ? count : size_ - position_;
    std::memcpy(buffer, data_ + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

bool MemoryInputStream::close()
{
    if (closed_)
        return false;
    closed_ = true;
    return true;
}

bool MemoryInputStream::seek(int32_t offset, int origin)
{
    int64_t base = 0;
    switch (origin) {
    case SEEK_FROM_START: base = 0; break;
    case SEEK_FROM_CURRENT: base = position_; break;
    case SEEK_FROM_END: base = size_; break;
    default: return false;
    }
    // Summed in 64 bits, so position plus offset cannot overflow before the range check.
    const int64_t target = base + offset;
    if (target < 0 || target > std::numeric_limits<int32_t>::max())
        return false;
    position_ = static_cast<int32_t>(target);
    return true;
}

} // namespace engine
