/*
 * Starts an Xvfb process with -displayfd pointed at a close-on-exec pipe, waits up to a fixed
 * deadline for the display number it writes there, and on success sets DISPLAY to it while
 * remembering the former value. Xvfb's stderr goes to an already unlinked temporary file, so its
 * words can be quoted when startup fails. The destructor restores DISPLAY only when the server
 * became ready, then stop ends and reaps the process. required reads CI to decide whether a
 * missing server fails or skips a test.
 */
#include "tests/support/XServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

// Xvfb writes its display number and a line end once it accepts clients.
constexpr int kStartSeconds = 20;

std::string readAll(int fd)
{
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace

bool XServer::required()
{
    const char* ci = std::getenv("CI");
    if (ci == nullptr || *ci == '\0')
        return false;
    return std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

XServer::XServer(int width, int height)
{
    int ready[2];
    // O_CLOEXEC keeps both pipe ends out of Xvfb except the copy adddup2 puts on fd 3, since a
    // dup2 copy does not keep close-on-exec.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    char errorsPath[] = "/tmp/vh-xvfb-XXXXXX";
    // Unlinked at once, the file lives on only through its descriptor; when it cannot be made,
    // Xvfb keeps the inherited stderr.
    const int errors = mkostemp(errorsPath, O_CLOEXEC);
    if (errors >= 0)
        unlink(errorsPath);

    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -displayfd 3 makes Xvfb choose a free display and write its number to fd 3; -noreset keeps
    // the server up when its last client leaves.
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must live until the spawn call is done.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errors >= 0)
        posix_spawn_file_actions_adddup2(&actions, errors, 2);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that the read below sees end of file when Xvfb exits
    // without writing.
    close(ready[1]);
    if (spawned != 0) {
        pid_ = -1;
        error_ = std::string("cannot start Xvfb: ") + std::strerror(spawned) + " (is the xvfb package installed?)";
        close(ready[0]);
        if (errors >= 0)
            close(errors);
        return;
    }

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    while (number.find('\n') == std::string::npos) {
        // The wait left is worked out again each round, so partial reads and EINTR retries all end
        // at the one 20-second deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{ready[0], POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        char buffer[32];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0)
            break;  // the server ended before it was ready
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(ready[0]);

    // A usable answer needs a line end with at least one digit before it, e.g. "5\n"; a lone "\n"
    // is rejected too.
    if (number.find('\n') == std::string::npos || number.size() < 2) {
        stop();
        std::string said;
        if (errors >= 0) {
            // Rewinds because Xvfb's writes through the duplicated descriptor moved the shared
            // file offset to the end.
            lseek(errors, 0, SEEK_SET);
            said = readAll(errors);
        }
        error_ = "Xvfb did not become ready within " + std::to_string(kStartSeconds) + " s";
        if (!said.empty())
            error_ += "; it said: " + said;
        if (errors >= 0)
            close(errors);
        return;
    }
    if (errors >= 0)
        close(errors);

    // Keeps the text before the line end, e.g. "12\n" becomes ":12".
    display_ = ":" + number.substr(0, number.find('\n'));
    const char* previous = std::getenv("DISPLAY");
    hadDisplay_ = previous != nullptr;
    if (previous != nullptr)
        previousDisplay_ = previous;
    // Changes DISPLAY for the whole process, so the programs the test starts afterwards inherit
    // the new server.
    setenv("DISPLAY", display_.c_str(), 1);
}

XServer::~XServer()
{
    // An empty display_ means startup failed before DISPLAY was touched, so there is nothing to
    // restore.
    if (!display_.empty()) {
        if (hadDisplay_)
            setenv("DISPLAY", previousDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    stop();
}

void XServer::stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // Xvfb ends at once on SIGTERM; one that does not is killed.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace testsupport
