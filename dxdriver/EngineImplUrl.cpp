// URL connections over the network library (http and https only).
#include "dxdriver/EngineImpl.h"

#include "dxdriver/WinInetUrlConnection.h"

namespace dxdriver {

engine::UrlConnection* EngineImpl::openUrl(const std::string& url)
{
    return openUrlConnection(url);
}

} // namespace dxdriver
