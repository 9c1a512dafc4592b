/*
 * Reads and checks an archive's table of contents and stores its entries in a map keyed by
 * lower-cased name. After readHeader, read takes the count and every entry through helpers that
 * feed each byte read into an MD5 context started from the archive seed. The digest therefore
 * covers the count through the last entry as stored. Entries wait in a list and reach the map only
 * after the digest matches and every entry lies inside the file. Because the map is cleared first,
 * a failed read leaves it empty.
 */
#include "engine/ArchiveToc.h"

#include "engine/ArchiveFormat.h"
#include "engine/Engine.h"
#include "engine/Md5.h"
#include "engine/StreamIO.h"

#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Lower-cases A to Z only, whatever the length (keys are not cut).
std::string lowerKey(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        c = asciiLower(c);
    return key;
}

// Reads exactly count bytes and feeds them to the digest; false on a short read.
bool readDigested(RandomAccessInputStream* stream, Md5Context& md5, void* out, int32_t count)
{
    // Only a full read is digested, so a short read leaves the context untouched.
    if (readFully(stream, out, count) != count)
        return false;
    md5Update(md5, out, static_cast<std::size_t>(count));
    return true;
}

template <class T>
bool readDigestedInt(RandomAccessInputStream* stream, Md5Context& md5, T& out)
{
    unsigned char bytes[sizeof(T)];
    if (!readDigested(stream, md5, bytes, static_cast<int32_t>(sizeof(T))))
        return false;
    T value = 0;
    // Little-endian assembly: bytes 0x34 then 0x12 give 0x1234 for a uint16_t.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value | static_cast<T>(bytes[i]) << (8 * i));
    out = value;
    return true;
}

} // namespace

bool ArchiveToc::readHeader(RandomAccessInputStream* stream, Engine* log)
{
    uint16_t version = 0;
    uint16_t reserved = 0;
    if (!readUInt16(stream, version) || !readUInt16(stream, reserved) ||
        readFully(stream, storedDigest_, 16) != 16) {
        if (log)
            log->debugPrint("Archive TOC is truncated.\n");
        return false;
    }
    if (version != kArchiveTocVersion || reserved != 0) {
        if (log)
            log->debugPrint("Archive TOC has wrong version number\n");
        return false;
    }
    return true;
}

bool ArchiveToc::read(RandomAccessInputStream* stream, uint64_t fileSize, Engine* log)
{
    entries_.clear();
    // The table's start bounds the entry count below; a null stream or a failed tell stops here.
    const int32_t start = stream ? stream->tell() : -1;
    if (start < 0) {
        if (log)
            log->debugPrint("Archive TOC is truncated.\n");
        return false;
    }
    if (!readHeader(stream, log))
        return false;

    // The context starts after the header, so the version, the reserved word and the stored digest
    // itself are outside the digest.
    Md5Context md5;
    md5Init(md5, kArchiveDigestSeed);

    uint32_t rawCount = 0;
    if (!readDigestedInt(stream, md5, rawCount)) {
        if (log)
            log->debugPrint("Archive TOC is truncated.\n");
        return false;
    }
    // Taken as signed, so a stored 0xFFFFFFFF becomes -1 and is refused below as negative.
    const int32_t count = static_cast<int32_t>(rawCount);
    if (count == 0) {
        if (log)
            log->debugPrint("Archive TOC contains no entries.");
        return false;
    }
    // Every entry takes at least its fixed fields and a one-byte name, so the
    // bytes after the count bound how many entries there can be.
    const uint64_t tableEnd = static_cast<uint64_t>(start) + kArchiveTocHeaderSize;
    // Example: a table at offset 1000 in an 1100-byte file ends its header at 1024, so 76 bytes
    // remain and 76 / 27 allows at most 2 entries.
    const uint64_t bytesLeft = fileSize > tableEnd ? fileSize - tableEnd : 0;
    if (count < 0 || static_cast<uint64_t>(count) > bytesLeft / kArchiveMinEntrySize) {
        if (log)
            log->debugPrint("Archive TOC entry count %d does not fit in the archive.\n", count);
        return false;
    }

    std::vector<std::pair<std::string, ArchiveEntry>> read;
    // One byte more than the longest name, so the NUL can always be written after it.
    char name[kArchiveMaxNameLength + 1];
    for (int32_t i = 0; i < count; ++i) {
        ArchiveEntry entry;
        uint16_t nameLength = 0;
        if (!readDigestedInt(stream, md5, entry.offset) || !readDigestedInt(stream, md5, entry.size) ||
            !readDigested(stream, md5, entry.digest, 16) ||
            !readDigestedInt(stream, md5, nameLength)) {
            if (log)
                log->debugPrint("Archive TOC is truncated.\n");
            return false;
        }
        if (nameLength == 0 || nameLength > kArchiveMaxNameLength) {
            if (log)
                log->debugPrint("Archive TOC entry %d has an invalid name length (%u).\n", i,
                                static_cast<unsigned>(nameLength));
            return false;
        }
        if (!readDigested(stream, md5, name, nameLength)) {
            if (log)
                log->debugPrint("Archive TOC is truncated.\n");
            return false;
        }
        name[nameLength] = 0;  // the name is the text up to its first NUL
        // A name with an earlier NUL is cut there, although the digest above covered all
        // nameLength bytes.
        read.emplace_back(std::string(name, std::strlen(name)), entry);
    }

    md5Final(md5);
    // Compared only after the last entry, because the digest spans every entry.
    if (std::memcmp(md5.digest, storedDigest_, 16) != 0) {
        if (log)
            log->debugPrint("Archive TOC validation failed.\n");
        return false;
    }
    for (const auto& [entryName, entry] : read) {
        // Summed in 64 bits so offset + size cannot wrap. An entry that ends exactly at the file's
        // end passes.
        if (static_cast<uint64_t>(entry.offset) + entry.size > fileSize) {
            if (log)
                log->debugPrint("Archive entry %s lies outside the archive file.\n",
                                entryName.c_str());
            return false;
        }
    }
    // Names equal after lower-casing keep the first entry. addEntry's result is ignored, so
    // duplicates do not fail the read.
    for (const auto& [entryName, entry] : read)
        addEntry(entryName, entry);
    return true;
}

bool ArchiveToc::addEntry(const std::string& name, const ArchiveEntry& entry)
{
    return entries_.emplace(lowerKey(name), entry).second;
}

const ArchiveEntry* ArchiveToc::find(const std::string& name) const
{
    // The query is lower-cased the same way as stored keys, so A to Z case does not matter.
    auto it = entries_.find(lowerKey(name));
    return it == entries_.end() ? nullptr : &it->second;
}

bool ArchiveToc::contains(const std::string& name) const
{
    return find(name) != nullptr;
}

} // namespace engine
