// Feeds arbitrary bytes, taken as a whole archive file, to the archive's
// table-of-contents reader at the offset its header names. Any outcome but a
// loaded or refused table is a fault.

#include "engine/ArchiveToc.h"
#include "engine/MemoryInputStream.h"
#include "engine/RefPtr.h"
#include "engine/StreamIO.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RefPtr<engine::MemoryInputStream> stream =
        new engine::MemoryInputStream(data, size, engine::MemoryInputStream::VIEW);
    uint32_t tocOffset = 0;
    if (!stream->seek(8, engine::SEEK_FROM_START) || !engine::readUInt32(stream.get(), tocOffset))
        return 0;
    if (tocOffset > static_cast<uint32_t>(INT32_MAX) ||
        !stream->seek(static_cast<int32_t>(tocOffset), engine::SEEK_FROM_START))
        return 0;
    RefPtr<engine::ArchiveToc> toc = new engine::ArchiveToc;
    if (toc->read(stream.get(), static_cast<uint64_t>(stream->size()), nullptr)) {
        for (const auto& [name, entry] : toc->getEntries())
            if (static_cast<uint64_t>(entry.offset) + entry.size > static_cast<uint64_t>(stream->size()))
                __builtin_trap();
    }
    return 0;
}
