// One HTTP or HTTPS request over libcurl, pulled by its reader: the response
// body is fetched as the reader asks for it (the transfer pauses while a
// bounded buffer is full). Only http and https are allowed, redirects
// included; TLS certificates and host names are verified; a connection that
// cannot be made in time, or that goes silent while reading, fails.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace dxdriver {

class CurlTransfer {
public:
    struct Options {
        long connectTimeoutMs = 15000;
        // How long the server may stay silent: before the response's
        // headers (after connecting) and between bytes of the body.
        long readTimeoutMs = 30000;
        // When false, asks every cache on the way for a fresh copy.
        bool useCache = true;
        std::string userAgent = "Dunmor Game";
    };

    CurlTransfer() = default;
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Sends the request and waits for the response's headers. False with the
    // reason when the URL is not http or https, the request fails or the
    // server answers with an error status (400 and above).
    bool start(const std::string& url, const Options& options, std::string& error);
    // Up to count bytes of the body; 0 at its end or once closed. Throws
    // engine::IOException (with an errno code) when the network fails.
    int32_t read(void* buffer, int32_t count);
    void close();

    bool isOpen() const { return easy_ != nullptr; }
    long responseCode() const;

    // True for URLs whose scheme is http or https (any case).
    static bool isSupportedUrl(const std::string& url);
    // The errno code that stands for a libcurl result.
    static int errnoForResult(int curlCode);

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    using Clock = std::chrono::steady_clock;

    // Runs the transfer once, then waits a little on its sockets while the
    // caller has nothing yet (body bytes, or the response's headers). Ends
    // the transfer as timed out when nothing arrived since quietSince plus
    // the allowed silence.
    void pump(bool wantBody, Clock::time_point quietSince, long silenceMs);
    std::size_t available() const { return body_.size() - readPos_; }
    std::string errorText() const;

    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    struct curl_slist* headers_ = nullptr;
    std::string body_;
    std::size_t readPos_ = 0;
    bool paused_ = false;
    bool headersDone_ = false;
    bool done_ = false;
    int result_ = 0;
    long readTimeoutMs_ = 0;
    Clock::time_point lastActivity_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace dxdriver
