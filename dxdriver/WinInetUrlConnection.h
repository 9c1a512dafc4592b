// A connection to an http or https URL (the engine's openUrl), read over
// libcurl. Opening sends the request and waits for the response's headers;
// the body is then read through one InetInputStream.
#pragma once

#include "dxdriver/CurlTransfer.h"
#include "dxdriver/InetInputStream.h"
#include "engine/RefPtr.h"
#include "engine/UrlConnection.h"

#include <memory>
#include <string>

namespace dxdriver {

class WinInetUrlConnection : public engine::UrlConnection {
public:
    explicit WinInetUrlConnection(std::string url) : url_(std::move(url)) {}
    // Closes the transfer and releases the stream.
    ~WinInetUrlConnection() override;
    WinInetUrlConnection(const WinInetUrlConnection&) = delete;
    WinInetUrlConnection& operator=(const WinInetUrlConnection&) = delete;

    // False when already open. A failure logs "Failed to open URL [%s] : %s\n".
    bool open() override;
    // Opens when needed; null when the URL is not open, otherwise the same
    // stream on every call.
    engine::InputStream* getInputStream() override;

    // Time-outs for the next open: connecting, and the server's silence
    // while answering and while the body is read.
    void setTimeouts(long connectMs, long readMs);
    const std::string& getUrl() const { return url_; }
    bool isOpen() const { return transfer_ != nullptr; }

private:
    std::string url_;
    std::shared_ptr<CurlTransfer> transfer_;
    RefPtr<InetInputStream> stream_;
    CurlTransfer::Options options_;
};

// The engine's openUrl: a new connection (reference count 0), not yet opened.
engine::UrlConnection* openUrlConnection(const std::string& url);

} // namespace dxdriver
