#include "dxdriver/HighResTimer.h"

#include <limits>

namespace dxdriver {

void HighResTimer::start(plat::Clock& clock)
{
    frequency_.store(clock.frequency());
    const std::uint64_t now = clock.counter();
    start_.store(now);
    // The last reading starts at the start reading, so that a counter that
    // answers less than its first reading never gives negative ticks.
    last_.store(now);
    clock_.store(&clock);
}

void HighResTimer::stop()
{
    clock_.store(nullptr);
}

std::int64_t HighResTimer::ticks()
{
    plat::Clock* clock = clock_.load();
    if (clock == nullptr)
        return 0;
    const std::uint64_t reading = clock->counter();
    std::uint64_t last = last_.load();
    while (reading > last && !last_.compare_exchange_weak(last, reading)) {
    }
    if (reading > last)
        last = reading;
    const std::uint64_t ticks = plat::Clock::toTicks(last - start_.load(), frequency_.load());
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(ticks > limit ? limit : ticks);
}

void HighResTimer::sleepUntil(std::int64_t ticks)
{
    plat::Clock* clock = clock_.load();
    const std::uint64_t frequency = frequency_.load();
    if (clock == nullptr || frequency == 0 || ticks <= 0)
        return;
    // The first reading whose ticks reach the value: the tick's start in
    // counts, rounded up.
    const unsigned __int128 counts =
        (static_cast<unsigned __int128>(ticks) * frequency + kTicksPerSecond - 1) / kTicksPerSecond;
    const unsigned __int128 reading = counts + start_.load();
    if (reading > std::numeric_limits<std::uint64_t>::max())
        return;
    clock->sleepUntil(static_cast<std::uint64_t>(reading));
}

} // namespace dxdriver
