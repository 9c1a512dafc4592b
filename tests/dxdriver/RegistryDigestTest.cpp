/*
 * Checks seal() and verify() on registry keys. seal() stores a 16-byte MD5 of a key's listed
 * values as the binary value "__verify". The digest input is the count of listed values, then each
 * value's stored bytes in name order. verify() recomputes that digest and compares it with the
 * stored one. Hidden names and plain children stay outside the digest. Each "^" map child is
 * sealed with its own digest. A value longer than kRegistryDigestValueLimit is counted but not
 * read. A "__verify" that starts with kVerifyMarker exempts the key and its maps from the check.
 */
#include "dxdriver/RegistryFormat.h"
#include "engine/Md5.h"
#include "tests/dxdriver/RegistryTestFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace dxdrivertest {
namespace {

using dxdriver::kRegistryDigestValueLimit;
using dxdriver::kVerifyMarker;

// One tampering scenario: the label googletest shows, the change made to the sealed key, and
// whether verify() must still pass afterwards.
struct TamperCase {
    const char* name;
    std::function<void(engine::PersistKey* key)> change;
    bool stillVerifies;
};

// Each TamperCase starts from the same freshly sealed key built by sealedKey(), so the cases
// cannot affect one another.
class RegistrySealTest : public RegistryTest, public ::testing::WithParamInterface<TamperCase> {
protected:
    // A key holding every kind of value, a map and a plain child, sealed.
    static KeyRef sealedKey()
    {
        KeyRef key = root();
        key->setString("name", "Ada");
        key->setInt("level", 3);
        key->setFloat("speed", 2.5f);
        key->setBinary("blob", "\x01\x02\x03\x04", 4);
        // "big" is exactly at the size limit and its bytes go into the digest. "huge" is one byte
        // over, so it is only counted. The two size-limit cases below probe both sides of that
        // boundary.
        key->setBinary("big", std::string(kRegistryDigestValueLimit, 'b').data(), kRegistryDigestValueLimit);
        key->setBinary("huge", std::string(kRegistryDigestValueLimit + 1, 'h').data(), kRegistryDigestValueLimit + 1);
        // A hidden name, left out of the digest. Changing it, or adding another hidden name, keeps
        // verify() passing.
        key->setInt("__hax0rz", 1);
        key->setIntMap("inv", {{"sword", 1}, {"shield", 2}});
        child(key, "profile")->setInt("x", 1);
        // Seals this key and also the "^inv" map child. "profile" is a plain child, so its
        // contents are not covered.
        key->seal();
        return key;
    }
};

TEST_P(RegistrySealTest, VerifyAfterAChange)
{
    KeyRef key = sealedKey();
    ASSERT_TRUE(key->verify());
    GetParam().change(key);
    EXPECT_EQ(key->verify(), GetParam().stillVerifies);
    // A new key object rereads the store, so the expected result cannot come from state cached in
    // the first object.
    EXPECT_EQ(root()->verify(), GetParam().stillVerifies) << "a fresh key object judges the same";
}

// The returned temporary lives until the end of the full expression, so its data() pointer stays
// valid for the setBinary call it is passed to.
std::string filled(std::size_t size, char c)
{
    return std::string(size, c);
}

// TypeChangedDataKept still verifies: "Ada" stored as text is the four bytes 'A','d','a',0, the
// same bytes as the 4-byte binary write. Only bytes enter the digest, not types. ChangedPlainChild
// passes because plain children are outside the digest.
INSTANTIATE_TEST_SUITE_P(
    Changes, RegistrySealTest,
    ::testing::Values(
        TamperCase{"Nothing", [](engine::PersistKey*) {}, true},
        TamperCase{"ChangedValue", [](engine::PersistKey* k) { k->setInt("level", 4); }, false},
        TamperCase{"SameDataWrittenAgain", [](engine::PersistKey* k) { k->setInt("level", 3); }, true},
        TamperCase{"AddedValue", [](engine::PersistKey* k) { k->setInt("extra", 0); }, false},
        TamperCase{"RemovedValue", [](engine::PersistKey* k) { k->deleteValue("speed"); }, false},
        TamperCase{"ChangedHiddenValue", [](engine::PersistKey* k) { k->setInt("__hax0rz", 2); }, true},
        TamperCase{"AddedHiddenValue", [](engine::PersistKey* k) { k->setInt("_zz", 2); }, true},
        TamperCase{"TypeChangedDataKept", [](engine::PersistKey* k) { k->setBinary("name", "Ada", 4); }, true},
        TamperCase{"ChangedMapEntry",
                   [](engine::PersistKey* k) { KeyRef m = RegistryTest::child(k, "^inv"); m->setInt("sword", 5); },
                   false},
        TamperCase{"MapRewrittenUnsealed", [](engine::PersistKey* k) { k->setIntMap("inv", {{"sword", 1}}); }, false},
        TamperCase{"ChangedPlainChild",
                   [](engine::PersistKey* k) { RegistryTest::child(k, "profile")->setInt("x", 9); }, true},
        TamperCase{"ChangedValueAtTheSizeLimit",
                   [](engine::PersistKey* k) {
                       // Same length, different bytes, at the limit: these bytes are read, so the
                       // digest changes.
                       k->setBinary("big", filled(kRegistryDigestValueLimit, 'c').data(), kRegistryDigestValueLimit);
                   },
                   false},
        TamperCase{"ChangedValueAboveTheSizeLimit",
                   [](engine::PersistKey* k) {
                       // One byte over the limit, only the size is counted, so changed content
                       // goes unseen.
                       k->setBinary("huge", filled(kRegistryDigestValueLimit + 1, 'c').data(),
                                    kRegistryDigestValueLimit + 1);
                   },
                   true},
        TamperCase{"ZeroedDigest", [](engine::PersistKey* k) { k->setBinary("__verify", filled(16, 0).data(), 16); },
                   false},
        TamperCase{"ShortDigest", [](engine::PersistKey* k) { k->setBinary("__verify", "0123456789", 10); }, false},
        TamperCase{"RemovedDigest", [](engine::PersistKey* k) { k->deleteValue("__verify"); }, false},
        TamperCase{"DigestStoredAsText", [](engine::PersistKey* k) { k->setString("__verify", "0123456789abcde"); },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// verify() on the object holding a pending deferred string also weighs that value, which the
// stored digest lacks. A new root object sees only the stored values, which still match. The
// second seal writes the pending string and a new digest.
TEST_F(RegistryTest, PendingDeferredStringFailsVerifyOnlyInItsOwnKeyObject)
{
    KeyRef key = root();
    key->setInt("a", 1);
    key->seal();
    key->setStringDeferred("classname", "std");
    EXPECT_FALSE(key->verify());
    EXPECT_TRUE(root()->verify());
    key->seal();
    EXPECT_TRUE(key->verify());
}

TEST_F(RegistryTest, KeyWithOnlyHiddenValuesPassesAndSealWritesNothing)
{
    // Neither name is listed, so the key has no values for the digest.
    KeyRef key = root();
    key->setInt("__hax0rz", 1);
    key->setInt("a_b", 1);
    EXPECT_TRUE(key->verify());
    key->seal();
    // A null, zero-size query returns the stored size. A result of 0 shows that seal wrote no
    // "__verify".
    EXPECT_EQ(key->getBinary("__verify", nullptr, 0), 0u);
    EXPECT_TRUE(key->verify());
}

TEST_F(RegistryTest, MissingKeyFailsVerifyAndSealCreatesIt)
{
    KeyRef key = root();
    // A key absent from the store fails verify(). seal() then creates it.
    EXPECT_FALSE(key->verify());
    key->seal();
    EXPECT_TRUE(key->exists());
    EXPECT_TRUE(key->verify());
}

TEST_F(RegistryTest, ValuesWithoutAStoredDigestFail)
{
    KeyRef key = root();
    // A listed value with no stored digest fails.
    key->setInt("a", 1);
    EXPECT_FALSE(key->verify());
}

TEST_F(RegistryTest, MapKeysWithoutADigestFailTheirParent)
{
    KeyRef key = root();
    key->seal();
    ASSERT_TRUE(key->verify());
    key->setStringMap("names", {{"k", "v"}});
    EXPECT_FALSE(key->verify()); // no listed values of its own, but the map has none sealed
    key->seal();
    EXPECT_TRUE(key->verify());
}

TEST_F(RegistryTest, MarkerExemptsTheKeyAndItsMapsFromTheCheck)
{
    KeyRef key = root();
    // sizeof of the kVerifyMarker array gives its full byte count. Only this prefix counts,
    // whatever tail follows.
    std::string marker(reinterpret_cast<const char*>(kVerifyMarker), sizeof kVerifyMarker);
    marker += "any tail";
    ASSERT_TRUE(key->setBinary("__verify", marker.data(), static_cast<uint32_t>(marker.size())));
    key->setInt("a", 1);
    key->setIntMap("m", {{"x", 1}});
    key->seal();
    EXPECT_TRUE(key->verify());
    // The 32-byte buffer must hold the whole marker, because getBinary returns 0 for a buffer
    // smaller than the value.
    char stored[32] = {};
    EXPECT_EQ(key->getBinary("__verify", stored, sizeof stored), marker.size());
    EXPECT_EQ(std::string(stored, marker.size()), marker);
    // A result of 0 means the map child got no "__verify" of its own.
    EXPECT_EQ(child(key, "^m")->getBinary("__verify", nullptr, 0), 0u) << "maps of a marked key are not sealed";
    // The key changes after sealing and still passes, because the marker exempts it.
    key->setInt("a", 2);
    EXPECT_TRUE(key->verify());
}

TEST_F(RegistryTest, DigestCoversTheStoredByteFormsInNameOrder)
{
    KeyRef key = root();
    // Values are written in reverse name order to show that the digest follows name order, not
    // write order. "__hidden" is left out. The oversized "f" makes the count 5 (a, b, c, d, f).
    key->setBinary("d", "\x09\x08", 2);
    key->setFloat("c", 1.5f);
    key->setInt("b", 0x01020304u);
    key->setString("a", "hi");
    key->setInt("__hidden", 5);
    key->setBinary("f", std::string(kRegistryDigestValueLimit + 1, 'x').data(), kRegistryDigestValueLimit + 1);
    key->seal();

    // Five listed values (the oversized one is counted but not read).
    const unsigned char expectedInput[] = {5,   0,   0,   0,                       // count
                                           'h', 'i', 0,                            // a: text and NUL
                                           4,   3,   2,   1,                       // b: little-endian
                                           '1', '.', '5', 0,                       // c: "%g" text
                                           9,   8};                                // d: as given
    unsigned char expected[16];
    // The expected digest is computed over the hand-built bytes with the same seed. Comparing
    // md5Hex strings gives readable output on failure.
    engine::md5Digest(dxdriver::kRegistryDigestSeed, expectedInput, sizeof expectedInput, expected);
    unsigned char stored[16] = {};
    // The stored digest must be exactly 16 bytes.
    ASSERT_EQ(key->getBinary("__verify", stored, sizeof stored), 16u);
    EXPECT_EQ(engine::md5Hex(stored), engine::md5Hex(expected));
}

// A value the store lists but cannot read (here a name stored as bytes, as an
// outside edit can leave it) used to make seal give up and roll back, deferred
// strings and map seals included.
TEST_F(RegistryTest, SealDoesNotGiveUpOnAnUnreadableValue)
{
    KeyRef key = root();
    key->setString("a", "hi");
    key->setIntMap("inv", {{"sword", 1}});
    // Inserts a row directly into the "values" table under the key named Game, with its name cast
    // to a BLOB. The store lists this row but cannot read it.
    execSql(userDatabase(), "INSERT INTO \"values\" (key, name, type, data)"
                            " SELECT id, CAST('odd' AS BLOB), 1, X'6869' FROM keys WHERE name = 'Game'");
    key->setStringDeferred("title", "new");
    // The log is cleared so that the only line checked is the one seal() writes.
    engine().clearLog();
    key->seal();

    EXPECT_EQ(engine().getLog(), "Registry value Software\\Vendor\\Game\\odd cannot be read and is left out of the "
                                 "digest.  " +
                                     std::string(std::strerror(ENOENT)) + "\n");
    // Three listed values; the unreadable one is counted but not read.
    const unsigned char expectedInput[] = {3, 0, 0, 0, 'h', 'i', 0, 'n', 'e', 'w', 0};
    // The count of 3 covers "a", "odd" and "title". "odd" adds no bytes. The deferred "new" was
    // written by seal(), so its text and NUL are included.
    unsigned char expected[16];
    engine::md5Digest(dxdriver::kRegistryDigestSeed, expectedInput, sizeof expectedInput, expected);
    unsigned char stored[16] = {};
    ASSERT_EQ(key->getBinary("__verify", stored, sizeof stored), 16u);
    EXPECT_EQ(engine::md5Hex(stored), engine::md5Hex(expected));
    // The map child is still sealed with a 16-byte digest despite the unreadable value in its
    // parent.
    EXPECT_EQ(child(key, "^inv")->getBinary("__verify", nullptr, 0), 16u);
    // A new key object sees the deferred string that seal() wrote.
    EXPECT_EQ(root()->getString("title", ""), "new");
    // The damage still shows where it matters.
    EXPECT_FALSE(key->verify());
}

} // namespace
} // namespace dxdrivertest
