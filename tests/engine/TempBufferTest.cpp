#include "engine/TempBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// The pool exists before any formatting: twenty buffers, none lent.
TEST(TempBuffer, TwentyFreeBuffersBeforeFirstUse)
{
    EXPECT_GE(getTempBufferPoolSize(), 20);
    EXPECT_EQ(getTempBuffersInUse(), 0);
}

TEST(TempBuffer, ReleasedBufferIsLentAgainEmptied)
{
    char* a = acquireTempBuffer();
    std::strcpy(a, "used");
    releaseTempBuffer(a);
    char* b = acquireTempBuffer();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b[0], 0);
    releaseTempBuffer(b);
}

TEST(TempBuffer, NestedAcquisitionsGetDifferentBuffersAndRaiseThePeak)
{
    const int before = getTempBuffersInUse();
    {
        TempBufferGuard a;
        TempBufferGuard b;
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(getTempBuffersInUse(), before + 2);
    }
    EXPECT_EQ(getTempBuffersInUse(), before);
    EXPECT_GE(getTempBufferPeak(), before + 2);
}

TEST(TempBuffer, ForeignAddressIsIgnored)
{
    char own[16];
    const int before = getTempBuffersInUse();
    releaseTempBuffer(own);
    EXPECT_EQ(getTempBuffersInUse(), before);
}

// Lending more than the initial twenty buffers grows the pool instead of failing.
TEST(TempBuffer, PoolGrowsWhenEveryBufferIsLent)
{
    std::vector<char*> lent;
    for (int i = 0; i < 25; ++i)
        lent.push_back(acquireTempBuffer());
    EXPECT_EQ(std::set<char*>(lent.begin(), lent.end()).size(), lent.size());
    EXPECT_GE(getTempBufferPoolSize(), 25);
    for (char* b : lent) {
        std::memset(b, 'x', kTempBufferSize); // every buffer is really that large
        releaseTempBuffer(b);
    }
}

} // namespace
