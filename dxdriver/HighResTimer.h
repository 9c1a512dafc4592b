// The engine's time base: ticks of 65535 per second since the timer started,
// read from the platform clock's monotonic counter. The count never runs
// backwards, even when the counter does, and the conversion cannot overflow.
// Safe to read from any thread.
#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace dxdriver {

class HighResTimer {
public:
    static constexpr std::int64_t kTicksPerSecond = plat::Clock::kTicksPerSecond;

    // Reads the counter's frequency and takes the current reading as zero.
    void start(plat::Clock& clock);
    // ticks() answers 0 from now on.
    void stop();
    bool isRunning() const { return clock_.load() != nullptr; }

    // Ticks since start: (last reading - start reading) x 65535 / frequency,
    // truncated; the last reading only ever grows. 0 when not running.
    std::int64_t ticks();
    // Sleeps until ticks() reaches the value (returns at once when it has, or
    // when the timer does not run): as precise as the system's timer, never
    // early.
    void sleepUntil(std::int64_t ticks);

private:
    std::atomic<plat::Clock*> clock_{nullptr};
    std::atomic<std::uint64_t> frequency_{0};
    std::atomic<std::uint64_t> start_{0};
    std::atomic<std::uint64_t> last_{0};
};

} // namespace dxdriver
