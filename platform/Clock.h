// Time for the engine: a monotonic high-resolution counter, 1 ms sleeps and
// sleeps to a moment, and
// the calendar time (UTC for ids, local for people). Back ends: SystemClock
// (real) and FakeClock (tests, moved by hand).
#pragma once

#include <cstdint>

namespace plat {

// A calendar time split into fields; dayOfWeek counts from Sunday = 0.
struct DateTime {
    int year = 0;
    int month = 0; // 1..12
    int dayOfWeek = 0;
    int day = 0; // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const DateTime&) const = default;

    // Milliseconds since 1970-01-01 00:00:00 UTC as UTC fields. Pure arithmetic
    // with no library call, so it is safe inside a signal handler.
    static DateTime fromUnixMillis(std::int64_t millis);
};

class Clock {
public:
    static constexpr std::int64_t kTicksPerSecond = 65535;

    virtual ~Clock() = default;

    // The monotonic counter and its counts per second.
    virtual std::uint64_t counter() = 0;
    virtual std::uint64_t frequency() = 0;
    // Sleeps about the given number of milliseconds (1 ms is honoured closely).
    virtual void sleepMs(unsigned milliseconds) = 0;
    // Sleeps until the counter reaches the value (at once when it has):
    // never early, late by the system's timer slack.
    virtual void sleepUntil(std::uint64_t counter) = 0;
    // The current time in UTC with milliseconds.
    virtual DateTime systemTime() = 0;
    // The current local time.
    virtual DateTime localTime() = 0;

    // counts x 65535 / frequency, truncated, exact for every 64-bit count (no
    // overflow of the product); saturates at the largest value; 0 when the
    // frequency is 0.
    static std::uint64_t toTicks(std::uint64_t counts, std::uint64_t frequency);
};

} // namespace plat
