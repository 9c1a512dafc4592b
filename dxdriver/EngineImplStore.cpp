// The persistent store: keys of the saved-data databases.
#include "dxdriver/EngineImpl.h"

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"

namespace dxdriver {

engine::PersistKey* EngineImpl::openRootKey(int root, const std::string& path)
{
    return openRegistryRootKey(root, path);
}

engine::StoreKeeping EngineImpl::keepUnusableStore(int root, std::string& storePath, std::string& keptPath,
                                                   std::string& error)
{
    // An unclaimed instance never sets the store aside: it returns NOT_KEPT with keptPath empty.
    // The error names the database path only when databasePath resolves one; otherwise error keeps
    // whatever databasePath wrote into it.
    if (instanceUnclaimed_) {
        keptPath.clear();
        storePath = RegistryStore::databasePath(root, error);
        if (!storePath.empty())
            error = storePath +
                    ": a screen-saver or settings start never sets the store aside (the game may be running beside it)";
        return engine::StoreKeeping::NOT_KEPT;
    }
    // Only a claimed instance reaches this call, which decides whether to set the database aside
    // and fills both paths and the error.
    return RegistryStore::keepUnusableStore(root, storePath, keptPath, error);
}

engine::PersistKey* EngineImpl::openChildKey(engine::PersistKey* parent, const std::string& name)
{
    return openRegistryChildKey(parent, name);
}

} // namespace dxdriver
