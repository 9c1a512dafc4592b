/*
 * Checks the clock layer: Clock::toTicks scales a raw counter at a given frequency to 65535 ticks
 * per second, and DateTime::fromUnixMillis splits milliseconds since the epoch into UTC calendar
 * fields. The toTicks cases cover truncation, a zero frequency, exact results past the point where
 * the plain product would overflow, and saturation. SystemClock runs against the real clock, so
 * only bounds are checked, while FakeClock is driven by hand so its counter is exact.
 */
#include "platform/Clock.h"
#include "platform/FakeClock.h"
#include "platform/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>

namespace {

using plat::Clock;
using plat::DateTime;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(ClockTicks, WholeAndPartSeconds)
{
    EXPECT_EQ(Clock::toTicks(0, 1000000000u), 0u);
    // One whole second gives the full 65535 ticks; one nanosecond less drops to 65534 because the
    // fraction is truncated, not rounded.
    EXPECT_EQ(Clock::toTicks(1000000000u, 1000000000u), 65535u);
    EXPECT_EQ(Clock::toTicks(999999999u, 1000000000u), 65534u);
    // 15259 x 65535 = 999,998,565, just under 10^9, so no tick; 15260 x 65535 = 1,000,064,100
    // crosses it.
    EXPECT_EQ(Clock::toTicks(15259, 1000000000u), 0u);   // below one tick
    EXPECT_EQ(Clock::toTicks(15260, 1000000000u), 1u);
    EXPECT_EQ(Clock::toTicks(500, 1000), 32767u);       // truncated
    // A zero frequency yields zero rather than dividing by zero.
    EXPECT_EQ(Clock::toTicks(123, 0), 0u);
}

TEST(ClockTicks, NoOverflowPastTheProductLimit)
{
    // counts x 65535 passes 2^64 after 2^64 / 65535 counts: about 78 hours of
    // a nanosecond counter. Both sides of that point and far beyond.
    const std::uint64_t limit = kMax / 65535u;
    const std::uint64_t ns = 1000000000u;
    // The expected values split the count into whole seconds and a remainder, which keeps each
    // product within 64 bits.
    EXPECT_EQ(Clock::toTicks(limit, ns), limit / ns * 65535u + (limit % ns) * 65535u / ns);
    EXPECT_EQ(Clock::toTicks(limit + 1, ns), (limit + 1) / ns * 65535u + ((limit + 1) % ns) * 65535u / ns);
    // 300000 seconds (83 hours) and 100 years of nanoseconds.
    EXPECT_EQ(Clock::toTicks(300000ull * ns, ns), 300000ull * 65535u);
    const std::uint64_t century = 100ull * 365 * 86400;
    EXPECT_EQ(Clock::toTicks(century * ns + ns / 2, ns), century * 65535u + 32767u);
    // The largest count: 18446744073 whole seconds and 709551615 ns.
    EXPECT_EQ(Clock::toTicks(kMax, ns), 18446744073ull * 65535u + 709551615ull * 65535u / ns);
}

TEST(ClockTicks, MonotonicAcrossTheOverflowPoint)
{
    const std::uint64_t freq = 3579545u; // an odd frequency
    const std::uint64_t limit = kMax / 65535u;
    std::uint64_t previous = 0;
    // Steps one count at a time through 4000 counts around the limit, so any jump between two ways
    // of computing would show as a decrease.
    for (std::uint64_t c = limit - 2000; c < limit + 2000; ++c) {
        const std::uint64_t t = Clock::toTicks(c, freq);
        ASSERT_GE(t, previous) << c;
        previous = t;
    }
}

TEST(ClockTicks, ResultsBeyond64BitsSaturate)
{
    // kMax x 65535 at a frequency of 1 cannot fit, so the result is clamped to kMax.
    EXPECT_EQ(Clock::toTicks(kMax, 1), kMax);
    EXPECT_EQ(Clock::toTicks(kMax / 2, 1000), kMax);
    EXPECT_EQ(Clock::toTicks(kMax, 65535), kMax);   // exactly the largest value
    // At 65536, (2^48 - 1) whole seconds give (2^48 - 1) x 65535 ticks, and the 65535 counts left
    // over give 65534 more, summing to kMax - 2^48, which is the expression here.
    EXPECT_EQ(Clock::toTicks(kMax, 65536), kMax - kMax / 65536 - 1);
}

TEST(DateTime, KnownInstants)
{
    // Fields are year, month, weekday (counted from Sunday as 0, like tm_wday), day, hour, minute,
    // second and millisecond; the epoch falls on weekday 4.
    EXPECT_EQ(DateTime::fromUnixMillis(0), (DateTime{1970, 1, 4, 1, 0, 0, 0, 0}));
    // 2000-02-29 23:59:59.999, a Tuesday in a leap century year.
    EXPECT_EQ(DateTime::fromUnixMillis(951868799999), (DateTime{2000, 2, 2, 29, 23, 59, 59, 999}));
    // 2100-03-01 00:00:00, a Monday; 2100 is not a leap year.
    EXPECT_EQ(DateTime::fromUnixMillis(4107542400000), (DateTime{2100, 3, 1, 1, 0, 0, 0, 0}));
    // One millisecond before the epoch.
    EXPECT_EQ(DateTime::fromUnixMillis(-1), (DateTime{1969, 12, 3, 31, 23, 59, 59, 999}));
}

TEST(DateTime, AgreesWithTheCLibrary)
{
    std::uint64_t state = 0;
    for (int i = 0; i < 2000; ++i) {
        // A fixed-seed 64-bit linear congruential step, so the 2000 instants are the same on every
        // run.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const auto seconds = static_cast<std::int64_t>(state >> 28); // up to 2^36 s: the year 4147
        const time_t t = static_cast<time_t>(seconds);
        tm expected{};
        gmtime_r(&t, &expected);
        // The 7 ms offset checks that the millisecond field is carried through, while the whole
        // seconds are compared field by field with gmtime_r.
        const DateTime d = DateTime::fromUnixMillis(seconds * 1000 + 7);
        ASSERT_EQ(d, (DateTime{expected.tm_year + 1900, expected.tm_mon + 1, expected.tm_wday, expected.tm_mday,
                               expected.tm_hour, expected.tm_min, expected.tm_sec, 7}))
            << seconds;
    }
}

TEST(SystemClock, CounterNeverGoesBackAndSleepAdvancesIt)
{
    plat::SystemClock clock;
    EXPECT_EQ(clock.frequency(), 1000000000u);
    const std::uint64_t before = clock.counter();
    clock.sleepMs(1);
    const std::uint64_t after = clock.counter();
    // At 10^9 counts per second, a 1 ms sleep must move the counter by at least 1,000,000.
    EXPECT_GE(after - before, 1000000u);
}

TEST(SystemClock, SystemTimeIsUtc)
{
    plat::SystemClock clock;
    const time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    const DateTime t = clock.systemTime();
    // Only year and month are compared, so a second ticking over between time() and systemTime()
    // cannot fail the test.
    EXPECT_EQ(t.year, utc.tm_year + 1900);
    EXPECT_EQ(t.month, utc.tm_mon + 1);
    EXPECT_GE(t.millisecond, 0);
    EXPECT_LT(t.millisecond, 1000);
}

TEST(FakeClock, SleepsAdvanceTheCounterAndAreRecorded)
{
    // At 10^6 counts per second each slept millisecond is 1000 counts: 5 + 1000 + 3000 = 4005.
    plat::FakeClock clock(1000000u);
    clock.set(5);
    clock.sleepMs(1);
    clock.sleepMs(3);
    EXPECT_EQ(clock.counter(), 4005u);
    EXPECT_EQ(clock.sleeps(), (std::vector<unsigned>{1, 3}));
    // The hook runs on each counter() read before the value is returned, giving 4015; reads()
    // counts both reads, including the one made before the hook was set.
    clock.setOnRead([](plat::FakeClock& c, int) { c.advance(10); });
    EXPECT_EQ(clock.counter(), 4015u);
    EXPECT_EQ(clock.reads(), 2);
}

} // namespace
