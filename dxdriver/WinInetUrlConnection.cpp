/*
 * Serves the engine's URL connection through a libcurl transfer: open starts the transfer once
 * with the stored options, and getInputStream opens on demand and returns one InetInputStream that
 * shares the transfer.
 */
#include "dxdriver/WinInetUrlConnection.h"

#include "engine/Engine.h"

#include <cstdio>

namespace dxdriver {

WinInetUrlConnection::~WinInetUrlConnection()
{
    // The transfer is closed before the reference to the stream that shares it is dropped.
    if (transfer_)
        transfer_->close();
    stream_ = nullptr;
}

void WinInetUrlConnection::setTimeouts(long connectMs, long readMs)
{
    options_.connectTimeoutMs = connectMs;
    options_.readTimeoutMs = readMs;
}

bool WinInetUrlConnection::open()
{
    if (transfer_)
        return false;
    options_.useCache = getUseCache();
    auto transfer = std::make_shared<CurlTransfer>();
    std::string error;
    // On failure transfer_ stays null, so a later open may try again.
    if (!transfer->start(url_, options_, error)) {
        if (engine::Engine* e = engine::getEngine())
            e->debugPrint("Failed to open URL [%s] : %s\n", url_.c_str(), error.c_str());
        else
            std::fprintf(stderr, "Failed to open URL [%s] : %s\n", url_.c_str(), error.c_str());
        return false;
    }
    transfer_ = std::move(transfer);
    return true;
}

engine::InputStream* WinInetUrlConnection::getInputStream()
{
    // The result of open is ignored because it is also false when the URL is already open;
    // transfer_ decides instead.
    open();
    if (!transfer_)
        return nullptr;
    if (!stream_)
        stream_ = new InetInputStream(transfer_);
    return stream_.get();
}

engine::UrlConnection* openUrlConnection(const std::string& url)
{
    return new WinInetUrlConnection(url);
}

} // namespace dxdriver
