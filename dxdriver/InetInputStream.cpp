/*
 * Reads the body through a weak reference, answering 0 once the transfer is gone.
 */
#include "dxdriver/InetInputStream.h"

#include "dxdriver/CurlTransfer.h"

namespace dxdriver {

int32_t InetInputStream::read(void* buffer, int32_t count)
{
    const std::shared_ptr<CurlTransfer> transfer = transfer_.lock();
    return transfer ? transfer->read(buffer, count) : 0;
}

} // namespace dxdriver
