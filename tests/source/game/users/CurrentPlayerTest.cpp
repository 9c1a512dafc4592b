// Switching the current player's data against the real store in a temporary
// database: the key each name gets (the user list's own), the old player's
// data saved on a switch and at the end, a refused name, and a deleted
// player whose data are dropped unsaved so that no key comes back.

#include "dxdriver/RegistryKey.h"
#include "source/data/DataSet.h"
#include "engine/PersistKeyName.h"
#include "source/game/users/CurrentPlayer.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/TempStore.h"
#include "ui/UserListStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;

// The store key functions come from the registry driver; the root data set carries the default
// user data class; the user list is opened for company "V", product "G" and closed again by the
// destructor.
class CurrentPlayerTest : public testsupport::DataSetStackTest {
protected:
    CurrentPlayerTest()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        RefPtr<DataSet> root(new DataSet("root", false));
        VornhelmUserDataFactory::addDefault(*root);
        stack().push(root.get(), "");
        EXPECT_TRUE(users().open("V", "G"));
    }
    ~CurrentPlayerTest() override { users().close(); }

    static UserListStore& users() { return UserListStore::instance(); }
    static std::vector<std::string> playerKeys()
    {
        std::vector<std::string> names;
        KeyRef key(testsupport::TempStore::openUserKey("V\\G\\users"));
        EXPECT_TRUE(key && key->getChildNames(names));
        std::sort(names.begin(), names.end());
        return names;
    }
    // A player's data sit in the child "vornhelmuserdata:data" of the key named by the encoded
    // player name.
    static KeyRef dataKeyOf(const std::string& name)
    {
        KeyRef key(testsupport::TempStore::openUserKey("V\\G\\users\\" + PersistKeyName::encode(name)));
        return KeyRef(dxdriver::openRegistryChildKey(key.get(), "vornhelmuserdata:data"));
    }

    testsupport::TempStore temp;
};

// Names with a slash, a backslash, ".." and a percent sign must each get exactly the user list's
// key, named by the encoding; four keys for four names shows that none was split, merged or added.
TEST_F(CurrentPlayerTest, EachNameOpensTheUserListsOwnKeyOfThatPlayer)
{
    CurrentPlayer player("V", "G");
    const std::vector<std::string> names = {"AC/DC", "a\\b", "..", "%41"};
    for (const std::string& name : names) {
        ASSERT_TRUE(users().addUser(name));
        ASSERT_TRUE(player.change(name)) << name;
        ASSERT_TRUE(player.getData());
        EXPECT_EQ(player.getName(), name);
        EXPECT_EQ(PersistRootMap::instance().find(kPersistRootPlayer)->getName(), PersistKeyName::encode(name));
    }
    // Four players, four keys, no other key beside them.
    EXPECT_EQ(playerKeys().size(), 4u);
    for (const std::string& name : names)
        EXPECT_EQ(dataKeyOf(name)->getInt("showtooltips", 7), 1u) << name;
    // The list reads the same four back.
    users().close();
    testsupport::TempStore::reopen();
    ASSERT_TRUE(users().open("V", "G"));
    EXPECT_EQ(users().getUserCount(), 4);
}

// A switch saves the old player: ann's 12.5 s and one turn are in the store once bob is current;
// save() writes bob's 3 at once; switching back restores ann's 12.5.
TEST_F(CurrentPlayerTest, TheOldPlayersDataAreSavedOnASwitchAndAtTheEnd)
{
    CurrentPlayer player("V", "G");
    ASSERT_TRUE(player.change("ann"));
    player.getData()->addUserTime(12.5);
    player.getData()->addUserTurn();
    ASSERT_TRUE(player.change("bob"));
    EXPECT_EQ(dataKeyOf("ann")->getString("userTime", ""), "12.5");
    EXPECT_EQ(dataKeyOf("ann")->getString("userTurns", ""), "1");

    player.getData()->addUserTime(3.0);
    ASSERT_TRUE(player.save());
    EXPECT_EQ(dataKeyOf("bob")->getString("userTime", ""), "3");

    ASSERT_TRUE(player.change("ann"));
    EXPECT_EQ(player.getData()->getUserTime(), 12.5);
}

TEST_F(CurrentPlayerTest, ARefusedNameKeepsTheCurrentPlayer)
{
    CurrentPlayer player("V", "G");
    ASSERT_TRUE(player.change("ann"));
    VornhelmUserData* data = player.getData();
    // The empty name, one with a newline and one of 65 characters are each refused; the current
    // player keeps the same data object and no new key appears.
    for (const std::string& name : {std::string(""), std::string("a\nb"), std::string(65, 'x')}) {
        EXPECT_FALSE(player.change(name));
        EXPECT_EQ(player.getData(), data);
        EXPECT_EQ(player.getName(), "ann");
    }
    EXPECT_EQ(playerKeys().size(), 1u);

    // A backslash in the company refuses every name, leaving no data.
    CurrentPlayer unnamed("V\\x", "G");
    EXPECT_FALSE(unnamed.change("ann"));
    EXPECT_FALSE(unnamed.getData());
}

TEST_F(CurrentPlayerTest, ADeletedPlayersDataAreDroppedUnsavedAndItsKeyStaysGone)
{
    ASSERT_TRUE(users().addUser("bob"));
    ASSERT_TRUE(users().addUser("ann"));
    CurrentPlayer player("V", "G");
    ASSERT_TRUE(player.change("ann"));
    player.getData()->addUserTime(9.0);

    // What the user manager does: tell first, then delete.
    player.forget("ANN");
    EXPECT_FALSE(player.getData());
    EXPECT_FALSE(PersistRootMap::instance().find(kPersistRootPlayer));
    ASSERT_TRUE(users().removeUser(users().findUser("ann")));
    ASSERT_TRUE(player.change("bob"));
    EXPECT_EQ(playerKeys(), std::vector<std::string>{"bob"});

    // Forgetting another player changes nothing.
    player.forget("ann");
    EXPECT_TRUE(player.getData());
}

} // namespace
