// Writes resource archives in the format the engine's ArchiveLoader reads:
// header, entry data in name order, then the table of contents with its digest
// and every entry's digest. Names are stored lower-case with forward slashes;
// the output depends only on the names and bytes given, never on the order in
// which they were added or on the file system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace safpack {

class ArchiveBuilder {
public:
    // Lower-case, forward slashes, no leading "./" or "/". Empty when the name
    // cannot be stored (empty, holds a NUL, or longer than 255 bytes).
    static std::string storedName(const std::string& name);

    // Adds bytes held in memory, or a file read (in blocks) when the archive is
    // written. False, with the reason in error(), for a name that cannot be
    // stored or that is already taken.
    bool addData(const std::string& name, const std::string& bytes);
    bool addFile(const std::string& name, const std::string& sourcePath);

    // Writes the archive; false with the reason in error() on failure (an
    // unreadable or changed source, an archive of 2 GiB or more, no entries).
    bool writeFile(const std::string& outputPath);
    // The archive as bytes, for archives built from memory (and small files).
    bool build(std::string& out);

    std::size_t size() const { return entries_.size(); }
    const std::string& error() const { return error_; }

private:
    struct Entry {
        std::string name;
        std::string sourcePath;  // empty for data held in memory
        std::string data;
        uint64_t size = 0;
    };

    bool add(Entry entry);
    template <class Sink>
    bool emit(Sink& sink);

    std::vector<Entry> entries_;
    std::string error_;
};

// Packs every regular file below folder (recursively) under its path relative
// to the folder. False with the reason in error on failure.
bool packFolder(const std::string& folder, const std::string& outputPath, std::string& error,
                std::size_t* entryCount = nullptr);

// Recomputes the table-of-contents digest of an archive held in memory after
// its table was edited; false when the table cannot be walked.
bool resealToc(std::string& archive);

} // namespace safpack
