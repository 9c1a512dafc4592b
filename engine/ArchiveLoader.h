// A mounted resource archive: its table of contents and a pool of file streams
// opened on the archive file, lent one at a time to the entry streams. Entries
// are read straight from the file, so any entry streams in constant memory.
#pragma once

#include "engine/ArchiveEntry.h"
#include "engine/ArchiveToc.h"
#include "engine/CriticalSection.h"
#include "engine/Object.h"
#include "engine/RandomAccessInputStream.h"
#include "engine/RefPtr.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {

class ArchiveInputStream;
class Engine;

class ArchiveLoader : public Object {
public:
    // Files are opened through the engine's platformOpenFile and messages go to
    // its debug output.
    explicit ArchiveLoader(Engine* engine);
    ~ArchiveLoader() override;
    ArchiveLoader(const ArchiveLoader&) = delete;
    ArchiveLoader& operator=(const ArchiveLoader&) = delete;

    // Checks the header and loads the table of contents; false (with the reason
    // in the debug output) when the file is missing, truncated or invalid.
    bool open(const std::string& path);
    bool loadToc();

    // An idle pooled stream, or a new one added to the pool; null when the file
    // cannot be opened.
    RefPtr<RandomAccessInputStream> acquireStream();

    // A new entry stream (reference count 0), or null when the name is not in
    // the archive or no file stream can be had. With check set, the first
    // checked open of an entry digests its data (in constant memory) and the
    // table of contents remembers the outcome for the rest of the run; an
    // entry that does not match is the fatal error "Invalid Archive
    // Detected!" at every checked open.
    ArchiveInputStream* openEntry(const std::string& name, bool check);

    // Reads the entry's data and compares its digest with the stored one;
    // Unchecked when no file stream could be had to read it.
    ArchiveDigestState verifyEntry(const ArchiveEntry& entry);

    // Forgets the table and empties the pool; a pooled stream still lent to an
    // entry stream is the fatal error "CLOSING ARCHIVE WHILE IT HAS OPEN STREAMS!!!!\n".
    void close();

    const ArchiveToc* getToc() const { return toc_.get(); }
    const std::string& getPath() const { return path_; }
    uint32_t getTocOffset() const { return tocOffset_; }
    uint64_t getFileSize() const { return fileSize_; }
    std::size_t getPoolSize();

private:
    Engine* engine_;
    CriticalSection poolLock_;
    std::map<RandomAccessInputStream*, RefPtr<RandomAccessInputStream>> pool_;
    std::string path_;
    RefPtr<ArchiveToc> toc_;
    uint32_t tocOffset_ = 0;
    uint64_t fileSize_ = 0;
};

} // namespace engine
