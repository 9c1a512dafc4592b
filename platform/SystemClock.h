// The real clock: CLOCK_MONOTONIC in nanoseconds, nanosleep, and the system's
// calendar time.
#pragma once

#include "platform/Clock.h"

namespace plat {

class SystemClock : public Clock {
public:
    std::uint64_t counter() override;
    std::uint64_t frequency() override { return 1000000000u; }
    void sleepMs(unsigned milliseconds) override;
    void sleepUntil(std::uint64_t counter) override;
    DateTime systemTime() override;
    DateTime localTime() override;
};

} // namespace plat
