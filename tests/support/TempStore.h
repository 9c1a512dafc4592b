// The user's store in a temporary database for one scope: keys opened under
// root 1 land there, and on leaving every database is closed and the default
// path put back (release every key before). Header-only: the test links
// dxdriver.
#pragma once

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "tests/support/TempDir.h"

#include <string>

namespace testsupport {

class TempStore {
public:
    TempStore()
    {
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, dir_.file("user.sqlite"));
    }
    ~TempStore()
    {
        dxdriver::RegistryStore::closeAll();
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    // A user key "Software\" + path (count 0: the caller takes the first reference).
    static engine::PersistKey* openUserKey(const std::string& path)
    {
        return dxdriver::openRegistryRootKey(dxdriver::RegistryStore::ROOT_USER, path);
    }
    // Closes the databases as a new run would find them.
    static void reopen() { dxdriver::RegistryStore::closeAll(); }

private:
    TempDir dir_;
};

} // namespace testsupport
