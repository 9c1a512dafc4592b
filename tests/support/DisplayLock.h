// Serialises window tests on one X server: CTest runs tests in parallel, but
// windows on one display overlap and share the pointer, so every test that
// opens a window holds this lock on the display while it runs.
#pragma once

#include <string>

namespace testsupport {

class DisplayLock {
public:
    // Locks the display named by $DISPLAY when display is empty.
    explicit DisplayLock(const std::string& display = std::string());
    ~DisplayLock();
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

    // The lock file of a display: /tmp/vh-display-<display>.lock.
    static std::string lockPath(const std::string& display);

private:
    int fd_ = -1;
};

} // namespace testsupport
