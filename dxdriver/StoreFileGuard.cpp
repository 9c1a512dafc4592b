/*
 * Checks a database file and its write-ahead log before the database library opens them, and keeps
 * a copy of the log when its saves might be lost. prepare refuses a log holding data beside a
 * missing or empty database, and a file that doesn't start with the database header. For a
 * non-empty log it then reads the header, finds the last frame of the latest run and copies the
 * log to a new file. finish compares the frames the open replayed with that count and marks the
 * copy kept, with a warning, when some were not replayed; the destructor deletes any copy not
 * kept. An empty path or ":memory:" turns every check off.
 */
#include "dxdriver/StoreFileGuard.h"

#include "dxdriver/WriteAll.h"
#include "engine/Engine.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dxdriver {

namespace {

// The write-ahead log's layout: a 32-byte header, then frames of a 24-byte
// header and one page. Header and frame fields are big-endian.
constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr uint32_t kLogMagic = 0x377f0682u; // the low bit picks the checksum's byte order
// Compared exactly with the header's second word, while the first word is compared with its low
// bit masked off.
constexpr uint32_t kLogVersion = 3007000u;
// Copies of one log get these numbers at most.
constexpr int kMaxCopies = 999;

// The format attribute lets the compiler check callers' arguments against the printf-style format.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends the message to the engine's log when an engine exists, otherwise to stderr.
void logLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (engine::Engine* e = engine::getEngine())
        e->vlog(format, args);
    else
        std::vfprintf(stderr, format, args);
    va_end(args);
}

// Bytes 01 02 03 04 read as 0x01020304 here and as 0x04030201 in littleEndian32.
uint32_t bigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

uint32_t littleEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[0]);
}

// The log's own checksum over the first 24 bytes of its header.
bool headerChecksumMatches(const unsigned char header[kLogHeaderSize], bool bigEndianSums)
{
    // Three steps over pairs of words in bytes 0..23, each folding one word into s0 and the next
    // into s1 with 32-bit wraparound. The words are read in the byte order the magic's low bit
    // selects, but the two stored sums at 24 and 28 are always read big-endian.
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    for (std::size_t i = 0; i < 24; i += 8) {
        const unsigned char* words = header + i;
        const uint32_t x0 = bigEndianSums ? bigEndian32(words) : littleEndian32(words);
        const uint32_t x1 = bigEndianSums ? bigEndian32(words + 4) : littleEndian32(words + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    return s0 == bigEndian32(header + 24) && s1 == bigEndian32(header + 28);
}

// Reads exactly size bytes at offset, retrying after EINTR and continuing after short reads; an
// error, or end of file before size bytes, gives false.
bool readAt(int fd, unsigned char* out, std::size_t size, uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// An empty or missing file, or one that starts with the database header.
bool looksLikeDatabase(const std::string& path)
{
    // Sixteen bytes, the text plus its terminating zero, all of them compared.
    static const char kHeader[16] = "SQLite format 3";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return true; // missing (or unreadable: the open reports why)
    char start[sizeof kHeader];
    const std::size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    // Zero bytes counts as empty; a file with 1 to 15 bytes, or with 16 that differ, is refused.
    return got == 0 || (got == sizeof start && std::memcmp(start, kHeader, sizeof kHeader) == 0);
}

} // namespace

// ":memory:" clears the path so every later step treats the store as having no file; otherwise the
// log path is the database path plus "-wal".
StoreFileGuard::StoreFileGuard(std::string databasePath) : databasePath_(std::move(databasePath))
{
    if (databasePath_ == ":memory:")
        databasePath_.clear();
    if (!databasePath_.empty())
        logPath_ = databasePath_ + "-wal";
}

// Removes the copy unless finish chose to keep it; a failed copyLog has already cleared copyPath_,
// so nothing is removed then.
StoreFileGuard::~StoreFileGuard()
{
    if (!copyPath_.empty() && !keepCopy_)
        ::unlink(copyPath_.c_str());
}

// Must run before the database is opened. A log that is not a regular file counts as size 0. The
// two content refusals set refusedForContents_, and a failed copy does not.
bool StoreFileGuard::prepare(std::string& error)
{
    if (databasePath_.empty())
        return true;
    struct stat database;
    const bool databaseExists = ::stat(databasePath_.c_str(), &database) == 0;
    struct stat logFile;
    logSize_ = ::stat(logPath_.c_str(), &logFile) == 0 && S_ISREG(logFile.st_mode) ? static_cast<uint64_t>(logFile.st_size)
                                                                                 : 0;
    emptyDatabase_ = databaseExists && S_ISREG(database.st_mode) && database.st_size == 0;

    if (logSize_ > 0 && (!databaseExists || emptyDatabase_)) {
        // The database would start afresh and delete the log with the saves in it.
        error = std::string(databaseExists ? "the file is empty" : "the file is missing") + " but its log " +
                logPath_ + " holds " + std::to_string(logSize_) + " bytes of saved data";
        refusedForContents_ = true;
        return false;
    }
    if (!looksLikeDatabase(databasePath_)) {
        // The database library would take a short file for an empty one and
        // write over it.
        error = sqlite3_errstr(SQLITE_NOTADB);
        refusedForContents_ = true;
        return false;
    }
    // An empty or absent log needs no inspection and no copy.
    if (logSize_ == 0)
        return true;
    inspectLog();
    return copyLog(error);
}

// Starts from a damaged header and no frames, which stays the result if the log can't be opened or
// its header read. A valid header needs the magic with its low bit masked, the version, a
// power-of-two page size from 512 to 65536 (4096 & 4095 is 0) and a matching checksum.
void StoreFileGuard::inspectLog()
{
    logHeaderDamaged_ = true;
    framesWritten_ = 0;
    const int fd = ::open(logPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    unsigned char header[kLogHeaderSize];
    if (readAt(fd, header, sizeof header, 0)) {
        const uint32_t magic = bigEndian32(header);
        const uint32_t pageSize = bigEndian32(header + 8);
        logHeaderDamaged_ = (magic & ~1u) != kLogMagic || bigEndian32(header + 4) != kLogVersion ||
                            pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0 ||
                            !headerChecksumMatches(header, (magic & 1u) != 0);
        if (!logHeaderDamaged_) {
            // A frame belongs to the last run when it carries the header's
            // salts; frames of earlier runs of a reused log carry others. A
            // frame cut short can only come from damage.
            const uint64_t frameSize = kFrameHeaderSize + pageSize;
            // framesWritten_ ends as the 1-based position of the last frame that matches the
            // salts, is cut short or can't be read; it is not a count of matching frames. With
            // 4096-byte pages, frames are 4120 bytes. If frames 0 and 1 match and frame 2 carries
            // other salts the result is 2, and it is 3 if frame 2 is cut short instead.
            for (uint64_t index = 0, offset = kLogHeaderSize; offset < logSize_; ++index, offset += frameSize) {
                unsigned char frame[kFrameHeaderSize];
                if (logSize_ - offset < frameSize || !readAt(fd, frame, sizeof frame, offset) ||
                    std::memcmp(frame + 8, header + 16, 8) == 0)
                    framesWritten_ = index + 1;
            }
        }
    }
    ::close(fd);
}

bool StoreFileGuard::copyLog(std::string& error)
{
    const int in = ::open(logPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "cannot read its log " + logPath_ + " (" + std::strerror(errno) + ")";
        return false;
    }
    int out = -1;
    // Tries .kept, then .kept-2 up to .kept-999 with O_EXCL, so an existing copy is never written
    // over; any open error other than EEXIST ends the search.
    for (int number = 1; number <= kMaxCopies && out < 0; ++number) {
        // Appended piece by piece: g++ 12 at -O3 takes "-" + std::to_string(...)
        // for an overlapping copy (-Wrestrict) and the optimised build stops.
        copyPath_ = logPath_ + ".kept";
        if (number > 1)
            copyPath_.append("-").append(std::to_string(number));
        out = ::open(copyPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        error = "cannot keep a copy of its log " + logPath_ + " (" + std::strerror(errno) + ")";
        copyPath_.clear();
        ::close(in);
        return false;
    }
    unsigned char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    // fsync runs even after a failed read or write. copyError keeps errno from before close, which
    // is either the fsync's error or an earlier failure's.
    ok = ::fsync(out) == 0 && ok;
    const int copyError = errno;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    // A partial copy is removed and its path cleared, so finish and the destructor see no copy.
    if (!ok) {
        error = "cannot keep a copy of its log " + logPath_ + " as " + copyPath_ + " (" + std::strerror(copyError) +
                ")";
        ::unlink(copyPath_.c_str());
        copyPath_.clear();
        return false;
    }
    return true;
}

// Called after the open with the frame count the replay reported, a negative count counting as 0.
// Only a log that was copied can be kept.
void StoreFileGuard::finish(int64_t framesReplayed)
{
    finished_ = true;
    if (emptyDatabase_)
        logLine("The saved-data store %s was an empty file; a new store was started\n", databasePath_.c_str());
    if (logSize_ == 0 || copyPath_.empty())
        return;
    const uint64_t replayed = framesReplayed > 0 ? static_cast<uint64_t>(framesReplayed) : 0;
    if (logHeaderDamaged_) {
        // With a damaged header the frames were not counted, so the copy is kept only when nothing
        // at all was replayed.
        keepCopy_ = replayed == 0;
        if (keepCopy_)
            logLine("WARNING: the saved-data log %s has a damaged header and none of it was replayed; the saves it "
                "held are not in the store. A copy of the log is kept as %s\n",
                logPath_.c_str(), copyPath_.c_str());
    } else if (framesWritten_ > replayed) {
        // Example: 5 frames written and 3 replayed keeps the copy and logs "3 of 5".
        keepCopy_ = true;
        logLine("WARNING: the saved-data log %s was not replayed whole (%llu of %llu frames); the last saves it held "
            "are not in the store. A copy of the log is kept as %s\n",
            logPath_.c_str(), static_cast<unsigned long long>(replayed),
            static_cast<unsigned long long>(framesWritten_), copyPath_.c_str());
    }
}

// Wording for messages about the store: once finish has run, the log has been replayed into the
// file, so nothing is called untouched.
std::string StoreFileGuard::untouchedText() const
{
    if (finished_)
        return std::string(); // its log has been written into it
    return logSize_ > 0 ? "the file and its log were left untouched" : "the file was left untouched";
}

} // namespace dxdriver
