/*
 * Mounts a resource archive and hands out streams over its entries. open checks the header and
 * records the table offset and the file size, and loadToc then reads and validates the table.
 * Every file read goes through streams kept in a pool keyed by address. A pooled stream is idle
 * when the pool holds its only reference. openEntry finds a name, may check the entry's digest
 * once per run, and wraps the entry in an ArchiveInputStream that borrows a pooled stream until it
 * is closed. The lock guards only the pool.
 */
#include "engine/ArchiveLoader.h"

#include "engine/ArchiveFormat.h"
#include "engine/ArchiveInputStream.h"
#include "engine/CriticalSectionLock.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/StreamIO.h"

#include <cstring>
#include <vector>

namespace engine {

ArchiveLoader::ArchiveLoader(Engine* engine) : engine_(engine) {}

ArchiveLoader::~ArchiveLoader()
{
    // The table is dropped first. The pool is then emptied under the lock, without the lent-stream
    // check that close makes.
    toc_.reset();
    CriticalSectionLock guard(&poolLock_);
    pool_.clear();
}

std::size_t ArchiveLoader::getPoolSize()
{
    CriticalSectionLock guard(&poolLock_);
    return pool_.size();
}

RefPtr<RandomAccessInputStream> ArchiveLoader::acquireStream()
{
    CriticalSectionLock guard(&poolLock_);
    // An idle stream is reused where its last borrower left it, which is why entry streams seek
    // before their first read.
    for (auto& [address, stream] : pool_) {
        // Held by the pool alone: idle.
        if (stream->getRefCount() == 1)
            return stream;
    }
    if (!engine_)
        return nullptr;
    // The lock is held while the file opens, so concurrent callers wait instead of racing on the
    // map.
    RefPtr<RandomAccessInputStream> stream = engine_->platformOpenFile(path_);
    if (!stream)
        return nullptr;
    // Keying by the raw address holds each stream once. The pool's reference keeps the stream
    // after the caller lets go.
    pool_.emplace(stream.get(), stream);
    engine_->debugPrint("MADE NEW STREAM FOR \"%s\", stream pool size %d\n", path_.c_str(),
                        static_cast<int>(pool_.size()));
    return stream;
}

bool ArchiveLoader::open(const std::string& path)
{
    // Remounting drops the old table and pool first, so the header read below gets a newly opened
    // stream rather than one an earlier borrower left mid-file.
    if (toc_ || getPoolSize() > 0)
        close();
    path_ = path;
    // Reset before any check, so a failed open leaves no stale size or offset; path_ keeps the new
    // path either way.
    fileSize_ = 0;
    tocOffset_ = 0;

    RefPtr<RandomAccessInputStream> stream = acquireStream();
    if (!stream)
        return false;

    uint32_t magic = 0;
    if (!readUInt32(stream.get(), magic) || magic != kArchiveMagic) {
        if (engine_)
            engine_->debugPrint("Archive file has invalid magic number.  %s\n", path.c_str());
        return false;
    }
    uint16_t version = 0;
    uint16_t reserved = 0;
    const bool haveVersion = readUInt16(stream.get(), version) && readUInt16(stream.get(), reserved);
    if (!haveVersion || version != kArchiveVersion || reserved != 0) {
        if (engine_)
            engine_->debugPrint("Archive file has invalid version number. %s\n", path.c_str());
        return false;
    }
    if (!readUInt32(stream.get(), tocOffset_)) {
        if (engine_)
            engine_->debugPrint("Archive file header is truncated. %s\n", path.c_str());
        return false;
    }
    // The file's size bounds the table and every entry in it.
    if (!stream->seek(0, SEEK_FROM_END) || stream->tell() < 0) {
        if (engine_)
            engine_->debugPrint("Archive file size cannot be read. %s\n", path.c_str());
        return false;
    }
    fileSize_ = static_cast<uint64_t>(stream->tell());
    // Dropping this reference leaves the pool as the only holder. The stream is then idle, and
    // loadToc's acquireStream takes it again instead of opening a second file.
    stream.reset();  // back to the pool
    return loadToc();
}

bool ArchiveLoader::loadToc()
{
    RefPtr<RandomAccessInputStream> stream = acquireStream();
    if (!stream) {
        if (engine_)
            engine_->debugPrint("Archive file not open to read TOC.\n");
        return false;
    }
    // The table header must lie inside the file, and its offset must fit the int32_t that seek
    // takes. For example, offset 990 in a 1000-byte file fails because 990 + 24 > 1000.
    if (static_cast<uint64_t>(tocOffset_) + kArchiveTocHeaderSize > fileSize_ ||
        tocOffset_ > static_cast<uint32_t>(INT32_MAX) ||
        !stream->seek(static_cast<int32_t>(tocOffset_), SEEK_FROM_START)) {
        if (engine_)
            engine_->debugPrint("Unable to access Archive TOC.\n");
        return false;
    }
    RefPtr<ArchiveToc> toc = new ArchiveToc;
    // Stored before the read and reset on failure, so a failed mount leaves getToc null.
    toc_ = toc;
    if (!toc->read(stream.get(), fileSize_, engine_)) {
        toc_.reset();
        if (engine_)
            engine_->debugPrint("Unable to read Archive TOC.\n");
        return false;
    }
    return true;
}

ArchiveDigestState ArchiveLoader::verifyEntry(const ArchiveEntry& entry)
{
    // isClosed here means no pooled stream could be had, which is reported as Unchecked rather
    // than as a mismatch.
    RefPtr<ArchiveInputStream> stream = new ArchiveInputStream(this, entry);
    if (stream->isClosed())
        return ArchiveDigestState::Unchecked;
    Md5Context md5;
    md5Init(md5, kArchiveDigestSeed);
    std::vector<unsigned char> block(4096);
    uint32_t left = entry.size;
    while (left > 0) {
        // The entry is read in blocks of at most 4096 bytes: a 10000-byte entry is read as 4096,
        // 4096 and 1808.
        const int32_t want = static_cast<int32_t>(left < block.size() ? left : block.size());
        const int32_t n = stream->read(block.data(), want);
        if (n <= 0)
            break;  // truncated file: the digest cannot match
        md5Update(md5, block.data(), static_cast<std::size_t>(n));
        left -= static_cast<uint32_t>(n);
    }
    // Gives the pooled stream back before the outcome is worked out.
    stream->close();
    if (left > 0)
        return ArchiveDigestState::Differs;
    md5Final(md5);
    return std::memcmp(md5.digest, entry.digest, 16) == 0 ? ArchiveDigestState::Matches
                                                          : ArchiveDigestState::Differs;
}

ArchiveInputStream* ArchiveLoader::openEntry(const std::string& name, bool check)
{
    const ArchiveEntry* entry = toc_ ? toc_->find(name) : nullptr;
    if (!entry) {
        if (engine_)
            engine_->debugPrint("%s not found in Archive.\n", name.c_str());
        return nullptr;
    }
    if (check) {
        // Digested once per run: a music file or a large image opened again
        // is not read twice more.
        ArchiveDigestState state = entry->digestState.load(std::memory_order_acquire);
        // Two threads can both see Unchecked and both digest the entry; each stores its own
        // outcome.
        if (state == ArchiveDigestState::Unchecked) {
            state = verifyEntry(*entry);
            // Unchecked is not stored, so a later checked open tries the digest again.
            if (state != ArchiveDigestState::Unchecked)
                entry->digestState.store(state, std::memory_order_release);
        }
        if (state != ArchiveDigestState::Matches) {
            if (engine_)
                engine_->debugPrint(state == ArchiveDigestState::Differs
                                        ? "Archive entry %s does not match its digest.\n"
                                        : "Archive entry %s cannot be read to check its digest.\n",
                                    name.c_str());
            // Differs is remembered, so every later checked open of the same entry comes back to
            // this report.
            reportFatalError(kUnspecifiedLocation, 0, ERROR_ACTION_ALL, "Invalid Archive Detected!");
        }
    }
    // Returned with reference count 0 for the caller to own. A stream that found no pooled file is
    // deleted here instead.
    auto* stream = new ArchiveInputStream(this, *entry);
    if (stream->isClosed()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

void ArchiveLoader::close()
{
    toc_.reset();
    bool lent = false;
    {
        CriticalSectionLock guard(&poolLock_);
        // A pooled stream with more than the pool's one reference is still lent to an entry
        // stream.
        for (const auto& [address, stream] : pool_)
            if (stream->getRefCount() > 1)
                lent = true;
        pool_.clear();
    }
    // Reported only after the pool is cleared and the lock released, so the report does not run
    // under poolLock_.
    if (lent)
        reportFatalError(kUnspecifiedLocation, 0, ERROR_ACTION_ALL,
                         "CLOSING ARCHIVE WHILE IT HAS OPEN STREAMS!!!!\n");
}

} // namespace engine
