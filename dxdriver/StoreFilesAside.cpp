#include "dxdriver/StoreFilesAside.h"

#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace dxdriver {

namespace {

// The files of one database: the database, its log and the log's index.
constexpr const char* kStoreFileSuffixes[] = {"", "-wal", "-shm"};
// Kept copies of one store get these numbers at most.
constexpr int kMaxKeptStores = 999;

bool fileExists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

// A file system without a rename that never replaces gets a second link to
// the file, then loses the old one.
bool StoreFilesAside::renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    if (::unlink(from.c_str()) == 0)
        return true;
    const int unlinkError = errno;
    ::unlink(to.c_str());
    errno = unlinkError;
    return false;
}

bool StoreFilesAside::setAside(const std::string& path, const RenameFile& rename, std::string& keptPath,
                               std::string& error)
{
    // An empty log holds no saves: the refused open itself may have made it,
    // with its index. Neither goes aside with the file.
    struct stat logInfo;
    if (::lstat((path + "-wal").c_str(), &logInfo) == 0 && S_ISREG(logInfo.st_mode) && logInfo.st_size == 0) {
        ::unlink((path + "-wal").c_str());
        ::unlink((path + "-shm").c_str());
    }
    constexpr std::size_t kFiles = std::size(kStoreFileSuffixes);
    bool present[kFiles];
    for (std::size_t i = 0; i < kFiles; ++i)
        present[i] = fileExists(path + kStoreFileSuffixes[i]);
    for (int number = 1; number <= kMaxKeptStores; ++number) {
        std::string kept = path + ".kept";
        if (number > 1)
            kept.append("-").append(std::to_string(number));
        bool taken = false;
        for (const char* suffix : kStoreFileSuffixes)
            taken = taken || fileExists(kept + suffix);
        if (taken)
            continue;
        std::size_t moved = 0;
        int moveError = 0;
        for (; moved < kFiles; ++moved) {
            if (present[moved] && !rename(path + kStoreFileSuffixes[moved], kept + kStoreFileSuffixes[moved])) {
                moveError = errno;
                break;
            }
        }
        if (moved == kFiles) {
            keptPath = present[0] ? kept : kept + kStoreFileSuffixes[1];
            return true;
        }
        const std::string failedFrom = path + kStoreFileSuffixes[moved];
        const std::string failedTo = kept + kStoreFileSuffixes[moved];
        // Put back what was moved: the store stays as it was found. What
        // stays under the kept name is named, and nothing more is tried.
        std::string notPutBack;
        while (moved-- > 0) {
            if (!present[moved] || rename(kept + kStoreFileSuffixes[moved], path + kStoreFileSuffixes[moved]))
                continue;
            const int putBackError = errno;
            notPutBack.append("; ").append(path).append(kStoreFileSuffixes[moved]);
            notPutBack.append(" could not be put back (").append(std::strerror(putBackError));
            notPutBack.append(") and is now ").append(kept).append(kStoreFileSuffixes[moved]);
        }
        if (moveError == EEXIST && notPutBack.empty())
            continue; // the name was taken meanwhile: the next one
        error = "cannot move " + failedFrom + " to " + failedTo + " (" + std::strerror(moveError) + ")" + notPutBack;
        return false;
    }
    error = "no free name to keep " + path + " under";
    return false;
}

} // namespace dxdriver
