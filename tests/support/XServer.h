// A private X server (Xvfb) for one window test, so that window tests run in
// parallel without sharing a screen, a pointer or a keyboard focus. It picks a
// free display itself (-displayfd), points DISPLAY at it for the test and the
// programs the test starts, and goes away with the test.
#pragma once

#include <string>

#include <sys/types.h>

namespace testsupport {

class XServer {
public:
    // Starts Xvfb with a screen of that size at 24 bits; ok() tells whether it
    // runs (else error() says why).
    explicit XServer(int width = 1024, int height = 768);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return !display_.empty(); }
    // ":<number>", the value DISPLAY holds while the server runs.
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

    // True when a window test must not pass without an X server: under CI
    // (CI set to anything but "false" or "0").
    static bool required();

private:
    void stop();

    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

} // namespace testsupport

// Ends a test (or its SetUp) that has no X server to run on: a failure under
// CI, which must never pass a window test unseen; elsewhere a skip that says why.
#define VH_REQUIRE_X_SERVER(server)                                                              \
    do {                                                                                         \
        const ::testsupport::XServer& vhServer_ = (server);                                      \
        if (!vhServer_.ok()) {                                                                   \
            if (::testsupport::XServer::required())                                              \
                FAIL() << "no X server for this window test: " << vhServer_.error();             \
            else                                                                                 \
                GTEST_SKIP() << "no X server for this window test: " << vhServer_.error();       \
        }                                                                                        \
    } while (0)
