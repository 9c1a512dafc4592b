// Makes the engine's unique ids from the UTC time: the decimal digits
// MMDDhhmmssmmm followed by a four-digit counter that restarts at every new
// millisecond. The year is not part of an id. Safe to use from any thread.
#pragma once

#include <cstdint>
#include <mutex>

namespace engine {

struct UidTime {
    int year = 0;
    int month = 0;       // 1..12
    int dayOfWeek = 0;   // 0 = Sunday
    int day = 0;         // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const UidTime& o) const
    {
        return year == o.year && month == o.month && dayOfWeek == o.dayOfWeek && day == o.day &&
               hour == o.hour && minute == o.minute && second == o.second &&
               millisecond == o.millisecond;
    }
};

class UidGenerator {
public:
    static constexpr int kMaxPerMillisecond = 10000;

    // The id for the current time. The clock is read under the generator's
    // lock, so ids from several threads never repeat.
    uint64_t next();
    // The id for a given time. Throws engine::Exception "TOO MANY UIDS!" for
    // the 10,001st id of one time.
    uint64_t next(const UidTime& now);

    // The current UTC time with millisecond resolution.
    static UidTime currentTime();
    // The id of a time and counter.
    static uint64_t compose(const UidTime& time, int counter);

    // The generator behind every engine's newUid.
    static UidGenerator& processGenerator();

private:
    uint64_t nextLocked(const UidTime& now);

    std::mutex lock_;
    UidTime last_;
    int counter_ = 0;
    bool hasLast_ = false;
};

} // namespace engine
