// One running copy per product name. The first copy holds an exclusive lock
// on <folder>/<product>Mutex.lock for its whole life and listens on the Unix
// socket <folder>/<product>Notify.sock; a second copy finds the lock taken,
// connects to the socket (the notify) and reports that another copy runs.
#pragma once

#include <string>

namespace plat {

class SingleInstance {
public:
    enum class Result {
        First,          // this is the only copy; it holds the lock
        AlreadyRunning, // another copy holds the lock and was notified
        Unchecked,      // the lock could not be tried; run as if first
    };

    SingleInstance(std::string folder, std::string product);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Result claim();
    // First copy: accepts every waiting connection and answers true when one
    // of them came from a process of this user (a request to restore and
    // raise). Never blocks.
    bool takeNotify();
    // The listening socket (-1 when none), for waiting on it with poll.
    int notifyFd() const { return listenFd_; }
    // What went wrong, also when claim still answered First (no notify socket).
    const std::string& errorText() const { return error_; }

    std::string lockPath() const;
    std::string socketPath() const;

private:
    bool listen();
    void notifyFirstCopy();

    std::string folder_;
    std::string product_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::string error_;
};

} // namespace plat
