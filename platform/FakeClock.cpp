#include "platform/FakeClock.h"

namespace plat {

std::uint64_t FakeClock::counter()
{
    ++reads_;
    if (hook_) {
        hook_(*this, reads_);
    }
    return counter_;
}

void FakeClock::sleepMs(unsigned milliseconds)
{
    sleeps_.push_back(milliseconds);
    advanceMs(milliseconds);
}

} // namespace plat
