/*
 * Keeps one process-wide log file whose descriptor is held by the crash handler, so logFd() is the
 * only record of whether a file is open. opened_ and path_ remember the attempt; every member
 * takes the same mutex.
 */
#include "dxdriver/CrashLog.h"

#include "dxdriver/WriteAll.h"
#include "platform/CrashHandler.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dxdriver {

CrashLog& CrashLog::instance()
{
    // Never destroyed: threads and the crash handler may use it until the end.
    static CrashLog* log = new CrashLog();
    return *log;
}

void CrashLog::reset()
{
    // Called before taking the lock because close locks the same non-recursive mutex, and locking
    // it twice here would deadlock.
    close();
    std::lock_guard<std::mutex> guard(lock_);
    opened_ = false;
    path_.clear();
}

bool CrashLog::open(const std::string& path, const std::string& copyFolder, const std::string& product,
                    const std::string& header)
{
    std::lock_guard<std::mutex> guard(lock_);
    // A repeat call makes no new attempt and only reports whether the first one left a file open.
    if (opened_)
        return plat::CrashHandler::logFd() >= 0;
    opened_ = true;
    path_ = path;
    // There is no O_TRUNC: the file is emptied only once the lock is held, so a failed lock leaves
    // another process's log intact.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Held for the file's life: another copy of the program must not replace
    // the log this one is writing.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        ::close(fd);
        // opened_ stays true, so later opens do not retry until reset.
        return false;
    }
    writeAll(fd, header.data(), header.size());
    plat::CrashHandler::setCrashCopy(copyFolder.c_str(), product.c_str());
    plat::CrashHandler::setLogFile(fd, path.c_str());
    return true;
}

bool CrashLog::wasOpened() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return opened_;
}

bool CrashLog::isOpen() const
{
    return plat::CrashHandler::logFd() >= 0;
}

void CrashLog::write(const char* text, std::size_t length)
{
    std::lock_guard<std::mutex> guard(lock_);
    const int fd = plat::CrashHandler::logFd();
    if (fd >= 0)
        writeAll(fd, text, length);
}

bool CrashLog::saveLogCopy()
{
    std::lock_guard<std::mutex> guard(lock_);
    return plat::CrashHandler::saveLogCopy();
}

void CrashLog::close()
{
    std::lock_guard<std::mutex> guard(lock_);
    const int fd = plat::CrashHandler::logFd();
    if (fd >= 0) {
        // The handler stops naming the descriptor before it is closed, while the lock keeps write
        // from using it meanwhile.
        plat::CrashHandler::setLogFile(-1, nullptr);
        ::close(fd);
    }
}

} // namespace dxdriver
