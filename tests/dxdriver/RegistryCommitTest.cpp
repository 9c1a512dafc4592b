// The store's commit observer: told of every commit once its writes are made
// (reads of the store see them then) and again once COMMIT has returned; a
// lone write commits as a transaction of its own, a nested one only with the
// outermost, and a write that fails is never told as committed.
#include "engine/PersistTransaction.h"
#include "tests/dxdriver/RegistryTestFixture.h"
#include "tests/support/CommitWatch.h"
#include "tests/support/TempStore.h"

#include <string>
#include <vector>

namespace dxdrivertest {
namespace {

// The key's "level" at each point the store tells of.
struct LevelWatch {
    explicit LevelWatch(engine::PersistKey* key)
        : watch([this, key] { seen.push_back("committed " + std::to_string(key->getInt("level", 0))); },
                [this, key] { seen.push_back("committing " + std::to_string(key->getInt("level", 0))); })
    {
    }
    std::vector<std::string> seen;
    testsupport::CommitWatch watch;
};

} // namespace

TEST_F(RegistryTest, TheCommitObserverSeesEachWriteBeforeItsCommitAndIsToldOnceItReturned)
{
    KeyRef key = root();
    key->setInt("level", 1);
    LevelWatch watch(key.get());
    key->setInt("level", 2);
    const std::vector<std::string> lone = {"committing 2", "committed 2"};
    EXPECT_EQ(watch.seen, lone) << "a lone write commits as a transaction of its own";

    watch.seen.clear();
    {
        engine::PersistTransaction outer(key.get());
        key->setInt("level", 3);
        {
            engine::PersistTransaction inner(key.get());
            key->setInt("level", 4);
            ASSERT_TRUE(inner.commit());
        }
        key->setString("note", "x");
        EXPECT_TRUE(watch.seen.empty()) << "nothing commits before the outermost transaction";
        ASSERT_TRUE(outer.commit());
    }
    const std::vector<std::string> nested = {"committing 4", "committed 4"};
    EXPECT_EQ(watch.seen, nested);
}

TEST_F(RegistryTest, AWriteTheStoreRefusesIsNeverToldAsCommitted)
{
    KeyRef key = root();
    key->setInt("level", 1);
    key = nullptr;
    testsupport::TempStore::reopen();
    execSql(userDatabase(), "CREATE TRIGGER refuse BEFORE UPDATE ON \"values\" WHEN NEW.name = 'level'"
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    key = root();
    LevelWatch watch(key.get());
    EXPECT_FALSE(key->setInt("level", 2));
    {
        engine::PersistTransaction transaction(key.get());
        key->setInt("level", 3);
        // Rolled back on leaving the scope.
    }
    EXPECT_TRUE(watch.seen.empty());
    EXPECT_EQ(key->getInt("level", 0), 1u);
}

} // namespace dxdrivertest
