/*
 * Implements Clock on POSIX clocks. counter and sleepUntil both use CLOCK_MONOTONIC nanoseconds,
 * so a counter value plus a delay in nanoseconds can go straight to sleepUntil. The calendar calls
 * read CLOCK_REALTIME.
 */
#include "platform/SystemClock.h"

#include <cerrno>
#include <ctime>

namespace plat {

std::uint64_t SystemClock::counter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds are scaled to nanoseconds to match frequency(); e.g. 5 s and 250 ns give 5000000250.
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

void SystemClock::sleepMs(unsigned milliseconds)
{
    // Splits the delay into whole seconds and the remainder in nanoseconds; e.g. 2500 ms gives 2 s
    // and 500000000 ns.
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep writes the unslept remainder back into left, so a signal resumes the wait with
    // what is left instead of restarting it.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void SystemClock::sleepUntil(std::uint64_t counter)
{
    const timespec until{static_cast<time_t>(counter / 1000000000u), static_cast<long>(counter % 1000000000u)};
    // clock_nanosleep returns the error number instead of setting errno, and with an absolute
    // deadline a retry needs no recomputation.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

DateTime SystemClock::systemTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return DateTime::fromUnixMillis(static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

DateTime SystemClock::localTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t seconds = ts.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.dayOfWeek = local.tm_wday;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

} // namespace plat
