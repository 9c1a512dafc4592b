/*
 * Keeps one running copy per product with an exclusive flock on a lock file and a Unix stream
 * socket beside it. claim tries the lock without blocking. The winner keeps the lock descriptor
 * open for its whole life and binds a nonblocking listening socket. A loser connects to that
 * socket, sends one byte and reports AlreadyRunning. The first copy later drains waiting
 * connections with takeNotify, counting only those from the same effective user. The destructor
 * closes and unlinks the socket before closing the lock descriptor, which releases the lock.
 */
#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace plat {

namespace {

// Fails when the path and its terminating zero would not fit in sun_path, since a shortened path
// would name another file.
bool socketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void sleepMs(long ms)
{
    // The milliseconds go straight into the nanoseconds field, so ms must stay below 1000; the 25
    // passed here gives 25,000,000 ns.
    timespec ts{0, ms * 1000000L};
    nanosleep(&ts, nullptr);
}

} // namespace

SingleInstance::SingleInstance(std::string folder, std::string product)
    : folder_(std::move(folder)), product_(std::move(product))
{
}

SingleInstance::~SingleInstance()
{
    if (listenFd_ >= 0) {
        close(listenFd_);
        // The socket file is removed while the lock is still held, so a copy that takes the lock
        // afterwards never loses its own new socket file.
        unlink(socketPath().c_str());
    }
    if (lockFd_ >= 0) {
        close(lockFd_); // releases the lock
    }
}

std::string SingleInstance::lockPath() const
{
    return folder_ + "/" + product_ + "Mutex.lock";
}

std::string SingleInstance::socketPath() const
{
    return folder_ + "/" + product_ + "Notify.sock";
}

SingleInstance::Result SingleInstance::claim()
{
    // Calling claim again after winning does nothing and answers First again.
    if (lockFd_ >= 0) {
        return Result::First;
    }
    error_.clear();
    const std::string lock = lockPath();
    // O_CREAT makes the file on first use, and mode 0600 keeps it to this user. O_CLOEXEC stops
    // programs this process starts from inheriting the descriptor, and with it the lock.
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = "cannot open " + lock + ": " + std::strerror(errno);
        return Result::Unchecked;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        // Only EWOULDBLOCK means another copy holds the lock. Any other error leaves the question
        // open, so the result is Unchecked.
        if (err == EWOULDBLOCK) {
            notifyFirstCopy();
            return Result::AlreadyRunning;
        }
        error_ = "cannot lock " + lock + ": " + std::strerror(err);
        return Result::Unchecked;
    }
    lockFd_ = fd;
    // If listening fails, error_ is set but the result is still First; the lock alone keeps other
    // copies out.
    listen();
    return Result::First;
}

bool SingleInstance::listen()
{
    const std::string path = socketPath();
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        error_ = "socket path too long: " + path;
        return false;
    }
    // The lock is ours, so a socket file left here belongs to a copy that died.
    unlink(path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error_ = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        error_ = "cannot listen on " + path + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    listenFd_ = fd;
    return true;
}

void SingleInstance::notifyFirstCopy()
{
    sockaddr_un address;
    if (!socketAddress(socketPath(), address)) {
        error_ = "socket path too long: " + socketPath();
        return;
    }
    // The first copy may hold the lock but not listen yet: try for a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error_ = std::string("socket: ") + std::strerror(errno);
            return;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const char request = 'R';
            // The first copy may have hung up already: that must not end this one.
            [[maybe_unused]] ssize_t written = send(fd, &request, 1, MSG_NOSIGNAL);
            close(fd);
            return;
        }
        const int err = errno;
        close(fd);
        // ENOENT (no socket file yet) and ECONNREFUSED (a file with nobody listening) are what a
        // copy that is still starting looks like. Any other error stops the attempts.
        if (err != ENOENT && err != ECONNREFUSED) {
            error_ = "cannot notify the running copy: " + std::string(std::strerror(err));
            return;
        }
        sleepMs(25);
    }
    error_ = "the running copy does not listen";
}

bool SingleInstance::takeNotify()
{
    if (listenFd_ < 0) {
        return false;
    }
    bool notified = false;
    for (;;) {
        // The listening socket is nonblocking, so accept4 fails once the queue is empty. Accepted
        // sockets are closed without reading the byte that was sent.
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            break; // EAGAIN: nothing more waits
        }
        ucred peer{};
        socklen_t length = sizeof peer;
        // SO_PEERCRED gives the connecting process's credentials. Connections from other users are
        // accepted and dropped but do not count as a notify.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid()) {
            notified = true;
        }
        close(fd);
    }
    return notified;
}

} // namespace plat
