// The user list on the real store in a temporary database: the name order and
// duplicates, loading whatever the stored order, "activeUser", removals and
// the current index, player names that are no plain key names, refused names,
// a failed add, and the list box model.

#include "dxdriver/RegistryKey.h"
#include "engine/PersistKeyName.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempStore.h"
#include "ui/UserListModel.h"
#include "ui/UserListStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;

// The store's key lies under these two names, the same path that usersKey opens by hand.
const char* const kCompany = "Vendor";
const char* const kProduct = "Game";

class UserListStoreTest : public testsupport::HeadlessEngineTest {
protected:
    // Persisted keys go through the registry key functions, and logging is on so that tests can
    // search the log.
    UserListStoreTest()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        engine().setLogging(true);
    }
    // The store is one shared instance, so each test closes it and the next test starts with it
    // closed.
    ~UserListStoreTest() override { store().close(); }

    static UserListStore& store() { return UserListStore::instance(); }

    // The users key as another run of the game finds it.
    static KeyRef usersKey() { return KeyRef(testsupport::TempStore::openUserKey("Vendor\\Game\\users")); }
    static KeyRef child(engine::PersistKey* parent, const std::string& name)
    {
        // Opens a child of parent by its name as given, without encoding it.
        return KeyRef(dxdriver::openRegistryChildKey(parent, name));
    }
    // Stores a player's key by hand, named by the encoded name.
    static void storePlayer(const std::string& name, const std::map<std::string, std::string>& values = {})
    {
        // The key is named by the encoded player name and given a 'created' value, so players
        // loaded from it carry that value too.
        KeyRef key = child(usersKey().get(), PersistKeyName::encode(name));
        key->setString("created", "yes");
        for (const auto& [valueName, text] : values)
            key->setString(valueName, text);
    }
    // Closes the store and the databases and opens the list again.
    bool reopen()
    {
        // Closing the store before reopening the databases acts as a new run of the game; the
        // result is open's.
        store().close();
        testsupport::TempStore::reopen();
        return store().open(kCompany, kProduct);
    }
    bool add(const std::string& name, const std::map<std::string, std::string>& values = {})
    {
        RefPtr<UserInfo> user(new UserInfo(name));
        for (const auto& [valueName, text] : values)
            user->getValues().set(valueName, text);
        // addUser's result is returned, so a refused or failed add reads as false.
        return store().addUser(user.get());
    }
    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < store().getUserCount(); ++i)
            out.push_back(store().getUser(i)->getName());
        return out;
    }
    static std::string activeUser() { return usersKey()->getString(UserListStore::kActiveUserValue, "<none>"); }
    static std::string currentName()
    {
        const UserInfo* user = store().getCurrentUser();
        return user ? user->getName() : "<none>";
    }

    // A temporary database for the test's lifetime, which can also make chosen writes fail.
    testsupport::TempStore temp;
};

// Counts signal deliveries; HasSlots lets the signal connect to it.
struct Counter : sigslot::HasSlots {
    void onChanged() { ++count; }
    int count = 0;
};

TEST_F(UserListStoreTest, AnEmptyListHasNoCurrentPlayer)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    EXPECT_EQ(store().getUserCount(), 0);
    EXPECT_EQ(store().getCurrentIndex(), -1);
    EXPECT_EQ(store().getCurrentUser(), nullptr);
    // With no players, setting index 0 and removing index 0 are both refused, and no activeUser is
    // written.
    store().setCurrentUser(0);
    EXPECT_EQ(store().getCurrentIndex(), -1);
    EXPECT_FALSE(store().removeUser(0));
    EXPECT_EQ(activeUser(), "<none>");
}

TEST_F(UserListStoreTest, AddingBobWhileBobExistsFailsAndKeepsBobsValues)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    ASSERT_TRUE(add("Bob", {{"colour", "red"}}));
    // Duplicate names are found ignoring ASCII case; the refused add must leave Bob's 'red'
    // untouched and create no 'bob' key.
    EXPECT_FALSE(add("bob", {{"colour", "blue"}}));
    EXPECT_FALSE(add("BOB"));
    EXPECT_EQ(names(), std::vector<std::string>{"Bob"});

    ASSERT_TRUE(reopen());
    ASSERT_EQ(names(), std::vector<std::string>{"Bob"});
    EXPECT_EQ(store().getUser(0)->getValues().getString("colour"), "red");
    EXPECT_FALSE(child(usersKey().get(), "bob")->exists());
}

// label names the test instance; current is the player expected to be current after loading.
struct LoadCase {
    const char* label;
    const char* active; // null: no "activeUser" value
    const char* current;
};

class UserListLoadTest : public UserListStoreTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(UserListLoadTest, PlayersLoadInNameOrderAndActiveUserPicksTheCurrentOne)
{
    // Stored out of order and in mixed case; loading sorts without regard to case.
    for (const char* name : {"carol", "Dave", "alice", "Bob"})
        storePlayer(name);
    if (GetParam().active)
        usersKey()->setString(UserListStore::kActiveUserValue, GetParam().active);

    ASSERT_TRUE(store().open(kCompany, kProduct));
    EXPECT_EQ(names(), (std::vector<std::string>{"alice", "Bob", "carol", "Dave"}));
    // activeUser matches a name ignoring case, so 'DAVE' picks Dave; an unknown, missing or empty
    // value falls back to the first player, alice.
    EXPECT_EQ(currentName(), GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(Active, UserListLoadTest,
                         ::testing::Values(LoadCase{"Named", "carol", "carol"},
                                           LoadCase{"NamedInOtherCase", "DAVE", "Dave"},
                                           LoadCase{"Unknown", "zed", "alice"},
                                           LoadCase{"Missing", nullptr, "alice"},
                                           LoadCase{"Empty", "", "alice"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(UserListStoreTest, OpeningSignalsNothingAndEveryChangeSignalsOnce)
{
    storePlayer("ann");
    Counter counter;
    store().connect(&counter, &Counter::onChanged);
    ASSERT_TRUE(store().open(kCompany, kProduct));
    // Loading at open raises no signal; an add, a change of current index and a removal each raise
    // exactly one, while setting the index that is already current raises none.
    EXPECT_EQ(counter.count, 0);
    ASSERT_TRUE(add("ben"));
    EXPECT_EQ(counter.count, 1);
    store().setCurrentUser(store().getCurrentIndex());
    EXPECT_EQ(counter.count, 1);
    store().setCurrentUser(0);
    EXPECT_EQ(counter.count, 2);
    ASSERT_TRUE(store().removeUser(1));
    EXPECT_EQ(counter.count, 3);
    // Disconnected before counter goes out of scope, since the store outlives the test.
    store().disconnect(&counter);
}

TEST_F(UserListStoreTest, AddingMakesThePlayerCurrentAndNamesItInTheStore)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    ASSERT_TRUE(add("mia"));
    ASSERT_TRUE(add("Kai"));
    // New players are placed by name order, 'Kai' before 'mia', and the newest becomes current;
    // its name is written as activeUser and read back after reopening.
    EXPECT_EQ(names(), (std::vector<std::string>{"Kai", "mia"}));
    EXPECT_EQ(store().getCurrentIndex(), 0);
    EXPECT_EQ(activeUser(), "Kai");

    ASSERT_TRUE(reopen());
    EXPECT_EQ(currentName(), "Kai");
}

TEST_F(UserListStoreTest, RemovingTheLastPlayerInTheListMakesTheNewLastOneCurrent)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(add(name));
    ASSERT_EQ(currentName(), "c");
    // Removing the last entry moves the current index to the new last player and deletes the
    // removed player's key.
    ASSERT_TRUE(store().removeUser(2));
    EXPECT_EQ(currentName(), "b");
    EXPECT_EQ(activeUser(), "b");
    EXPECT_FALSE(child(usersKey().get(), "c")->exists());
}

TEST_F(UserListStoreTest, RemovingAPlayerBeforeTheCurrentOneKeepsTheSamePlayerCurrent)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(add(name));
    store().setCurrentUser(1);
    // Removing an earlier entry shifts the current index from 1 to 0, so it still names b.
    ASSERT_TRUE(store().removeUser(0));
    EXPECT_EQ(store().getCurrentIndex(), 0);
    EXPECT_EQ(currentName(), "b");
    EXPECT_EQ(activeUser(), "b");
}

TEST_F(UserListStoreTest, RemovingTheCurrentPlayerNamesItsSuccessorInTheStore)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(add(name));
    store().setCurrentUser(1);
    // The player after the removed one slides into index 1 and becomes current, which is stored
    // and survives reopening.
    ASSERT_TRUE(store().removeUser(1));
    EXPECT_EQ(currentName(), "c");
    EXPECT_EQ(activeUser(), "c");

    ASSERT_TRUE(reopen());
    EXPECT_EQ(currentName(), "c");
}

TEST_F(UserListStoreTest, RemovingTheOnlyPlayerLeavesNoCurrentPlayerAndNoActiveUser)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    ASSERT_TRUE(add("solo"));
    // With the list empty, the index becomes -1 and activeUser is removed; further removals at 0
    // or -1 are refused.
    ASSERT_TRUE(store().removeUser(0));
    EXPECT_EQ(store().getCurrentIndex(), -1);
    EXPECT_EQ(activeUser(), "<none>");
    EXPECT_FALSE(store().removeUser(0));
    EXPECT_FALSE(store().removeUser(-1));

    ASSERT_TRUE(reopen());
    EXPECT_EQ(store().getUserCount(), 0);
    EXPECT_EQ(store().getCurrentIndex(), -1);
}

TEST_F(UserListStoreTest, ValuesBeginningWithAnUnderscoreAndEmptyValuesAreNotLoaded)
{
    // Loading skips values whose name begins with an underscore, even a lone one, and values that
    // are empty; 'created' comes from storePlayer.
    storePlayer("pat", {{"_", "x"}, {"_a", "x"}, {"_hidden", "x"}, {"empty", ""}, {"colour", "red"}});
    ASSERT_TRUE(store().open(kCompany, kProduct));
    ASSERT_EQ(store().getUserCount(), 1);
    const engine::Params::Map& values = store().getUser(0)->getValues().entries();
    EXPECT_EQ(values, (engine::Params::Map{{"colour", "red"}, {"created", "yes"}}));
}

TEST_F(UserListStoreTest, NamesThatAreNoPlainKeyNamesAreOrdinaryDistinctPlayers)
{
    const std::vector<std::string> odd = {"AC/DC", "..", "a\\b", ".", "a/b", "100%", "Zo\xEB"};
    ASSERT_TRUE(store().open(kCompany, kProduct));
    // Each name is saved with its own text as a value, so the reload can tell which key belongs to
    // which player.
    for (const std::string& name : odd)
        ASSERT_TRUE(add(name, {{"score", name}})) << name;
    ASSERT_TRUE(reopen());
    ASSERT_EQ(store().getUserCount(), static_cast<int>(odd.size()));
    for (const std::string& name : odd) {
        const int index = store().findUser(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(store().getUser(index)->getValues().getString("score"), name);
    }
    std::vector<std::string> keyNames;
    ASSERT_TRUE(usersKey()->getChildNames(keyNames));
    // No key name may hold a slash or backslash or be '.' or '..', whatever the player name was.
    for (const std::string& keyName : keyNames)
        EXPECT_TRUE(keyName.find_first_of("/\\") == std::string::npos && keyName != ".." && keyName != ".")
            << keyName;

    // '..' and '.' must map to different keys: removing one leaves the other.
    ASSERT_TRUE(store().removeUser(store().findUser("..")));
    ASSERT_TRUE(reopen());
    EXPECT_EQ(store().findUser(".."), -1);
    EXPECT_GE(store().findUser("."), 0);
    EXPECT_EQ(store().getUserCount(), static_cast<int>(odd.size()) - 1);
}

TEST_F(UserListStoreTest, RefusedNamesAddNobody)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    // Refused: empty text, a tab, a newline, a DEL byte, an embedded NUL (the length 5 keeps it in
    // the string) and 65 characters; 64 is accepted.
    for (const std::string& name : {std::string(), std::string("tab\there"), std::string("line\n"),
                                    std::string("del\x7f"), std::string("nul\0x", 5), std::string(65, 'x')})
        EXPECT_FALSE(add(name)) << PersistKeyName::encode(name);
    EXPECT_EQ(store().getUserCount(), 0);
    std::vector<std::string> keyNames;
    ASSERT_TRUE(usersKey()->getChildNames(keyNames));
    // A refused add must leave no key behind.
    EXPECT_TRUE(keyNames.empty());
    EXPECT_TRUE(add(std::string(64, 'x')));
}

TEST_F(UserListStoreTest, AKeyThatNamesNoPlayerIsSkippedAndLogged)
{
    storePlayer("eve");
    child(usersKey().get(), "Not Encoded")->setString("colour", "red");
    child(usersKey().get(), "%zz")->setString("colour", "red");
    ASSERT_TRUE(store().open(kCompany, kProduct));
    EXPECT_EQ(names(), std::vector<std::string>{"eve"});
    // The log quotes each skipped key name in escaped form, so '%zz' appears as '%25zz'.
    EXPECT_TRUE(engine().logContains("SKIPPED THE KEY \"%4Eot%20%45ncoded\""));
    EXPECT_TRUE(engine().logContains("SKIPPED THE KEY \"%25zz\""));
}

TEST_F(UserListStoreTest, TwoKeysOfOnePlayerLoadTheFirstOnly)
{
    storePlayer("Bob", {{"colour", "red"}});
    // 'bob' is the same player as 'Bob' by name order, so only one of the two keys is loaded.
    child(usersKey().get(), "bob")->setString("colour", "blue");
    ASSERT_TRUE(store().open(kCompany, kProduct));
    EXPECT_EQ(store().getUserCount(), 1);
}

TEST_F(UserListStoreTest, AFailedAddLeavesNoKeyAndChangesNothing)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    ASSERT_TRUE(add("first"));
    // Writes of the value named 'broken' now fail; the add fails partway, and no key, list entry
    // or change of current player may remain.
    ASSERT_TRUE(temp.failWritesOfValue("broken"));
    EXPECT_FALSE(add("second", {{"alpha", "1"}, {"broken", "2"}, {"zeta", "3"}}));
    EXPECT_EQ(names(), std::vector<std::string>{"first"});
    EXPECT_EQ(currentName(), "first");
    EXPECT_FALSE(child(usersKey().get(), "second")->exists());

    ASSERT_TRUE(reopen());
    EXPECT_EQ(names(), std::vector<std::string>{"first"});
}

TEST_F(UserListStoreTest, APlayerWithoutValuesIsKept)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    // A player with no values of its own is still kept across a reopen.
    ASSERT_TRUE(add("quiet"));
    ASSERT_TRUE(reopen());
    EXPECT_EQ(names(), std::vector<std::string>{"quiet"});
}

TEST_F(UserListStoreTest, NamesThatCannotNameTheStoreKeyAreRefused)
{
    // Company or product names that cannot form the key path are refused: one with a backslash, an
    // empty one, and '..'. With the store not open, adding fails too.
    EXPECT_FALSE(store().open("Ven\\dor", kProduct));
    EXPECT_FALSE(store().open(kCompany, ""));
    EXPECT_FALSE(store().open("..", kProduct));
    EXPECT_FALSE(add("nobody"));
}

struct OrderCase {
    const char* a;
    const char* b;
    // Expected sign of comparing a with b.
    int order;
};

TEST(UserNameOrder, FoldsAsciiAndWindows1252LettersThenComparesBytes)
{
    const OrderCase cases[] = {
        {"bob", "Bob", 0},           {"alice", "Bob", -1},      {"Bob", "bobby", -1},
        {"\xC9mile", "\xE9mile", 0}, {"Zed", "\xC9mile", -1},   {"\x8A" "arka", "\x9A" "arka", 0},
        {"\x9F", "\xFF", 0},         {"\xD7", "\xF7", -1},      {"a_b", "a-b", 1},
        {"\xDF", "\xFF", -1},        {"", "a", -1},
    };
    for (const OrderCase& c : cases) {
        // Each pair is checked both ways, so the order must be antisymmetric; 'a_b' after 'a-b'
        // shows bytes compared as they are once letters fold.
        EXPECT_EQ(UserListStore::compareNames(c.a, c.b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(UserListStore::compareNames(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
}

TEST_F(UserListStoreTest, FindUserFoldsAsciiOnly)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    ASSERT_TRUE(add("\xC9mile"));
    // The second spelling is refused as a duplicate under compareNames, yet findUser, folding
    // ASCII only, finds the first name with its ASCII letters upper-cased but not the second
    // spelling.
    EXPECT_FALSE(add("\xE9mile"));
    EXPECT_EQ(store().findUser("\xC9MILE"), 0);
    EXPECT_EQ(store().findUser("\xE9mile"), -1);
}

TEST_F(UserListStoreTest, TheModelShowsNamesAndFollowsTheStore)
{
    ASSERT_TRUE(store().open(kCompany, kProduct));
    // The model wraps the store and passes on its change signal.
    RefPtr<UserListModel> model(new UserListModel(store()));
    Counter counter;
    model->changed.connect(&counter, &Counter::onChanged);
    ASSERT_TRUE(add("zoe"));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(model->getCount(), 1);
    std::string text;
    model->getItemText(text, 0);
    EXPECT_EQ(text, "zoe");
    for (int row : {-1, 1}) {
        model->getItemText(text, row);
        // Rows outside the list give the placeholder '>_<' instead of a name.
        EXPECT_EQ(text, ">_<");
    }
}

} // namespace
