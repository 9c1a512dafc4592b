/*
 * Runs an HTTP server for tests that serves one connection at a time. The constructor binds a
 * loopback socket to a port the kernel picks, reads the port back and starts the serving thread.
 * run polls the listener, accepts a connection, reads the request head, records it under lock_ and
 * gives the socket to the handler before closing it. The destructor raises stopping_, wakes
 * waitForStop callers and joins the thread before closing the listener.
 */
#include "tests/dxdriver/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace dxdrivertest {

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free ephemeral port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    // Any failed step throws before the thread starts.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot listen on the loopback interface");
    port_ = ntohs(address.sin_port);
    // Started last, so port_ and listener_ are already set when run reads them.
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // Set under lock_ so that a waitForStop caller cannot check its predicate and then sleep
        // through the change.
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // Joined before the listener is closed, so run never polls a closed descriptor.
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

// Loops because send may write only part of the bytes. MSG_NOSIGNAL turns a vanished peer into an
// error instead of SIGPIPE; an error or a zero-byte send returns false.
bool LoopbackHttpServer::send(int socket, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The reason phrase is always "Status". extraHeaders must end each header with CRLF. For example,
// response(200, "ok") gives "HTTP/1.1 200 Status\r\nContent-Length: 2\r\nConnection:
// close\r\n\r\nok".
std::string LoopbackHttpServer::response(int status, const std::string& body, const std::string& extraHeaders)
{
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void LoopbackHttpServer::waitForStop(int milliseconds)
{
    std::unique_lock<std::mutex> guard(lock_);
    // The predicate guards against spurious wakeups; the wait returns at a stop or when the time
    // runs out.
    stopped_.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return stopping_.load(); });
}

void LoopbackHttpServer::run()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms timeout bounds how long an idle loop takes to notice stopping_.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        std::string head;
        char buffer[1024];
        // Reading ends at the blank line ending the head, at 64 KiB, after 300 ms of silence, or
        // when the peer closes. Any body bytes read along with the head stay in it, and an
        // incomplete head is still recorded and handled.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 300) <= 0)
                break;
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard<std::mutex> guard(lock_);
            requests_.push_back(head);
        }
        // Called without lock_ held, so the handler may call requests().
        handler_(*this, connection, head);
        ::close(connection);
    }
}

} // namespace dxdrivertest
