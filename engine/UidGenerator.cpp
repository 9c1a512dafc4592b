/*
 * Builds ids from the UTC time plus a per-millisecond counter, all under one mutex. Both next
 * overloads lock and then share nextLocked, which remembers the last time used and restarts the
 * counter whenever the time differs.
 */
#include "engine/UidGenerator.h"

#include "engine/Exception.h"

#include <chrono>
#include <ctime>

namespace engine {

uint64_t UidGenerator::next()
{
    std::lock_guard<std::mutex> guard(lock_);
    return nextLocked(currentTime());
}

uint64_t UidGenerator::next(const UidTime& now)
{
    std::lock_guard<std::mutex> guard(lock_);
    return nextLocked(now);
}

uint64_t UidGenerator::nextLocked(const UidTime& now)
{
    // Times compare on every field, year and weekday included, so any difference restarts the
    // counter at 0.
    if (!hasLast_ || !(now == last_)) {
        last_ = now;
        hasLast_ = true;
        counter_ = 0;
    } else {
        ++counter_;
        if (counter_ >= kMaxPerMillisecond) {
            // The counter stays at 9999, so every further id for this same time also throws.
            counter_ = kMaxPerMillisecond - 1;
            throw Exception("TOO MANY UIDS!");
        }
    }
    return compose(now, counter_);
}

uint64_t UidGenerator::compose(const UidTime& t, int counter)
{
    // Each field gets its own decimal digits. With month=1, day=3, hour=14, minute=5, second=6,
    // millisecond=789 and counter 2, the id is 1031405067890002.
    return static_cast<uint64_t>(t.month) * 1000000000000000ull +
           static_cast<uint64_t>(t.day) * 10000000000000ull +
           static_cast<uint64_t>(t.hour) * 100000000000ull +
           static_cast<uint64_t>(t.minute) * 1000000000ull +
           static_cast<uint64_t>(t.second) * 10000000ull +
           static_cast<uint64_t>(t.millisecond) * 10000ull + static_cast<uint64_t>(counter);
}

UidTime UidGenerator::currentTime()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Whole seconds go to gmtime_r for the calendar fields; the millisecond remainder is kept
    // separately.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    UidTime t;
    t.year = utc.tm_year + 1900;
    t.month = utc.tm_mon + 1;
    t.dayOfWeek = utc.tm_wday;
    t.day = utc.tm_mday;
    t.hour = utc.tm_hour;
    t.minute = utc.tm_min;
    t.second = utc.tm_sec;
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

UidGenerator& UidGenerator::processGenerator()
{
    static UidGenerator generator;
    return generator;
}

} // namespace engine
