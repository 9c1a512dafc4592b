// A test program run in a child process with environment changes of its own,
// killed when the test lets go of it before it ended.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

class ChildProcess {
public:
    static constexpr int kStillRunning = -1000;

    // Starts program with the arguments; env holds changes to this process's
    // environment ("NAME=value" sets, a bare "NAME" removes). A non-empty
    // folder becomes the child's working folder; a non-empty output file
    // (made anew) takes what the child prints on its standard output.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& env, const std::string& folder = std::string(),
                 const std::string& output = std::string());
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    // The exit code (-signal when killed), or kStillRunning when it did not end in time.
    int wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(60000));
    bool running() { return wait(std::chrono::milliseconds(0)) == kStillRunning; }
    // The processor time (user and system, in seconds) the child used, once
    // it has ended and been waited for; 0 before.
    double cpuSeconds() const { return cpuSeconds_; }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = 0;
    double cpuSeconds_ = 0.0;
};

// The first line a shell command prints, without its line end.
std::string firstLineOf(const std::string& command);

} // namespace testsupport
