// The table of contents of a resource archive: the entries by lower-cased
// name, read and validated once when the archive is mounted, read-only after.
#pragma once

#include "engine/ArchiveEntry.h"
#include "engine/Object.h"
#include "engine/RandomAccessInputStream.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class Engine;

class ArchiveToc : public Object {
public:
    using EntryMap = std::unordered_map<std::string, ArchiveEntry>;

    // Reads the table from the stream's current position, which is the table's
    // offset in an archive file of fileSize bytes. Refuses, with a message to
    // the engine's debug output (when an engine is given), a wrong version, an
    // entry count that is not positive or that more entries than the bytes
    // left could hold, a name length of 0 or above 256, a short read, an entry
    // whose data lies outside the file, and a digest that does not match.
    bool read(RandomAccessInputStream* stream, uint64_t fileSize, Engine* log);

    // Both lower-case the name first.
    const ArchiveEntry* find(const std::string& name) const;
    bool contains(const std::string& name) const;

    // Stores an entry under its name lower-cased; when the key is taken the
    // first entry stays. Returns whether it was stored.
    bool addEntry(const std::string& name, const ArchiveEntry& entry);

    const EntryMap& getEntries() const { return entries_; }
    const unsigned char* getStoredDigest() const { return storedDigest_; }

private:
    bool readHeader(RandomAccessInputStream* stream, Engine* log);

    unsigned char storedDigest_[16] = {};
    EntryMap entries_;
};

} // namespace engine
