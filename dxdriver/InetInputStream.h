// The body of an opened URL as an input stream. The transfer belongs to the
// connection; once the connection is gone, the stream reads nothing.
#pragma once

#include "engine/InputStream.h"

#include <memory>

namespace dxdriver {

class CurlTransfer;

class InetInputStream : public engine::InputStream {
public:
    explicit InetInputStream(std::weak_ptr<CurlTransfer> transfer) : transfer_(std::move(transfer)) {}

    // Up to count bytes; 0 at the end. Throws engine::IOException (errno
    // code) when the network fails.
    int32_t read(void* buffer, int32_t count) override;
    // Does nothing and succeeds: the connection closes the transfer.
    bool close() override { return true; }

private:
    std::weak_ptr<CurlTransfer> transfer_;
};

} // namespace dxdriver
