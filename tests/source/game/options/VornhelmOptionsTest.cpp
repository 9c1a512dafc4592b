// The options against the real store in a temporary database: first-run
// defaults and the installation id kept across runs, clamped numbers, the
// version text in the "C" form, setters that reach the store only on save,
// and a key that cannot be named.

#include "dxdriver/RegistryKey.h"
#include "source/game/options/VornhelmOptions.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;
using OptionsRef = RefPtr<VornhelmOptions>;

// Routes store keys through the registry key functions and turns logging on, so the last test can
// find its message in the log.
class VornhelmOptionsTest : public testsupport::HeadlessEngineTest {
protected:
    VornhelmOptionsTest()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        engine().setLogging(true);
    }

    // The options as a run makes them: the databases opened anew, then load.
    static OptionsRef loaded()
    {
        testsupport::TempStore::reopen();
        OptionsRef options(new VornhelmOptions("V", "G"));
        options->load();
        return options;
    }
    // The key that options made with "V" and "G" read and write.
    static KeyRef gameKey() { return KeyRef(testsupport::TempStore::openUserKey("V\\G")); }
    static std::vector<std::string> valueNames()
    {
        std::vector<std::string> names;
        EXPECT_TRUE(gameKey()->getValueNames(names));
        return names;
    }

    testsupport::TempStore store;
};

TEST_F(VornhelmOptionsTest, FirstRunGivesTheDefaultsAndAnIdThatTheFirstSaveKeeps)
{
    OptionsRef options = loaded();
    EXPECT_TRUE(options->isFullScreen());
    EXPECT_TRUE(options->isMusicOn());
    EXPECT_TRUE(options->isSoundOn());
    EXPECT_FALSE(options->isCustomCursorOn());
    EXPECT_FALSE(options->isTimerTextOn());
    EXPECT_EQ(options->getMouseSpeedIndex(), 1);
    EXPECT_FLOAT_EQ(options->getMouseSpeedFactor(), 1.0f);
    EXPECT_EQ(options->getDetailLevel(), 2);
    EXPECT_FLOAT_EQ(options->getLastVersion(), 0.1f);
    EXPECT_EQ(options->getCrashNoDumpMessage(), "");
    EXPECT_EQ(options->getCrashDumpMessage(), "");
    const std::string uid = options->getUid();
    ASSERT_FALSE(uid.empty());
    // The id is lowercase hex whose first digit is not 0.
    EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos) << uid;
    EXPECT_NE(uid[0], '0');
    // Loading writes nothing.
    EXPECT_TRUE(valueNames().empty());

    // The first save writes the id made at load along with every default.
    ASSERT_TRUE(options->save());
    options.reset();
    KeyRef key = gameKey();
    EXPECT_EQ(key->getString("uid", ""), uid);
    EXPECT_EQ(key->getInt("FullScreen", 7), 1u);
    EXPECT_EQ(key->getInt("UseCustomCursor", 7), 0u);
    EXPECT_EQ(key->getInt("MouseSpeed", 7), 1u);
    EXPECT_EQ(key->getInt("GameDetail", 7), 2u);
    // The float 0.1 is written with six decimals.
    EXPECT_EQ(key->getString("lastversion", ""), "0.100000");
    // The crash texts are never written.
    EXPECT_EQ(key->getString("CrashNoDmpMsg", "none"), "none");
    key.reset();

    // A second run reads the stored id instead of making a new one, and its save keeps it.
    OptionsRef second = loaded();
    EXPECT_EQ(second->getUid(), uid);
    ASSERT_TRUE(second->save());
    second.reset();
    EXPECT_EQ(gameKey()->getString("uid", ""), uid);
}

TEST_F(VornhelmOptionsTest, StoredNumbersAreClampedOnLoad)
{
    struct Case {
        int32_t mouseSpeed;
        int32_t detail;
        int wantSpeed;
        float wantFactor;
        int wantDetail;
    };
    // Mouse speed is held to 0 to 3 and detail to 0 to 2; factors run 0.8, 1.0, 1.15 and 1.3 for
    // indices 0 to 3. Example: a stored 7 becomes 3, factor 1.3, and detail 5 becomes 2.
    const Case cases[] = {
        {7, 5, 3, 1.3f, 2},
        {-2, -1, 0, 0.8f, 0},
        {2, 1, 2, 1.15f, 1},
        {0, 0, 0, 0.8f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseSpeed);
        {
            KeyRef key = gameKey();
            // -2 goes in as 0xFFFFFFFE; loading reads it as signed and clamps it to 0, not to 3.
            key->setInt("MouseSpeed", static_cast<uint32_t>(c.mouseSpeed));
            key->setInt("GameDetail", static_cast<uint32_t>(c.detail));
        }
        OptionsRef options = loaded();
        EXPECT_EQ(options->getMouseSpeedIndex(), c.wantSpeed);
        EXPECT_FLOAT_EQ(options->getMouseSpeedFactor(), c.wantFactor);
        EXPECT_EQ(options->getDetailLevel(), c.wantDetail);
    }
}

TEST_F(VornhelmOptionsTest, MouseSpeedFactorOfIndicesSetOutsideTheRange)
{
    OptionsRef options = loaded();
    // The factor is held to its end values, 0.8 and 1.3, whatever index was set.
    options->setMouseSpeedIndex(-5);
    EXPECT_FLOAT_EQ(options->getMouseSpeedFactor(), 0.8f);
    options->setMouseSpeedIndex(9);
    EXPECT_FLOAT_EQ(options->getMouseSpeedFactor(), 1.3f);
}

TEST_F(VornhelmOptionsTest, LastVersionIsReadAndWrittenInTheCForm)
{
    struct Case {
        const char* stored;
        float loaded;
        const char* saved;
    };
    // Leading spaces are skipped and text after the number is ignored; text that does not start
    // with a number gives 0. Saving writes six decimals, so 1.2 becomes "1.200000".
    const Case cases[] = {
        {"1.2", 1.2f, "1.200000"},
        {" 2.5beta", 2.5f, "2.500000"},
        {"1", 1.0f, "1.000000"},
        {"x1.0", 0.0f, "0.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        gameKey()->setString("lastversion", c.stored);
        OptionsRef options = loaded();
        EXPECT_FLOAT_EQ(options->getLastVersion(), c.loaded);
        ASSERT_TRUE(options->save());
        options.reset();
        EXPECT_EQ(gameKey()->getString("lastversion", ""), c.saved);
    }
}

TEST_F(VornhelmOptionsTest, SettersReachTheStoreOnlyOnSave)
{
    OptionsRef options = loaded();
    ASSERT_TRUE(options->save());
    options->setFullScreen(false);
    options->setMusicOn(false);
    options->setSoundOn(false);
    options->setCustomCursorOn(true);
    options->setTimerTextOn(true);
    options->setMouseSpeedIndex(3);
    options->setDetailLevel(0);
    options->setLastVersion(1.25f);
    // Still the values from the first save: FullScreen 1 and showtimertext 0.
    EXPECT_EQ(gameKey()->getInt("FullScreen", 7), 1u);
    EXPECT_EQ(gameKey()->getInt("showtimertext", 7), 0u);

    ASSERT_TRUE(options->save());
    options.reset();
    OptionsRef again = loaded();
    EXPECT_FALSE(again->isFullScreen());
    EXPECT_FALSE(again->isMusicOn());
    EXPECT_FALSE(again->isSoundOn());
    EXPECT_TRUE(again->isCustomCursorOn());
    EXPECT_TRUE(again->isTimerTextOn());
    EXPECT_EQ(again->getMouseSpeedIndex(), 3);
    EXPECT_EQ(again->getDetailLevel(), 0);
    EXPECT_FLOAT_EQ(again->getLastVersion(), 1.25f);
}

TEST_F(VornhelmOptionsTest, StoredIntegersCountAsOnWhenNotZero)
{
    {
        KeyRef key = gameKey();
        // Any nonzero value counts as on, even 5 or 0xFFFFFFFF; only 0 is off.
        key->setInt("FullScreen", 0);
        key->setInt("MusicEnabled", 5);
        key->setInt("UseCustomCursor", 0xFFFFFFFFu);
        key->setString("CrashNoDmpMsg", "It broke.");
    }
    OptionsRef options = loaded();
    EXPECT_FALSE(options->isFullScreen());
    EXPECT_TRUE(options->isMusicOn());
    EXPECT_TRUE(options->isCustomCursorOn());
    EXPECT_EQ(options->getCrashNoDumpMessage(), "It broke.");
    // Without its own text the dump message is the other one.
    EXPECT_EQ(options->getCrashDumpMessage(), "It broke.");
    ASSERT_TRUE(options->save());
    // The 5 read as on is written back as 1.
    EXPECT_EQ(gameKey()->getInt("MusicEnabled", 7), 1u);
}

TEST_F(VornhelmOptionsTest, AnEmptiedIdIsMadeAgain)
{
    // An empty stored id counts as none, so load makes a new one.
    gameKey()->setString("uid", "");
    OptionsRef options = loaded();
    EXPECT_FALSE(options->getUid().empty());
}

TEST_F(VornhelmOptionsTest, NamesThatCannotBeAStoreKeyKeepTheDefaultsAndRefuseToSave)
{
    // With ".." in the first name no key can be named: load keeps the defaults and still makes an
    // id, while save fails and logs the message.
    OptionsRef options(new VornhelmOptions("V\\..", "G"));
    options->load();
    EXPECT_TRUE(options->isFullScreen());
    EXPECT_FALSE(options->getUid().empty());
    EXPECT_FALSE(options->save());
    EXPECT_TRUE(engine().logContains("CANNOT NAME THE STORE KEY"));
}

} // namespace
