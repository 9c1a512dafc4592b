// A store test: the user's and the machine's databases live in a temporary
// folder for the test, and are forgotten afterwards.
#pragma once

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <string>

namespace dxdrivertest {

using KeyRef = RefPtr<engine::PersistKey>;

class RegistryTest : public testsupport::HeadlessEngineTest {
public:
    static KeyRef root(const std::string& path = "Vendor\\Game", int id = dxdriver::RegistryStore::ROOT_USER)
    {
        return KeyRef(dxdriver::openRegistryRootKey(id, path));
    }
    static KeyRef child(engine::PersistKey* parent, const std::string& name)
    {
        return KeyRef(dxdriver::openRegistryChildKey(parent, name));
    }

protected:
    void SetUp() override
    {
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, userDatabase());
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_MACHINE, dir_.file("machine.sqlite"));
    }
    void TearDown() override
    {
        dxdriver::RegistryStore::setFaultHook(nullptr);
        dxdriver::RegistryStore::closeAll();
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_MACHINE, "");
    }

    std::string userDatabase() const { return dir_.file("user.sqlite"); }

    // Closes the databases as a new process would find them (every key must
    // have been released).
    static void reopenStores() { dxdriver::RegistryStore::closeAll(); }

    testsupport::TempDir dir_;
};

} // namespace dxdrivertest
