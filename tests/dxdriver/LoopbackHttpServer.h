// A tiny HTTP server for tests: listens on 127.0.0.1 at an ephemeral port and
// serves one connection at a time on its own thread. Each request's head is
// recorded and handed to the test's handler, which writes the answer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dxdrivertest {

class LoopbackHttpServer {
public:
    // Called on the server thread with the connected socket and the request
    // head (request line and headers); the socket is closed afterwards.
    using Handler = std::function<void(LoopbackHttpServer& server, int socket, const std::string& request)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<std::string> requests() const;

    // Writes all bytes (false when the peer has gone).
    static bool send(int socket, const std::string& bytes);
    // A whole response with Content-Length and "Connection: close".
    static std::string response(int status, const std::string& body, const std::string& extraHeaders = "");
    // Waits until the server stops or the time is up (handlers that stall).
    void waitForStop(int milliseconds);

private:
    void run();

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::condition_variable stopped_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace dxdrivertest
