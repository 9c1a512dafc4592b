/*
 * Builds resource archives in two stages. addData and addFile collect named entries and check each
 * name as it arrives. emit then writes the header, the data and the table of contents through a
 * sink, so the same code fills a string (build) or a file (writeFile). emit sorts the entries and
 * measures the files before writing anything, because the header must hold the table's position.
 * Each entry and the table carry a seeded MD5 digest; packFolder drives a builder over a directory
 * tree, and resealToc recomputes the table digest of an archive held in memory.
 */
#include "tools/safpack/ArchiveBuilder.h"

#include "engine/ArchiveFormat.h"
#include "engine/Md5.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace safpack {

namespace {

// All integers in the archive are little-endian.
void putU16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller must make sure at+4 lies within the string, since no bounds are checked here.
uint32_t getU32(const std::string& in, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

uint16_t getU16(const std::string& in, std::size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(in[at]) |
                                 static_cast<unsigned char>(in[at + 1]) << 8);
}

// StringSink and FileSink share one write signature, so emit can be a template over either; a
// false return stops emit.
struct StringSink {
    std::string& out;
    bool write(const void* data, std::size_t size)
    {
        out.append(static_cast<const char*>(data), size);
        return true;
    }
};

struct FileSink {
    std::FILE* file;
    bool write(const void* data, std::size_t size)
    {
        return std::fwrite(data, 1, size, file) == size;
    }
};

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The largest signed 32-bit value, so every offset and the table position stay below 2 GiB.
constexpr uint64_t kMaxArchiveSize = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

} // namespace

// Example: ".\Data\Map.PNG" becomes "./data/map.png" and then "data/map.png"; only ASCII A–Z are
// lowered. "./" is stripped before "/", so ".//x" gives "x".
std::string ArchiveBuilder::storedName(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '\0')
            return std::string();
        if (c == '\\')
            c = '/';
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        out += c;
    }
    while (out.rfind("./", 0) == 0)
        out.erase(0, 2);
    while (!out.empty() && out[0] == '/')
        out.erase(0, 1);
    // The +1 counts the NUL stored after each name.
    if (out.empty() || out.size() + 1 > engine::kArchiveMaxNameLength)
        return std::string();
    return out;
}

bool ArchiveBuilder::add(Entry entry)
{
    const std::string original = entry.name;
    entry.name = storedName(original);
    if (entry.name.empty()) {
        error_ = "name cannot be stored in an archive: \"" + original + "\"";
        return false;
    }
    // Names are compared after normalising, so "A.txt" and "a.txt" collide.
    for (const Entry& e : entries_) {
        if (e.name == entry.name) {
            error_ = "two entries share the name \"" + entry.name + "\"";
            return false;
        }
    }
    // On failure the entries stay unchanged and only error_ is replaced.
    entries_.push_back(std::move(entry));
    return true;
}

bool ArchiveBuilder::addData(const std::string& name, const std::string& bytes)
{
    Entry e;
    e.name = name;
    e.data = bytes;
    // The size of in-memory data is known now, while file entries keep 0 until emit measures them.
    e.size = bytes.size();
    return add(std::move(e));
}

bool ArchiveBuilder::addFile(const std::string& name, const std::string& sourcePath)
{
    Entry e;
    e.name = name;
    e.sourcePath = sourcePath;
    return add(std::move(e));
}

template <class Sink>
bool ArchiveBuilder::emit(Sink& sink)
{
    if (entries_.empty()) {
        error_ = "an archive needs at least one entry";
        return false;
    }
    // The pointers are sorted, not the entries, by plain byte comparison of the names, which makes
    // the output independent of the order of the add calls.
    std::vector<Entry*> order;
    for (Entry& e : entries_)
        order.push_back(&e);
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });

    // The first pass only adds up sizes, to find where the table starts and the total size before
    // any byte is written.
    uint64_t dataEnd = engine::kArchiveHeaderSize;
    uint64_t tocSize = engine::kArchiveTocHeaderSize;
    for (Entry* e : order) {
        if (!e->sourcePath.empty()) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(e->sourcePath, ec);
            if (ec) {
                error_ = "cannot read \"" + e->sourcePath + "\": " + ec.message();
                return false;
            }
            // The size seen here is what the header and the table record, and the copy below must
            // match it.
            e->size = size;
        }
        dataEnd += e->size;
        tocSize += engine::kArchiveEntryFixedSize + e->name.size() + 1;
    }
    if (dataEnd + tocSize > kMaxArchiveSize) {
        error_ = "the archive would reach 2 GiB";
        return false;
    }

    std::string header;
    putU32(header, engine::kArchiveMagic);
    putU16(header, engine::kArchiveVersion);
    putU16(header, 0);
    // dataEnd is where the table of contents begins, and resealToc reads it back from byte 8.
    putU32(header, static_cast<uint32_t>(dataEnd));
    if (!sink.write(header.data(), header.size())) {
        error_ = "write failed";
        return false;
    }

    std::string entriesBytes;
    uint64_t offset = engine::kArchiveHeaderSize;
    std::vector<char> block(64 * 1024);
    for (Entry* e : order) {
        engine::Md5Context md5;
        // Each entry gets its own digest over its bytes, started from the archive's seed.
        engine::md5Init(md5, engine::kArchiveDigestSeed);
        if (e->sourcePath.empty()) {
            engine::md5Update(md5, e->data.data(), e->data.size());
            if (!sink.write(e->data.data(), e->data.size())) {
                error_ = "write failed";
                return false;
            }
        } else {
            FilePtr in(std::fopen(e->sourcePath.c_str(), "rb"));
            if (!in) {
                error_ = "cannot open \"" + e->sourcePath + "\": " + std::strerror(errno);
                return false;
            }
            uint64_t copied = 0;
            std::size_t n = 0;
            // Files are streamed in 64 KiB blocks. A file that grew is stopped before the excess
            // is written, and one that shrank ends early; both fail the check below.
            while ((n = std::fread(block.data(), 1, block.size(), in.get())) > 0) {
                copied += n;
                if (copied > e->size)
                    break;
                engine::md5Update(md5, block.data(), n);
                if (!sink.write(block.data(), n)) {
                    error_ = "write failed";
                    return false;
                }
            }
            if (copied != e->size) {
                error_ = "\"" + e->sourcePath + "\" changed while it was packed";
                return false;
            }
        }
        engine::md5Final(md5);
        // Each entry record holds the offset, the size, the 16-byte digest and the name length
        // counting the NUL, then the name and the NUL; resealToc finds the length at byte 24 of
        // each record.
        putU32(entriesBytes, static_cast<uint32_t>(offset));
        putU32(entriesBytes, static_cast<uint32_t>(e->size));
        entriesBytes.append(reinterpret_cast<const char*>(md5.digest), 16);
        putU16(entriesBytes, static_cast<uint16_t>(e->name.size() + 1));
        entriesBytes += e->name;
        entriesBytes += '\0';
        offset += e->size;
    }

    // The table digest covers the entry count and the records, and it is stored ahead of them,
    // after the table version and a zero word.
    std::string digested;
    putU32(digested, static_cast<uint32_t>(order.size()));
    digested += entriesBytes;
    unsigned char tocDigest[16];
    engine::md5Digest(engine::kArchiveDigestSeed, digested.data(), digested.size(), tocDigest);

    std::string toc;
    putU16(toc, engine::kArchiveTocVersion);
    putU16(toc, 0);
    toc.append(reinterpret_cast<const char*>(tocDigest), 16);
    toc += digested;
    if (!sink.write(toc.data(), toc.size())) {
        error_ = "write failed";
        return false;
    }
    return true;
}

bool ArchiveBuilder::build(std::string& out)
{
    out.clear();
    StringSink sink{out};
    return emit(sink);
}

bool ArchiveBuilder::writeFile(const std::string& outputPath)
{
    // The archive is written under a .partial name and renamed at the end, so outputPath only ever
    // receives a finished archive.
    const std::string partial = outputPath + ".partial";
    {
        FilePtr file(std::fopen(partial.c_str(), "wb"));
        if (!file) {
            error_ = "cannot create \"" + partial + "\": " + std::strerror(errno);
            return false;
        }
        FileSink sink{file.get()};
        if (!emit(sink)) {
            // Closes the file before the half-written archive is removed.
            file.reset();
            std::remove(partial.c_str());
            return false;
        }
        // release hands over the handle so the FilePtr does not close it a second time, and
        // fclose's result catches writes that fail only when the buffer is flushed.
        if (std::fclose(file.release()) != 0) {
            error_ = "write failed";
            std::remove(partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), outputPath.c_str()) != 0) {
        error_ = "cannot create \"" + outputPath + "\": " + std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

bool packFolder(const std::string& folder, const std::string& outputPath, std::string& error,
                std::size_t* entryCount)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "not a folder: \"" + folder + "\"";
        return false;
    }
    ArchiveBuilder builder;
    std::vector<fs::path> files;
    // An iteration error stops the loop through ec and is reported below; is_regular_file can set
    // ec as well.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    if (ec) {
        error = "cannot list \"" + folder + "\": " + ec.message();
        return false;
    }
    for (const fs::path& file : files) {
        // generic_string uses forward slashes, and storedName lowers the case, so files whose
        // paths differ only in case fail as duplicates.
        const std::string relative = fs::relative(file, folder, ec).generic_string();
        if (ec || !builder.addFile(relative, file.string())) {
            error = ec ? ec.message() : builder.error();
            return false;
        }
    }
    if (!builder.writeFile(outputPath)) {
        error = builder.error();
        return false;
    }
    // entryCount is written only on success.
    if (entryCount)
        *entryCount = builder.size();
    return true;
}

bool resealToc(std::string& archive)
{
    if (archive.size() < engine::kArchiveHeaderSize)
        return false;
    // The table offset sits at byte 8 of the header. It is read into 64 bits so that the bound
    // sums below cannot overflow.
    const uint64_t toc = getU32(archive, 8);
    if (toc + engine::kArchiveTocHeaderSize > archive.size())
        return false;
    const uint32_t count = getU32(archive, static_cast<std::size_t>(toc) + engine::kArchiveTocPrefixSize);
    uint64_t at = toc + engine::kArchiveTocHeaderSize;
    // Walks the records by the declared count and name lengths only to find where the table ends;
    // each step is bounds-checked, so a damaged table returns false instead of reading past the
    // string.
    for (uint32_t i = 0; i < count; ++i) {
        if (at + engine::kArchiveEntryFixedSize > archive.size())
            return false;
        const uint16_t nameLength = getU16(archive, static_cast<std::size_t>(at) + 24);
        at += engine::kArchiveEntryFixedSize + nameLength;
        if (at > archive.size())
            return false;
    }
    const std::size_t from = static_cast<std::size_t>(toc) + engine::kArchiveTocPrefixSize;
    unsigned char digest[16];
    // The digest covers the span from the entry count to the end of the last record, as emit
    // computes it, and it overwrites the old digest 4 bytes into the table.
    engine::md5Digest(engine::kArchiveDigestSeed, archive.data() + from,
                      static_cast<std::size_t>(at) - from, digest);
    std::memcpy(&archive[static_cast<std::size_t>(toc) + 4], digest, 16);
    return true;
}

} // namespace safpack
