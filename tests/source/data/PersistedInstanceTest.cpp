// Persisted objects restored under their roots from the real store (a
// temporary database per test): sub-key names, new ids, the class name, the
// integrity check with its kept copies, and a round trip across a reopen.

#include "dxdriver/RegistryFormat.h"
#include "engine/PersistTransaction.h"
#include "engine/PersistKeyName.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

// Data class of the tests; its label tells which of the two registered entries, "plain" or "gold",
// made an instance.
class SavedThingClass : public engine::Object, public IBaseDataClass {
public:
    explicit SavedThingClass(const std::string& label) : label(label) {}
    AbstractClassInstance* createInstance(void* argument) override;
    std::string label;
};

// A persisted kind of the tests, under the game manager's root.
class SavedThing : public engine::Object, public VornhelmPersistedClassInstance<SavedThingClass> {
public:
    // Root id that the restore helpers use to find the parent key for SavedThing; the fixture
    // registers the temp store's key under this id.
    static constexpr int kPersistRoot = kPersistRootGameMgr;
    SavedThing(engine::PersistKey* key, SavedThingClass* dataClass)
        : VornhelmPersistedClassInstance<SavedThingClass>(key, dataClass)
    {
    }
};

AbstractClassInstance* SavedThingClass::createInstance(void* argument)
{
    // The argument must be the instance's PersistKey, since it is cast without a check and handed
    // to the instance along with this class.
    return new SavedThing(static_cast<engine::PersistKey*>(argument), this);
}

namespace {

using KeyRef = RefPtr<engine::PersistKey>;

class PersistedInstances : public testsupport::DataSetStackTest {
protected:
    PersistedInstances()
    {
        // Keys are opened through the registry-format driver, so every key in these tests lives in
        // the temporary store.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        // A set holding both data classes is pushed on the stack so restore can look up a class by
        // its stored or default name.
        RefPtr<DataSet> classes(new DataSet("classes", false));
        classes->addItem(dataItemKey<SavedThingClass>("plain"), new SavedThingClass("plain"));
        classes->addItem(dataItemKey<SavedThingClass>("gold"), new SavedThingClass("gold"));
        stack().push(classes.get(), "");
        openRoot();
    }
    ~PersistedInstances() override
    {
        // The root map is emptied first, then the fixture's reference to the root key is dropped,
        // the same order that reopen uses.
        PersistRootMap::instance().clear();
        root.reset();
    }

    void openRoot()
    {
        // ASSERT_TRUE in a void helper only returns from openRoot, so a failed open leaves the
        // root unregistered and later restores fail.
        root = KeyRef(testsupport::TempStore::openUserKey("Vendor\\Game"));
        ASSERT_TRUE(root);
        setPersistRoot(kPersistRootGameMgr, root.get());
    }
    // Closes everything as the end of a run does, and opens the store again.
    void reopen()
    {
        // Order matters: clear the registered roots, release the root key, reopen the store, then
        // open and register a fresh root key in it.
        PersistRootMap::instance().clear();
        root.reset();
        testsupport::TempStore::reopen();
        openRoot();
    }
    KeyRef child(const std::string& name, engine::PersistKey* parent = nullptr)
    {
        // With no parent, the child is opened directly under the registered root key.
        return KeyRef(dxdriver::openRegistryChildKey(parent ? parent : root.get(), name));
    }
    RefPtr<SavedThing> restore(const std::string& id, const std::string& defaultClass = "plain")
    {
        // Restores under SavedThing's own root; defaultClass is the class to make when the key
        // holds no stored class name.
        return restorePersistedRefAs<SavedThing>(id, defaultClass);
    }
    std::vector<std::string> rootChildren()
    {
        std::vector<std::string> names;
        // Only keys that have been sealed or written show up here; an opened but unwritten child
        // does not.
        root->getChildNames(names);
        return names;
    }

    testsupport::TempStore store;
    KeyRef root;
};

struct NameCase {
    std::string id;
    std::string encoded;
};

TEST(PersistKeyNames, IdsAreEncodedAndDecodeBack)
{
    // Lowercase letters, digits, '_', '-' and an inner '.' stay as they are; every other byte
    // becomes %XX in uppercase hex, including uppercase letters ('A' to %41), NUL, ':' and space,
    // each byte of a multibyte character, and "." and ".." as whole names.
    const std::vector<NameCase> cases = {
        {"storymode", "storymode"},         {"1f3a9c", "1f3a9c"},
        {"__rootapprestore", "__rootapprestore"}, {"x-1.save", "x-1.save"},
        {"Alice", "%41lice"},               {"a/b\\c", "a%2Fb%5Cc"},
        {"100%", "100%25"},                 {std::string("a\0b", 3), "a%00b"},
        {".", "%2E"},                       {"..", "%2E%2E"},
        {"sir robin:2", "sir%20robin%3A2"}, {"\xC3\x9C", "%C3%9C"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(PersistKeyName::encode(c.id), c.encoded) << c.id;
        std::string back;
        EXPECT_TRUE(PersistKeyName::decode(c.encoded, back)) << c.encoded;
        EXPECT_EQ(back, c.id) << c.encoded;
    }
    std::string ignored;
    // Decode accepts only what encode produces: raw uppercase, a short or non-hex escape,
    // lowercase hex ("a%2f"), an empty name, bare dots, and a raw ':' or space are all refused.
    for (const char* broken : {"Alice", "a%2", "a%zz", "a%2f", "", ".", "..", "a:b", "a b"})
        EXPECT_FALSE(PersistKeyName::decode(broken, ignored)) << broken;
}

TEST(PersistKeyNames, APrefixedIdPassesOnlyInTheEncodedForm)
{
    // The sub-key name is the prefix, ':' and the encoded id.
    EXPECT_EQ(persistedSubKeyName("gamemode", "storymode"), "gamemode:storymode");
    EXPECT_EQ(persistedSubKeyName("vornhelmapp", "__rootapprestore"), "vornhelmapp:__rootapprestore");
    // An id that already carries the prefix is taken as it stands, but only if the part after the
    // prefix is valid encoded form; otherwise the result is empty.
    EXPECT_EQ(persistedSubKeyName("highscorescreen", "highscorescreen:5a0f"), "highscorescreen:5a0f");
    EXPECT_EQ(persistedSubKeyName("highscorescreen", "highscorescreen:A/B"), "") << "malformed";
    EXPECT_EQ(persistedSubKeyName("gamemode", "Hero Mode"), "gamemode:%48ero%20%4Dode");
    // "gamemode:" is 9 bytes, so 191 more give exactly 200 and pass, while 192 give 201 and are
    // refused.
    EXPECT_EQ(persistedSubKeyName("gamemode", std::string(192, 'x')), "") << "over 200 bytes";
    EXPECT_EQ(persistedSubKeyName("gamemode", std::string(191, 'x')).size(), 200u);
}

TEST_F(PersistedInstances, NamesThatTheStoreWouldFoldOrCutGetKeysOfTheirOwn)
{
    // "Alice"/"alice" differ only by case and "bob\0x"/"bob" only after a NUL, so raw names could
    // fold or cut into one key; encoded, all five stay distinct.
    for (const std::string& id : std::vector<std::string>{"Alice", "alice", "a/b", std::string("bob\0x", 5), "bob"}) {
        RefPtr<SavedThing> thing = restore(id);
        ASSERT_TRUE(thing);
        EXPECT_EQ(thing->getPersistKey()->getName(), "savedthing:" + PersistKeyName::encode(id));
        // Sealed so that each key is written and counted among the root's children below.
        thing->getPersistKey()->seal();
    }
    EXPECT_EQ(rootChildren().size(), 5u);
}

TEST_F(PersistedInstances, AnIdThatCannotNameAKeyIsLoggedAndReplacedByANewOne)
{
    // The id has the prefix but an unencoded '/' and uppercase letters, so no key can be named
    // from it; a new hex-named key is made instead.
    RefPtr<SavedThing> thing = restore("savedthing:Not/Encoded");
    ASSERT_TRUE(thing);
    EXPECT_TRUE(std::regex_match(thing->getPersistKey()->getName(), std::regex("savedthing:[0-9a-f]+")));
    // The id is logged in its encoded form, so the ':', '/' and capitals appear escaped.
    EXPECT_TRUE(engine().logContains("PERSISTED INSTANCE ID \"savedthing%3A%4Eot%2F%45ncoded\" CANNOT NAME A KEY"));
}

TEST_F(PersistedInstances, TwoEmptyIdsGiveTwoNewHexKeys)
{
    // An empty id never reuses a key: each call gets a fresh hex name.
    RefPtr<SavedThing> first = restore("");
    RefPtr<SavedThing> second = restore("");
    ASSERT_TRUE(first && second);
    const std::regex hex("savedthing:[0-9a-f]+");
    EXPECT_TRUE(std::regex_match(first->getPersistKey()->getName(), hex)) << first->getPersistKey()->getName();
    EXPECT_TRUE(std::regex_match(second->getPersistKey()->getName(), hex));
    EXPECT_NE(first->getPersistKey()->getName(), second->getPersistKey()->getName());
    // The kept name finds the same key again, unchanged.
    const std::string kept = first->getPersistKey()->getName();
    // Sealing writes the key, so restoring by its full name finds it rather than making another.
    first->getPersistKey()->seal();
    EXPECT_EQ(restore(kept)->getPersistKey()->getName(), kept);
}

TEST_F(PersistedInstances, AFirstRunMakesTheDefaultClassAndStoresItsNameAtTheNextSeal)
{
    // Nothing is stored under "slot", so the default class "gold" is made.
    RefPtr<SavedThing> thing = restore("slot", "gold");
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->getDataClass()->label, "gold");
    // The key exists only in memory until sealed, so the store has no child yet.
    EXPECT_FALSE(child("savedthing:slot")->exists()) << "nothing written yet";
    // Sealing writes the class name and the digest that verify checks afterwards.
    thing->getPersistKey()->seal();
    KeyRef stored = child("savedthing:slot");
    EXPECT_EQ(stored->getString("classname", ""), "gold");
    EXPECT_TRUE(stored->verify());
}

TEST_F(PersistedInstances, AStoredClassWinsOverTheDefault)
{
    // A key written and sealed before restore holds "gold", which is used in place of the "plain"
    // default.
    KeyRef stored = child("savedthing:slot");
    stored->setString("classname", "gold");
    stored->seal();
    RefPtr<SavedThing> thing = restore("slot", "plain");
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->getDataClass()->label, "gold");
}

TEST_F(PersistedInstances, AFailedCheckCountsTheFailureAndNeverWipesAKeyWithoutKeepingACopy)
{
    // Two rounds on the same slot show that the failure counter carries over and that a second
    // copy does not overwrite the first.
    for (int round = 1; round <= 2; ++round) {
        {
            KeyRef stored = child("savedthing:slot");
            stored->setString("classname", "gold");
            stored->setInt("coins", 100 * round);
            child("level", stored.get())->setInt("stars", 3);
            // The seal records a digest of the values and the child, so the change on the next
            // line makes the check fail.
            stored->seal();
            stored->setInt("coins", 999999);  // changed behind the digest
        }
        engine().clearLog();
        RefPtr<SavedThing> thing = restore("slot", "plain");
        ASSERT_TRUE(thing);
        // A failed check discards the stored class, so the default "plain" is made.
        EXPECT_EQ(thing->getDataClass()->label, "plain") << "made anew from the default";
        engine::PersistKey* key = thing->getPersistKey();
        // The key is emptied of values and children except "__hax0rz", which counts failures: 1 in
        // the first round, 2 in the second.
        EXPECT_EQ(key->getInt("__hax0rz", 0), static_cast<uint32_t>(round));
        EXPECT_EQ(key->getInt("coins", 0), 0u);
        std::vector<std::string> children;
        key->getChildNames(children);
        EXPECT_TRUE(children.empty());
        EXPECT_TRUE(engine().logContains("HASH CHECK FAILED WHILE RESTORING \"slot\""));
        // The first copy takes the plain "__backup:" name; the second, finding that name taken,
        // gets the ".2" suffix.
        const std::string backup = round == 1 ? "__backup:savedthing:slot" : "__backup:savedthing:slot.2";
        EXPECT_TRUE(engine().logContains("Kept a copy of persisted key \"savedthing:slot\" as \"" + backup + "\""));
        KeyRef copy = child(backup);
        // The copy holds the key as it was before the wipe, including the tampered coins and the
        // child key.
        EXPECT_EQ(copy->getInt("coins", 0), 999999u);
        EXPECT_EQ(copy->getString("classname", ""), "gold");
        EXPECT_EQ(child("level", copy.get())->getInt("stars", 0), 3u);
    }
    EXPECT_EQ(child("__backup:savedthing:slot")->getInt("coins", 0), 999999u) << "the first copy stays";
    // The slot itself and its two backup copies.
    EXPECT_EQ(rootChildren().size(), 3u);
}

TEST_F(PersistedInstances, AMarkedKeyFollowsTheBuild)
{
    KeyRef stored = child("savedthing:slot");
    stored->setString("classname", "gold");
    // The "__verify" marker is accepted in place of a digest only when NDEBUG is not defined; the
    // key is never sealed here.
    stored->setBinary("__verify", dxdriver::kVerifyMarker, dxdriver::kVerifyMarkerSize);
    stored.reset();
    RefPtr<SavedThing> thing = restore("slot", "plain");
    ASSERT_TRUE(thing);
#ifdef NDEBUG
    EXPECT_EQ(thing->getDataClass()->label, "plain") << "refused in the normal build";
    EXPECT_EQ(thing->getPersistKey()->getInt("__hax0rz", 0), 1u);
    EXPECT_EQ(child("__backup:savedthing:slot")->getString("classname", ""), "gold");
#else
    EXPECT_EQ(thing->getDataClass()->label, "gold") << "accepted in the debug build";
    EXPECT_EQ(thing->getPersistKey()->getInt("__hax0rz", 0), 0u);
#endif
}

TEST_F(PersistedInstances, ARootThatIsNotSetIsFatal)
{
    // Root id 7 is never registered, so restore stops with a fatal error naming it.
    EXPECT_EQ(testsupport::errorOf([] { restorePersistedRef<SavedThing>(7, "slot", "plain"); }),
              "NO PERSIST ROOT OF ID 7");
}

TEST_F(PersistedInstances, NoStoredClassAndNoDefaultIsFatal)
{
    // No stored class and an empty default leave no class to make, which is fatal.
    EXPECT_EQ(testsupport::errorOf([&] { restore("slot", ""); }),
              "CANNOT CREATE CLASS WITH instid \"slot\"! DON'T KNOW WHAT CLASS TO MAKE!");
}

TEST_F(PersistedInstances, AnObjectComesBackAfterTheStoreIsReopened)
{
    {
        RefPtr<SavedThing> thing = restore("Hero Save", "gold");
        engine::PersistKey* key = thing->getPersistKey();
        // The two values are set inside a transaction that must commit, then sealed so the digest
        // covers them after the reopen.
        engine::PersistTransaction batch(key);
        key->setInt("coins", 250);
        key->setString("chapter", "two");
        ASSERT_TRUE(batch.commit());
        key->seal();
    }
    // After the reopen, the stored "gold" wins over the "plain" default, the values are read back
    // from the store, and the check passes with no failure counted.
    reopen();
    RefPtr<SavedThing> thing = restore("Hero Save", "plain");
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->getDataClass()->label, "gold");
    EXPECT_EQ(thing->getPersistKey()->getInt("coins", 0), 250u);
    EXPECT_EQ(thing->getPersistKey()->getString("chapter", ""), "two");
    EXPECT_EQ(thing->getPersistKey()->getInt("__hax0rz", 0), 0u);
    EXPECT_FALSE(engine().logContains("HASH CHECK FAILED"));
}

TEST_F(PersistedInstances, ARolledBackBatchLeavesTheOldValues)
{
    KeyRef key = child("savedthing:slot");
    key->setInt("coins", 1);
    {
        // The batch goes out of scope without a commit, so its writes are rolled back to coins 1
        // and no chapter value.
        engine::PersistTransaction batch(key.get());
        ASSERT_TRUE(batch.started());
        key->setInt("coins", 2);
        key->setString("chapter", "two");
    }
    EXPECT_EQ(key->getInt("coins", 0), 1u);
    EXPECT_EQ(key->getString("chapter", "none"), "none");
}

} // namespace
