/*
 * Gives each X display its own lock file and holds an exclusive flock on it for the lifetime of
 * the object.
 */
#include "tests/support/DisplayLock.h"

#include <cctype>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testsupport {

std::string DisplayLock::lockPath(const std::string& display)
{
    std::string name = "/tmp/vh-display-";
    // Every character that is not alphanumeric becomes '_', so ":0.0" gives
    // "/tmp/vh-display-_0_0.lock".
    for (char c : display)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + ".lock";
}

DisplayLock::DisplayLock(const std::string& display)
{
    std::string name = display;
    if (name.empty()) {
        const char* env = std::getenv("DISPLAY");
        name = env ? env : "";
    }
    fd_ = open(lockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock blocks until the other holder closes its descriptor. If open fails, the test runs
    // without the lock.
    if (fd_ >= 0)
        flock(fd_, LOCK_EX);
}

DisplayLock::~DisplayLock()
{
    if (fd_ >= 0)
        close(fd_);
}

} // namespace testsupport
