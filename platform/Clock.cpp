/*
 * Holds the pure arithmetic behind Clock and DateTime. It scales counter readings to ticks without
 * overflow, and it splits Unix milliseconds into UTC calendar fields using integer operations
 * only.
 */
#include "platform/Clock.h"

#include <limits>

namespace plat {

std::uint64_t Clock::toTicks(std::uint64_t counts, std::uint64_t frequency)
{
    if (frequency == 0) {
        return 0;
    }
    // The 128-bit product cannot overflow; for example, 1,000,000 counts at 1,000,000 per second
    // give exactly 65535. Only a quotient wider than 64 bits, which is possible when the frequency
    // is below 65535, reaches the saturation below.
    const unsigned __int128 ticks = static_cast<unsigned __int128>(counts) * kTicksPerSecond / frequency;
    if (ticks > std::numeric_limits<std::uint64_t>::max()) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(ticks);
}

DateTime DateTime::fromUnixMillis(std::int64_t millis)
{
    std::int64_t seconds = millis / 1000;
    std::int64_t ms = millis % 1000;
    // Turns truncating division into floor division: -1 ms becomes second -1 and millisecond 999,
    // and the days step below then gives 1969-12-31 23:59:59.999 (dayOfWeek 3).
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    DateTime t;
    t.millisecond = static_cast<int>(ms);
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    // 1970-01-01 was a Thursday.
    t.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);

    // Days to civil date in the proleptic Gregorian calendar, counting eras of
    // 400 years from 0000-03-01 so that the leap day ends each year.
    const std::int64_t z = days + 719468;
    // Floor-divides into 400-year eras of 146097 days; for example, days = 0 gives z = 719468, era
    // 4 and dayOfEra 135080.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Continuing the example: yearOfEra is 369, dayOfYear 306 and monthIndex 10, which give day 1,
    // month 1 and year 369 + 1600 + 1 = 1970.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153; // 0 = March
    t.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    t.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

} // namespace plat
