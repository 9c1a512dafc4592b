// The persistent store. Until the store is wired in, no key can be opened:
// each call logs and answers null.
#include "dxdriver/EngineImpl.h"

namespace dxdriver {

engine::PersistKey* EngineImpl::openRootKey(int root, const std::string& path)
{
    log("openRootKey: the persistent store is not available (%d, %s)\n", root, path.c_str());
    return nullptr;
}

engine::PersistKey* EngineImpl::openChildKey(engine::PersistKey*, const std::string& name)
{
    log("openChildKey: the persistent store is not available (%s)\n", name.c_str());
    return nullptr;
}

} // namespace dxdriver
