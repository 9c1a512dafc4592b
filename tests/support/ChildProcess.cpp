/*
 * Starts a test program in a forked child with an edited copy of this process's environment, an
 * optional working folder and an optional file for its standard output. The parent then polls it
 * through wait, which stores the exit status and the child's processor time once it has ended. The
 * destructor kills and reaps a child that was never seen to end. firstLineOf runs a shell command
 * and keeps only the first line it prints.
 */
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const std::string& folder,
                           const std::string& output)
{
    std::vector<std::string> environment;
    // An inherited entry is dropped when any change has the same name, whether the change sets it
    // or removes it. For example, a bare "HOME" matches "HOME=/root" because find('=') gives npos
    // and substr then takes the whole change.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& change : env)
            replaced = replaced || change.substr(0, change.find('=')) == name;
        if (!replaced)
            environment.push_back(entry);
    }
    // Only changes with '=' are added, so a bare name ends up removed and not set.
    for (const std::string& change : env)
        if (change.find('=') != std::string::npos)
            environment.push_back(change);

    // The argument and environment arrays are built before fork, so the child only makes system
    // calls between fork and execve and allocates nothing.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // If fork fails, pid_ stays negative; wait then returns kStillRunning and the destructor does
    // nothing.
    pid_ = fork();
    if (pid_ == 0) {
        // The parent's wait returns 126 when chdir or the output setup fails, and 127 when execve
        // fails.
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        if (!output.empty()) {
            // O_CLOEXEC closes only this descriptor at exec; the copy dup2 makes on standard
            // output stays open for the program.
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (out < 0 || dup2(out, STDOUT_FILENO) < 0)
                _exit(126);
        }
        execve(program.c_str(), argp.data(), envp.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    // Kills the child and reaps it, so no zombie outlives the test.
    if (pid_ > 0 && !done_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

int ChildProcess::wait(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done_) {
        int status = 0;
        struct rusage usage {};
        // With WNOHANG, wait4 returns 0 while the child runs. The rusage it fills covers only this
        // child.
        if (pid_ > 0 && wait4(pid_, &status, WNOHANG, &usage) == pid_) {
            done_ = true;
            // Adds user and system time. For example, user {1 s, 600000 µs} and system {0 s,
            // 500000 µs} give 1 + 1.1 = 2.1 seconds.
            cpuSeconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            // A child killed by SIGKILL gives -9.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            break;
        }
        // The deadline is checked after one try, so a zero timeout (running()) still polls once.
        if (pid_ <= 0 || std::chrono::steady_clock::now() > end)
            return kStillRunning;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

// Reads at most 255 characters, so a longer first line is cut off. The result is "" when popen
// fails or the command prints nothing.
std::string firstLineOf(const std::string& command)
{
    std::string line;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, p))
            line = buffer;
        pclose(p);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace testsupport
