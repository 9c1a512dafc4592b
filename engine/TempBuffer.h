// A process-wide pool of 2048-character formatting buffers, lent last-in
// first-out. When every buffer is lent the pool grows.
#pragma once

#include <cstddef>

constexpr std::size_t kTempBufferSize = 2048;

// A lent buffer of kTempBufferSize characters whose first character is 0.
char* acquireTempBuffer();
// Gives a buffer back; an address the pool did not lend is ignored.
void releaseTempBuffer(const char* buffer);

// Buffers lent now, the most ever lent at once, and the pool's current size.
int getTempBuffersInUse();
int getTempBufferPeak();
int getTempBufferPoolSize();

class TempBufferGuard {
public:
    TempBufferGuard() : buffer_(acquireTempBuffer()) {}
    TempBufferGuard(const TempBufferGuard&) = delete;
    TempBufferGuard& operator=(const TempBufferGuard&) = delete;
    ~TempBufferGuard() { releaseTempBuffer(buffer_); }

    char* get() const { return buffer_; }
    operator char*() const { return buffer_; }

private:
    char* buffer_;
};
