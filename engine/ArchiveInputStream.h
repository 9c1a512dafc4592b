// A stream over one archive entry. It borrows one of the archive's pooled file
// streams from construction until it is closed, and reads straight from the
// archive file within the entry's bounds.
#pragma once

#include "engine/ArchiveEntry.h"
#include "engine/RandomAccessInputStream.h"
#include "engine/RefPtr.h"

#include <cstdint>

namespace engine {

class ArchiveLoader;

class ArchiveInputStream : public RandomAccessInputStream {
public:
    ArchiveInputStream(ArchiveLoader* loader, const ArchiveEntry& entry);
    ~ArchiveInputStream() override;

    // Throws engine::Exception "Attempt to read from closed stream\n" once closed.
    int32_t read(void* buffer, int32_t count) override;
    // Gives the pooled file stream back; true on every call.
    bool close() override;
    // Targets before the entry's start fail and change nothing; targets past
    // its end are allowed (reads there return 0).
    bool seek(int32_t offset, int origin) override;
    int32_t tell() override;

    bool isClosed() const { return !file_; }
    uint32_t getSize() const { return end_ - begin_; }

private:
    RefPtr<RandomAccessInputStream> file_;
    uint32_t begin_ = 0;
    uint32_t end_ = 0;
    uint32_t position_ = 0;
    // Where the pooled stream stands, so that reads in order need no seek.
    int64_t filePosition_ = -1;
};

} // namespace engine
