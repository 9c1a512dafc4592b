// The persistent store: keys of the saved-data databases.
#include "dxdriver/EngineImpl.h"

#include "dxdriver/RegistryKey.h"

namespace dxdriver {

engine::PersistKey* EngineImpl::openRootKey(int root, const std::string& path)
{
    return openRegistryRootKey(root, path);
}

engine::PersistKey* EngineImpl::openChildKey(engine::PersistKey* parent, const std::string& name)
{
    return openRegistryChildKey(parent, name);
}

} // namespace dxdriver
