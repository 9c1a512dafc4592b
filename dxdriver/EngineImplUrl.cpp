// URL connections. Until the URL streams are wired in, none can be opened.
#include "dxdriver/EngineImpl.h"

namespace dxdriver {

engine::UrlConnection* EngineImpl::openUrl(const std::string& url)
{
    log("openUrl: URL connections are not available (%s)\n", url.c_str());
    return nullptr;
}

} // namespace dxdriver
