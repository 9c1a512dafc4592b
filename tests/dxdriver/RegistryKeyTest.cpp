/*
 * Drives RegistryKey through the RegistryTest fixture. root() and child() open keys, set and get
 * calls read and write typed values in the store's SQLite file, and new key objects or
 * reopenStores() show what actually reached the file. The tests cover opening and closing, typed
 * values, names hidden from listing and from clear(), case-insensitive names, deletes and the
 * errors they log, maps kept as "^"-prefixed children, comma lists and deferred strings. They also
 * cover where database files are placed, use from several threads, and nested transactions.
 * Several tests compare engine().getLog() with the exact text a failing call logs.
 */
#include "engine/PersistTransaction.h"
#include "tests/dxdriver/RegistryTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <thread>

namespace dxdrivertest {
namespace {

using Names = std::vector<std::string>;

// Collects the listed value names. A failed listing marks the current test as failed without
// stopping it, and whatever was gathered is returned.
Names valueNames(engine::PersistKey* key)
{
    Names names;
    EXPECT_TRUE(key->getValueNames(names));
    return names;
}

// The same for child names. A missing key yields an empty list.
Names childNames(engine::PersistKey* key)
{
    Names names;
    EXPECT_TRUE(key->getChildNames(names));
    return names;
}

TEST_F(RegistryTest, FreshRootIsMissingAndItsFirstWriteCreatesIt)
{
    KeyRef key = root();
    ASSERT_TRUE(key);
    // A root key object exists before its key is in the store, so exists() is false until the
    // first write.
    EXPECT_FALSE(key->exists());
    EXPECT_EQ(key->getName(), "Game");
    // Reads on a missing key return the caller's default, or size 0 for binaries.
    EXPECT_EQ(key->getInt("volume", 7u), 7u);
    EXPECT_EQ(key->getString("name", "none"), "none");
    EXPECT_EQ(key->getBinary("blob", nullptr, 0), 0u);
    EXPECT_TRUE(valueNames(key).empty());
    EXPECT_TRUE(childNames(key).empty());
    EXPECT_FALSE(key->deleteValue("volume"));
    EXPECT_FALSE(key->deleteChild("any", true));
    std::map<std::string, std::string> map;
    EXPECT_FALSE(key->getStringMap("scores", map));
    EXPECT_FALSE(key->verify());
    EXPECT_EQ(engine().getLog(), "");

    EXPECT_TRUE(key->setInt("volume", 3));
    EXPECT_TRUE(key->exists());
    // A second object opened after the write sees the value, so setInt reached the store and did
    // not only change the first object.
    KeyRef again = root();
    EXPECT_TRUE(again->exists());
    EXPECT_EQ(again->getInt("volume", 7u), 3u);
}

TEST_F(RegistryTest, RootIdsOtherThanMachineAndUserGiveNoKey)
{
    // Only root ids 0 and 1 are accepted. Any other id gives a null key.
    EXPECT_FALSE(root("Vendor\\Game", 2));
    EXPECT_FALSE(root("Vendor\\Game", -1));
    EXPECT_TRUE(root("Vendor\\Game", 0));
}

TEST_F(RegistryTest, MachineAndUserRootsAreSeparateStores)
{
    // The same path under roots 0 and 1 holds separate values, so writing 1 under root 1 leaves 0
    // under root 0.
    root("V\\G", 0)->setInt("where", 0);
    root("V\\G", 1)->setInt("where", 1);
    EXPECT_EQ(root("V\\G", 0)->getInt("where", 9), 0u);
    EXPECT_EQ(root("V\\G", 1)->getInt("where", 9), 1u);
}

TEST_F(RegistryTest, AKeyOpensOnlyOnce)
{
    KeyRef key = root();
    // Reopening an already opened key fails and keeps its name, so one object stays bound to its
    // first path.
    EXPECT_FALSE(key->openRoot(1, "Other\\Path"));
    EXPECT_EQ(key->getName(), "Game");
    KeyRef parent = root("Vendor");
    EXPECT_FALSE(key->openChild(parent, "x"));
}

TEST_F(RegistryTest, CloseReturnsTheKeyToUntriedAndWritesStillReachTheStore)
{
    KeyRef key = root();
    EXPECT_FALSE(key->exists());
    EXPECT_FALSE(key->close()); // missing: no handle to close
    EXPECT_TRUE(key->exists()); // untried again
    ASSERT_TRUE(key->setInt("a", 1));
    EXPECT_TRUE(key->close());
    EXPECT_FALSE(key->close());
    EXPECT_EQ(key->getInt("a", 0), 0u); // closed: reads see nothing
    EXPECT_TRUE(key->setInt("b", 2));   // a write opens the same key again
    EXPECT_EQ(key->getInt("a", 0), 1u);
}

TEST_F(RegistryTest, ValuesKeepTheirTypes)
{
    KeyRef key = root();
    const unsigned char bytes[5] = {0, 1, 2, 0xfe, 0xff};
    ASSERT_TRUE(key->setString("text", "hello"));
    // 0xfffffffe near the top of uint32 checks that the full unsigned range round-trips.
    ASSERT_TRUE(key->setInt("count", 0xfffffffeu));
    ASSERT_TRUE(key->setFloat("speed", 1.5f));
    ASSERT_TRUE(key->setFloat("tiny", 1.25e-5f));
    ASSERT_TRUE(key->setBinary("blob", bytes, sizeof bytes));
    ASSERT_TRUE(key->setString("number", "12.5"));

    EXPECT_EQ(key->getString("text", "-"), "hello");
    EXPECT_EQ(key->getInt("count", 0), 0xfffffffeu);
    EXPECT_FLOAT_EQ(key->getFloat("speed", 0), 1.5f);
    EXPECT_FLOAT_EQ(key->getFloat("tiny", 0), 1.25e-5f);
    // A float reads back as the text "1.5", and the text "12.5" reads as a float.
    EXPECT_EQ(key->getString("speed", "-"), "1.5");
    EXPECT_FLOAT_EQ(key->getFloat("number", 0), 12.5f);
    unsigned char out[5] = {};
    EXPECT_EQ(key->getBinary("blob", out, sizeof out), 5u);
    EXPECT_EQ(std::memcmp(out, bytes, sizeof bytes), 0);

    // A value of another type reads as missing.
    EXPECT_EQ(key->getInt("text", 42), 42u);
    EXPECT_EQ(key->getString("count", "-"), "-");
    EXPECT_EQ(key->getBinary("text", nullptr, 0), 0u);
    EXPECT_EQ(key->getString("blob", "-"), "-");
    // An int is not converted to a float, so the default comes back. Text is parsed instead, so
    // "hello" yields 0 rather than the default.
    EXPECT_FLOAT_EQ(key->getFloat("count", 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(key->getFloat("text", 2.5f), 0.0f); // atof of "hello"

    // A later write replaces the value and its type.
    ASSERT_TRUE(key->setInt("text", 5));
    // setInt over a string replaces the type as well, so the string read on the next line misses.
    EXPECT_EQ(key->getInt("text", 0), 5u);
    EXPECT_EQ(key->getString("text", "-"), "-");
}

TEST_F(RegistryTest, TextIsStoredUpToItsFirstNul)
{
    KeyRef key = root();
    // The std::string holds five bytes including a NUL, but only "ab" is stored.
    ASSERT_TRUE(key->setString("t", std::string("ab\0cd", 5)));
    EXPECT_EQ(key->getString("t", "-"), "ab");
    // An empty string is a real value: it reads as "", not as the default.
    EXPECT_TRUE(key->setString("empty", ""));
    EXPECT_EQ(key->getString("empty", "-"), "");
}

TEST_F(RegistryTest, BinarySizes)
{
    KeyRef key = root();
    std::string twenty(20, 'z');
    twenty[19] = '!';
    ASSERT_TRUE(key->setBinary("b", twenty.data(), 20));
    char buffer[32] = {};
    // A 16-byte buffer is too small for the 20-byte value, so nothing is copied and 0 is returned.
    // The value is not truncated.
    EXPECT_EQ(key->getBinary("b", buffer, 16), 0u);
    // A null buffer or a zero size asks only for the size, and 20 is returned.
    EXPECT_EQ(key->getBinary("b", nullptr, 0), 20u);
    EXPECT_EQ(key->getBinary("b", nullptr, 16), 20u);
    EXPECT_EQ(key->getBinary("b", buffer, 0), 20u);
    EXPECT_EQ(key->getBinary("b", buffer, 20), 20u);
    EXPECT_EQ(std::string(buffer, 20), twenty);
    EXPECT_EQ(key->getBinary("b", buffer, 32), 20u);
    EXPECT_EQ(key->getBinary("missing", buffer, 32), 0u);

    ASSERT_TRUE(key->setBinary("empty", nullptr, 0));
    EXPECT_EQ(key->getBinary("empty", buffer, 32), 0u);
    EXPECT_EQ(valueNames(key), (Names{"b", "empty"}));
    // Null data with a nonzero size is refused.
    EXPECT_FALSE(key->setBinary("bad", nullptr, 4));
}

// One value name and whether getValueNames lists it.
struct HiddenCase {
    const char* name;
    bool listed;
};

class RegistryHiddenNames : public RegistryTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(RegistryHiddenNames, OnlyListedNamesAreEnumeratedAndCleared)
{
    KeyRef key = root();
    ASSERT_TRUE(key->setInt(GetParam().name, 1));
    // A listed name appears once in the listing. A hidden name gives a count of 0.
    EXPECT_EQ(valueNames(key).size(), GetParam().listed ? 1u : 0u);
    key->clear();
    // clear() removes a listed value (read returns 0) and leaves a hidden one (read still returns
    // 1).
    EXPECT_EQ(key->getInt(GetParam().name, 0), GetParam().listed ? 0u : 1u);
}

// "_ab" is hidden but "_x" is listed, and "a_b" is hidden but "ab_" is listed, so a leading or
// inner underscore alone does not decide.
INSTANTIATE_TEST_SUITE_P(Names, RegistryHiddenNames,
                         ::testing::Values(HiddenCase{"__verify", false}, HiddenCase{"a_b", false},
                                           HiddenCase{"__hax0rz", false}, HiddenCase{"_ab", false},
                                           HiddenCase{"ab", true}, HiddenCase{"_", true},
                                           HiddenCase{"_x", true}, HiddenCase{"ab_", true},
                                           HiddenCase{"", true}),
                         [](const auto& info) {
                             // googletest wants non-empty, alphanumeric parameter names, so each
                             // '_' becomes 'U' and "n" is prefixed. "" becomes "n" and "_ab"
                             // becomes "nUab".
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += (*c == '_') ? 'U' : *c;
                             return "n" + name;
                         });

TEST_F(RegistryTest, NamesCompareWithoutRegardToCaseAndKeepTheirFirstSpelling)
{
    KeyRef key = root();
    ASSERT_TRUE(key->setInt("HighScore", 1));
    // The second spelling overwrites the value with 2, while the listing keeps the first spelling,
    // "HighScore".
    ASSERT_TRUE(key->setInt("HIGHSCORE", 2));
    EXPECT_EQ(key->getInt("highscore", 0), 2u);
    EXPECT_EQ(valueNames(key), (Names{"HighScore"}));

    KeyRef users = child(key, "Users");
    ASSERT_TRUE(users->setInt("n", 1));
    // "USERS" opens the same child that "Users" created.
    KeyRef same = child(key, "USERS");
    EXPECT_EQ(same->getInt("n", 0), 1u);
    EXPECT_EQ(childNames(key), (Names{"Users"}));
    // Root paths are also matched without regard to case.
    EXPECT_TRUE(root("VENDOR\\game")->exists());
}

TEST_F(RegistryTest, NamesAreDataWhateverCharactersTheyHold)
{
    // Names with quotes, backslashes, a slash, SQL-like text, a percent sign and "?1" must be
    // stored and read back as plain data.
    const Names odd = {"O'Brien", "say \"hi\"", "back\\slash", "AC/DC", "'); DROP TABLE keys; --", "100%", "?1"};
    KeyRef key = root();
    for (std::size_t i = 0; i < odd.size(); ++i) {
        ASSERT_TRUE(key->setInt(odd[i], static_cast<uint32_t>(i)));
        KeyRef profile = child(key, odd[i]);
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->getName(), odd[i]);
        ASSERT_TRUE(profile->setString("name", odd[i]));
    }
    // Reopening the stores makes the reads below come from the file rather than from open handles.
    reopenStores();
    key = root();
    for (std::size_t i = 0; i < odd.size(); ++i) {
        EXPECT_EQ(key->getInt(odd[i], 99), i) << odd[i];
        EXPECT_EQ(child(key, odd[i])->getString("name", ""), odd[i]);
    }
    EXPECT_EQ(valueNames(key).size(), odd.size());
    EXPECT_EQ(childNames(key).size(), odd.size());
    const Names children = childNames(key);
    for (const std::string& name : odd)
        EXPECT_NE(std::find(children.begin(), children.end(), name), children.end()) << name;
    // The backslash is part of the child's name, so only that child is removed and "AC/DC"
    // remains.
    EXPECT_TRUE(key->deleteChild("back\\slash", false));
    EXPECT_FALSE(child(key, "back\\slash")->exists());
    EXPECT_TRUE(child(key, "AC/DC")->exists());
}

TEST_F(RegistryTest, EnumerationIsInAscendingCaseFoldedOrder)
{
    KeyRef key = root();
    for (const char* name : {"b", "A", "c", "_", "B2", "a1"}) {
        ASSERT_TRUE(key->setInt(name, 0));
        ASSERT_TRUE(child(key, name)->setInt("x", 0));
    }
    // "_" is 0x5F and sorts before letters, so names are folded to lower case ('a' is 0x61). "A"
    // precedes "a1" as its prefix, and "b" precedes "B2".
    const Names expected = {"_", "A", "a1", "b", "B2", "c"};
    EXPECT_EQ(valueNames(key), expected);
    EXPECT_EQ(childNames(key), expected);
}

TEST_F(RegistryTest, DeletingAMissingValueFailsWithTheSystemText)
{
    KeyRef key = root();
    ASSERT_TRUE(key->setInt("here", 1));
    // Deletes match names without regard to case.
    EXPECT_TRUE(key->deleteValue("HERE"));
    EXPECT_EQ(key->getInt("here", 0), 0u);
    EXPECT_FALSE(key->deleteValue("gone"));
    // Deleting a missing value logs the name together with the system text for ENOENT.
    EXPECT_EQ(engine().getLog(), "Failed to delete registry value gone.  No such file or directory\n");
}

TEST_F(RegistryTest, DeleteChildRecursiveOrOnlyWhenEmpty)
{
    KeyRef key = root();
    KeyRef profile = child(key, "profile");
    KeyRef deep = child(profile, "deep");
    KeyRef deeper = child(deep, "deeper");
    ASSERT_TRUE(deeper->setInt("x", 1));
    ASSERT_TRUE(profile->setInt("y", 1));

    // A non-recursive delete of a child that holds values or children fails, and the ENOTEMPTY
    // text is logged.
    EXPECT_FALSE(key->deleteChild("profile", false));
    EXPECT_EQ(engine().getLog(), "Failed to delete subkey profile.  Directory not empty\n");
    EXPECT_TRUE(child(key, "profile")->exists());

    // A non-recursive delete of a missing child succeeds, unlike deleteValue on a missing value.
    EXPECT_TRUE(key->deleteChild("missing", false));
    EXPECT_TRUE(key->deleteChild("PROFILE", true));
    EXPECT_FALSE(child(key, "profile")->exists());
    EXPECT_TRUE(childNames(key).empty());

    // Keys opened before the delete do not bring their key back.
    EXPECT_FALSE(deeper->setInt("x", 2));
    EXPECT_FALSE(child(key, "profile")->exists());
}

TEST_F(RegistryTest, ClearKeepsHiddenValuesAndRemovesEverythingElse)
{
    KeyRef key = root();
    ASSERT_TRUE(key->setInt("a", 1));
    ASSERT_TRUE(key->setString("b", "x"));
    ASSERT_TRUE(key->setInt("__hax0rz", 3));
    ASSERT_TRUE(key->setBinary("__verify", "0123456789abcdef", 16));
    ASSERT_TRUE(child(child(key, "c"), "d")->setInt("x", 1));
    std::map<std::string, int> map = {{"k", 1}};
    // The map's "^m" child is a child like any other, so clear() removes it too.
    ASSERT_TRUE(key->setIntMap("m", map));

    key->clear();
    EXPECT_TRUE(valueNames(key).empty());
    EXPECT_TRUE(childNames(key).empty());
    // Hidden values, "__verify" included, survive clear(), and the key itself remains.
    EXPECT_EQ(key->getInt("__hax0rz", 0), 3u);
    EXPECT_EQ(key->getBinary("__verify", nullptr, 0), 16u);
    EXPECT_TRUE(key->exists());
}

TEST_F(RegistryTest, OpeningAChildOfAMissingKeyCreatesTheParent)
{
    KeyRef key = root();
    ASSERT_FALSE(key->exists());
    // Opening the child creates its missing parent but not the child itself.
    KeyRef sub = child(key, "sub");
    ASSERT_TRUE(sub);
    EXPECT_TRUE(key->exists());
    EXPECT_FALSE(sub->exists());
    EXPECT_EQ(sub->getName(), "sub");
    // A child with no values of its own is not yet listed.
    EXPECT_EQ(childNames(key), Names{});
    ASSERT_TRUE(sub->setInt("n", 1));
    EXPECT_EQ(childNames(key), (Names{"sub"}));
}

TEST_F(RegistryTest, OpeningAChildNeedsAnOpenedParent)
{
    // A default-constructed key was never opened, so it cannot serve as a parent.
    RefPtr<dxdriver::RegistryKey> untried = new dxdriver::RegistryKey;
    EXPECT_FALSE(child(untried.get(), "x"));
    EXPECT_FALSE(child(nullptr, "x"));
}

TEST_F(RegistryTest, MapsAreReplacedWhole)
{
    KeyRef key = root();
    ASSERT_TRUE(key->setStringMap("scores", {{"a", "1"}, {"b", "2"}}));
    // The map becomes a child named "^scores", with one value per entry.
    EXPECT_EQ(childNames(key), (Names{"^scores"}));
    KeyRef stored = child(key, "^scores");
    EXPECT_EQ(valueNames(stored), (Names{"a", "b"}));
    EXPECT_EQ(stored->getString("b", ""), "2");

    // Writing a one-entry map drops "a" and "b", so the map is replaced rather than merged.
    ASSERT_TRUE(key->setStringMap("scores", {{"c", "3"}}));
    std::map<std::string, std::string> map;
    ASSERT_TRUE(key->getStringMap("scores", map));
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"c", "3"}}));

    // An empty map removes the child entirely, and reading it then reports false.
    ASSERT_TRUE(key->setStringMap("scores", {}));
    EXPECT_TRUE(childNames(key).empty());
    map.clear();
    EXPECT_FALSE(key->getStringMap("scores", map));
}

TEST_F(RegistryTest, IntMapsRoundTripNegativeValues)
{
    KeyRef key = root();
    // -5 and INT_MAX must come back unchanged.
    const std::map<std::string, int> written = {{"low", -5}, {"high", 2147483647}, {"zero", 0}};
    ASSERT_TRUE(key->setIntMap("levels", written));
    std::map<std::string, int> read;
    ASSERT_TRUE(key->getIntMap("levels", read));
    EXPECT_EQ(read, written);
}

TEST_F(RegistryTest, MapEntriesWithStoreLikeNamesComeBack)
{
    KeyRef key = root();
    const std::map<std::string, int> written = {{"_ab", 1}, {"a_b", 2}, {"__count", 3}, {"plain", 4}};
    ASSERT_TRUE(key->setIntMap("m", written));
    key->seal(); // gives the map key a "__verify" of its own, which is no entry
    std::map<std::string, int> read;
    // Entries whose names would be hidden from getValueNames still come back, as does "__count".
    ASSERT_TRUE(key->getIntMap("m", read));
    EXPECT_EQ(read, written);
    EXPECT_TRUE(key->verify());
}

TEST_F(RegistryTest, StringSetsAndVectorsAreCommaLists)
{
    KeyRef key = root();
    // The vector is stored comma-joined in the given order, leading space kept.
    ASSERT_TRUE(key->setStringVector("v", {"B", "a", " b", "b"}));
    EXPECT_EQ(key->getString("v", ""), "B,a, b,b");
    Names vector;
    ASSERT_TRUE(key->getStringVector("v", vector));
    // The written "B" reads back as "b". The other entries come back unchanged.
    EXPECT_EQ(vector, (Names{"b", "a", " b", "b"}));
    std::set<std::string> set;
    ASSERT_TRUE(key->getStringSet("v", set));
    // The set is sorted and deduplicated: " b" sorts first (space is 0x20), and the two "b"
    // entries collapse into one.
    EXPECT_EQ(set, (std::set<std::string>{" b", "a", "b"}));

    ASSERT_TRUE(key->setStringSet("s", {"y", "x"}));
    // A set is written sorted.
    EXPECT_EQ(key->getString("s", ""), "x,y");
    ASSERT_TRUE(key->setStringSet("empty", {}));
    set.clear();
    // An empty set is stored, yet reading it reports false, as reading a missing name does.
    EXPECT_FALSE(key->getStringSet("empty", set));
    EXPECT_FALSE(key->getStringVector("missing", vector));
}

TEST_F(RegistryTest, DeferredStringsWaitForTheNextWriteOrSeal)
{
    KeyRef key = root();
    // A deferred string is seen only by this object's reads. It is not written, so the key is not
    // created.
    ASSERT_TRUE(key->setStringDeferred("classname", "std"));
    EXPECT_EQ(key->getString("classname", ""), "std");
    EXPECT_FALSE(key->exists());
    EXPECT_EQ(root()->getString("classname", "-"), "-");
    EXPECT_FALSE(key->verify());

    ASSERT_TRUE(key->setInt("n", 1)); // not a string write
    EXPECT_EQ(root()->getString("classname", "-"), "-");
    ASSERT_TRUE(key->setString("other", "x"));
    // A string write flushes the pending deferred string along with it.
    EXPECT_EQ(root()->getString("classname", "-"), "std");

    ASSERT_TRUE(key->setStringDeferred("later", "y"));
    // seal() also flushes the pending string before computing the digest, so verify() passes.
    key->seal();
    EXPECT_EQ(root()->getString("later", "-"), "y");
    EXPECT_TRUE(key->verify());
}

TEST_F(RegistryTest, DeferredStringIsFoundWhateverTheCaseOfItsName)
{
    KeyRef key = root();
    ASSERT_TRUE(key->setString("ClassName", "old"));
    // Reads on this object return the pending value over the stored "old", under any case of the
    // name.
    ASSERT_TRUE(key->setStringDeferred("ClassName", "new"));
    EXPECT_EQ(key->getString("ClassName", ""), "new");
    EXPECT_EQ(key->getString("classname", ""), "new");
    key->seal();
    EXPECT_EQ(root()->getString("CLASSNAME", ""), "new");
    // Flushing keeps the first spelling, "ClassName", in the listing.
    EXPECT_EQ(valueNames(key), (Names{"ClassName"}));
}

TEST_F(RegistryTest, DirectWriteIsNotOverwrittenByAnOlderDeferredString)
{
    KeyRef key = root();
    ASSERT_TRUE(key->setStringDeferred("Title", "older"));
    // The direct write wins even though its name differs in case. Flushing the older deferred
    // value does not overwrite it, and neither does the later seal().
    ASSERT_TRUE(key->setString("TITLE", "newer"));
    EXPECT_EQ(root()->getString("title", ""), "newer");
    key->seal();
    EXPECT_EQ(root()->getString("title", ""), "newer");
}

// Sets (or, with null, removes) an environment variable for a scope.
class EnvironmentOverride {
public:
    // Records whether the variable was set and what it held, then sets or unsets it.
    EnvironmentOverride(const char* name, const char* value) : name_(name)
    {
        const char* previous = std::getenv(name);
        hadValue_ = previous != nullptr;
        // The value is copied because setenv and unsetenv may invalidate the pointer getenv
        // returned.
        previous_ = previous ? previous : "";
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Restores the recorded value, or unsets the variable if it was unset before.
    ~EnvironmentOverride()
    {
        if (hadValue_)
            ::setenv(name_, previous_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the caller's name string must outlive the object. Here both
    // names are string literals.
    const char* name_;
    bool hadValue_ = false;
    std::string previous_;
};

TEST_F(RegistryTest, DatabasesLiveInTheUsersDataFolder)
{
    using dxdriver::RegistryStore;
    std::string error;
    // Explicit paths are cleared so that the data folder decides where the databases go.
    RegistryStore::setDatabasePath(RegistryStore::ROOT_USER, "");
    RegistryStore::setDatabasePath(RegistryStore::ROOT_MACHINE, "");
    RegistryStore::setDataFolder(dir_.file("saves"));
    EXPECT_EQ(RegistryStore::databasePath(RegistryStore::ROOT_USER, error), dir_.file("saves/store-user.sqlite"));
    EXPECT_EQ(RegistryStore::databasePath(RegistryStore::ROOT_MACHINE, error), dir_.file("saves/store-machine.sqlite"));
    // Unknown root 5 yields an empty path and an error message.
    EXPECT_EQ(RegistryStore::databasePath(5, error), "");
    EXPECT_EQ(error, "unknown root 5");
    ASSERT_TRUE(root()->setInt("a", 1));
    // "SQLite format 3" opens every SQLite database file, so the first write created the file at
    // this path.
    EXPECT_EQ(testsupport::TempDir::read(dir_.file("saves/store-user.sqlite")).compare(0, 15, "SQLite format 3"), 0);
    // The folder is reset so that the environment-based lookup below applies.
    RegistryStore::setDataFolder("");

    // Without a folder of its own: the product's folder of the user's data.
    const EnvironmentOverride home("VH_HOME", nullptr);
    // VH_HOME is removed and XDG_DATA_HOME points into the temporary directory. Both are restored
    // when the test ends, in reverse order.
    const EnvironmentOverride data("XDG_DATA_HOME", dir_.file("xdg").c_str());
    RegistryStore::setProduct("Sample");
    EXPECT_EQ(RegistryStore::databasePath(RegistryStore::ROOT_USER, error), dir_.file("xdg/Sample/store-user.sqlite"));
    // With no product set, the engine's product strings name the folder.
    RegistryStore::setProduct("");
    engine().setProductStrings("Other", "1.0", "");
    EXPECT_EQ(RegistryStore::databasePath(RegistryStore::ROOT_USER, error), dir_.file("xdg/Other/store-user.sqlite"));
}

TEST_F(RegistryTest, KeysOfOneStoreWorkOnSeveralThreads)
{
    constexpr int kThreads = 4;
    constexpr int kValues = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each thread opens its own child, "thread0" to "thread3", so the threads write
            // different keys of one store.
            KeyRef key = child(root(), "thread" + std::to_string(t));
            for (int i = 0; i < kValues; ++i) {
                key->setInt("v" + std::to_string(i), static_cast<uint32_t>(t * 1000 + i));
                // For i = 0, 10, …, 90 the map is rewritten, 10 times in all.
                if (i % 10 == 0)
                    key->setIntMap("m", {{"i", i}, {"t", t}});
            }
            key->seal();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    KeyRef key = root();
    // The "^m" maps are children of the thread keys, so the root has exactly 4 children.
    EXPECT_EQ(childNames(key).size(), static_cast<std::size_t>(kThreads));
    for (int t = 0; t < kThreads; ++t) {
        KeyRef sub = child(key, "thread" + std::to_string(t));
        // Each thread key lists 100 values. Its map is a child, not a value.
        EXPECT_EQ(valueNames(sub).size(), static_cast<std::size_t>(kValues));
        // Thread 2, for example, must read 2*1000+99 = 2099.
        EXPECT_EQ(sub->getInt("v99", 0), static_cast<uint32_t>(t * 1000 + 99));
        EXPECT_TRUE(sub->verify());
    }
}

// Several threads opening a store whose file does not exist yet used to race
// in setting it up, and one of them got no key ("database is locked").
TEST_F(RegistryTest, FirstOpensOfANewStoreOnSeveralThreadsAllSucceed)
{
    // 20 rounds, each with a database file that does not exist yet.
    for (int round = 0; round < 20; ++round) {
        const std::string file = dir_.file("fresh" + std::to_string(round) + ".sqlite");
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, file);
        std::atomic<int> opened{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&opened] {
                if (KeyRef key = root())
                    ++opened;
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(opened.load(), 4) << "round " << round;
        // Closing all stores between rounds makes each round's four threads meet a store nobody
        // has opened.
        dxdriver::RegistryStore::closeAll();
    }
}

// Scoped transactions: a nested one on any key of the same store is a
// savepoint, so an inner rollback keeps the outer writes and an outer
// rollback takes back what an inner one committed.
TEST_F(RegistryTest, NestedTransactionsOnKeysOfOneStoreAreSavepoints)
{
    KeyRef key = root();
    ASSERT_TRUE(key->setInt("kept", 1));
    {
        engine::PersistTransaction outer(key.get());
        ASSERT_TRUE(outer.started());
        ASSERT_TRUE(key->setInt("outer", 2));
        KeyRef points = child(key.get(), "points");
        {
            engine::PersistTransaction inner(points.get());
            ASSERT_TRUE(inner.started());
            // This inner scope ends without commit(), so "dropped" is rolled back.
            ASSERT_TRUE(points->setInt("dropped", 3));
        }
        {
            engine::PersistTransaction inner(points.get());
            ASSERT_TRUE(points->setInt("released", 4));
            // Committing this inner transaction keeps "released" as part of the outer one.
            ASSERT_TRUE(inner.commit());
        }
        // Only the committed inner write remains.
        EXPECT_EQ(valueNames(points.get()), Names{"released"});
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(valueNames(key.get()), (Names{"kept", "outer"}));
    EXPECT_EQ(valueNames(child(key.get(), "points").get()), Names{"released"});

    {
        engine::PersistTransaction outer(key.get());
        ASSERT_TRUE(key->deleteChild("points", true));
        KeyRef fresh = child(key.get(), "fresh");
        // inner is declared after outer in the same scope, so it is destroyed first. It commits
        // before outer, never committed, rolls everything back.
        engine::PersistTransaction inner(fresh.get());
        ASSERT_TRUE(inner.started()) << "beginning makes the key";
        ASSERT_TRUE(inner.commit());
        EXPECT_EQ(childNames(key.get()), Names{"fresh"});
    }
    EXPECT_EQ(childNames(key.get()), Names{"points"}) << "the outer rollback undoes the inner commit";
    EXPECT_EQ(valueNames(child(key.get(), "points").get()), Names{"released"});
}

} // namespace
} // namespace dxdrivertest
