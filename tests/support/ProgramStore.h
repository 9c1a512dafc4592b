// Reads and seeds the game's store in a program's home folder between runs,
// through our own store code. Header-only: the tests link dxdriver.
#pragma once

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// Works on a key of the store in the home folder (VH_HOME) as the game reads
// it at its next start; the store is closed again afterwards.
inline void withStoreKey(const std::string& home, const std::string& path,
                         const std::function<void(engine::PersistKey*)>& action)
{
    std::filesystem::create_directories(home);
    dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER,
                                             (std::filesystem::path(home) / "store-user.sqlite").string());
    {
        RefPtr<engine::PersistKey> key(dxdriver::openRegistryRootKey(dxdriver::RegistryStore::ROOT_USER, path));
        EXPECT_TRUE(key) << "the store key " << path;
        if (key)
            action(key.get());
    }
    dxdriver::RegistryStore::closeAll();
    dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
}

} // namespace testsupport
