/*
 * Lends fixed-size character buffers from one pool shared by the whole process, guarded by one
 * critical section. Records are heap-allocated one at a time, so a lent address stays valid while
 * the vector of records grows. The free list holds record indices, and the lent map turns a
 * returned address back into its index. Two counters track how many buffers are out now and the
 * highest count seen.
 */
#include "engine/TempBuffer.h"

#include "engine/CriticalSection.h"
#include "engine/CriticalSectionLock.h"

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kInitialBuffers = 20;

struct Record {
    bool inUse = false;
    char text[kTempBufferSize];
};

struct Pool {
    Pool()
    {
        for (int i = 0; i < kInitialBuffers; ++i)
            records.push_back(std::make_unique<Record>());
        // Pushed in reverse so that index 0 sits at back() and is lent first.
        for (int i = kInitialBuffers - 1; i >= 0; --i)
            freeList.push_back(i);
    }

    CriticalSection lock;
    std::vector<std::unique_ptr<Record>> records; // addresses stay put as it grows
    std::vector<int> freeList;                    // back() is lent next
    std::map<const char*, int> lent;
    int inUse = 0;
    int peak = 0;
};

Pool& pool()
{
    // Allocated and never deleted, so the pool is not destroyed at exit and calls made during
    // static destruction still reach it.
    static Pool* instance = new Pool; // lives to the very end of the process
    return *instance;
}

} // namespace

char* acquireTempBuffer()
{
    Pool& p = pool();
    CriticalSectionLock guard(&p.lock);
    if (++p.inUse >= p.peak)
        p.peak = p.inUse;
    // Every record is lent out, so the pool grows by one record and lends the new one.
    if (p.freeList.empty()) {
        p.records.push_back(std::make_unique<Record>());
        p.freeList.push_back(static_cast<int>(p.records.size()) - 1);
    }
    const int index = p.freeList.back();
    p.freeList.pop_back();
    Record& r = *p.records[index];
    r.inUse = true;
    r.text[0] = 0;
    p.lent[r.text] = index;
    return r.text;
}

void releaseTempBuffer(const char* buffer)
{
    Pool& p = pool();
    CriticalSectionLock guard(&p.lock);
    auto it = p.lent.find(buffer);
    if (it == p.lent.end())
        return;
    --p.inUse;
    p.records[it->second]->inUse = false;
    p.freeList.push_back(it->second);
    p.lent.erase(it);
}

int getTempBuffersInUse()
{
    Pool& p = pool();
    CriticalSectionLock guard(&p.lock);
    return p.inUse;
}

int getTempBufferPeak()
{
    Pool& p = pool();
    CriticalSectionLock guard(&p.lock);
    return p.peak;
}

int getTempBufferPoolSize()
{
    Pool& p = pool();
    CriticalSectionLock guard(&p.lock);
    return static_cast<int>(p.records.size());
}
