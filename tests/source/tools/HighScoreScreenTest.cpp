// High-score tables on the real store in a temporary folder, restored as the
// application restores them: defaults on the first run, row order and ties,
// trimming, the highlight, what a damaged store or a crash in the middle of a
// save leaves, and a layout that lacks a row's text items.

#include "dxdriver/RegistryKey.h"
#include "engine/Params.h"
#include "source/data/DataSet.h"
#include "source/data/RestorePersisted.h"
#include "source/tools/HighScoreScreen.h"
#include "source/tools/ScreenFactories.h"
#include "tests/dxdriver/RegistryTestFixture.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempStore.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;
using Rows = std::vector<std::pair<int, std::string>>;

// The instance name the table is saved under; persistedSubKeyName("highscorescreen", kInstance)
// names its key below the root.
const char* const kInstance = "timedtable";

// The layout's rows: "name%d", "score%d" and "rowhilight%d" for 1..rows.
std::string tableLayout(int rows)
{
    std::string body = "<text name='timedtitle' font='fonts/f.xml' string='Timed'/>"
                       "<text name='untimedtitle' font='fonts/f.xml' string='Untimed'/>";
    // For tableLayout(3) this adds rowhilight1, name1 and score1 through rowhilight3, name3 and
    // score3: nine items after the two titles.
    for (int row = 1; row <= rows; ++row) {
        const std::string n = std::to_string(row);
        body += "<rect name='rowhilight" + n + "' bounds='0, 0, 10, 10' color='255, 255, 255'/>";
        body += "<text name='name" + n + "' font='fonts/f.xml' string='-'/>";
        body += "<text name='score" + n + "' font='fonts/f.xml' string='-'/>";
    }
    return "<screen>" + body + "</screen>";
}

// Each test starts from an empty temporary store with a three-row "timed" table class and four
// default entries, and restores the screen from the store the way the application does.
class HighScores : public uitest::LayoutTest {
protected:
    // Persistent keys are opened through the registry store. The factory slot for
    // HighScoreScreenClass is emptied before the screen factories are registered. The class is
    // then pushed in a data set as "timed", so restore can find it by that name.
    HighScores()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        slots.empty<HighScoreScreenClass>();
        registerScreenFactories();
        write("scores.xml", tableLayout(3));
        tableClass = new HighScoreScreenClass;
        tableClass->layout = "scores.xml";
        tableClass->maxEntries = 3;
        for (const auto& [name, score] : {std::pair{"Wren", 50}, std::pair{"Tamsin", 100}, std::pair{"Brann", 200},
                                          std::pair{"Orla", 300}})
        {
            engine::Params entry;
            entry.set("name", name);
            entry.set("score", std::to_string(score));
            tableClass->parseHighScoreEntry(entry);
        }
        // The timed table hides the untimed title; shown checks this on "untimedtitle".
        tableClass->hideComponents.insert("untimedtitle");
        RefPtr<DataSet> classes(new DataSet("classes", false));
        classes->addItem(dataItemKey<HighScoreScreenClass>("timed"), tableClass.get());
        dataStack.get().push(classes.get(), "");
        openRoot();
    }
    // Lets go of the table first, then the root map and the fixture's root, in the same order
    // restart uses.
    ~HighScores() override
    {
        table = nullptr;
        PersistRootMap::instance().clear();
        root = nullptr;
    }

    void openRoot()
    {
        root = KeyRef(testsupport::TempStore::openUserKey("Vendor\\Game"));
        ASSERT_TRUE(root);
        setPersistRoot(kPersistRootApp, root.get());
    }
    // Ends the run (every key let go) and restores the table as the next run does.
    void restart()
    {
        // The table and every root are let go before the store is reopened, so no key from the old
        // run survives into the new one.
        table = nullptr;
        PersistRootMap::instance().clear();
        root = nullptr;
        testsupport::TempStore::reopen();
        openRoot();
        restore();
    }
    // Builds the table from class "timed" and from whatever the store holds under kInstance; an
    // empty store gets the defaults.
    void restore() { table = restorePersistedRefAs<HighScoreScreen>(kInstance, "timed"); }
    KeyRef tableKey()
    {
        // Opens a fresh handle on the table's key; callers drop it before a restart.
        return KeyRef(dxdriver::openRegistryChildKey(root.get(), persistedSubKeyName("highscorescreen", kInstance)));
    }
    Rows rows() const
    {
        Rows out;
        for (const HighScoreScreen::Row& row : table->getRows())
            out.emplace_back(row.score, row.name);
        return out;
    }
    std::string text(const std::string& name) { return table->findTextItem(name)->getString(); }
    bool shown(const std::string& name)
    {
        // The screen marks a component hidden by setting FLAG_VISIBLE in its mask flags, so shown
        // is true only when that flag is absent.
        return !(table->findComponent(name)->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    }

    testsupport::TempStore store;
    testsupport::ScopedDataSetStack dataStack;
    testsupport::ScopedFactorySlots slots;
    RefPtr<HighScoreScreenClass> tableClass;
    KeyRef root;
    RefPtr<HighScoreScreen> table;
};

// Of the four defaults, the three highest in descending order; Wren with 50 does not fit in three
// rows.
const Rows kDefaults = {{300, "Orla"}, {200, "Brann"}, {100, "Tamsin"}};

} // namespace

TEST_F(HighScores, AFreshStoreShowsAndSavesTheDefaultsOnce)
{
    restore();
    ASSERT_TRUE(table);
    EXPECT_EQ(rows(), kDefaults) << "of the four defaults the first three in row order stay";
    EXPECT_EQ(text("name1"), "Orla");
    EXPECT_EQ(text("score2"), "200");
    EXPECT_FALSE(shown("untimedtitle"));
    EXPECT_TRUE(shown("timedtitle"));
    KeyRef key = tableKey();
    // "new" reads 0 once the defaults have been saved, so a later run does not apply them again;
    // "count" is 3 and row 0 holds Orla.
    EXPECT_EQ(key->getInt("new", 1), 0u);
    EXPECT_EQ(key->getInt("count", 0), 3u);
    EXPECT_EQ(key->getString("user:0", ""), "Orla");
    EXPECT_TRUE(key->verify());
    key = nullptr;

    // 250 lands between 300 and 200, so Tamsin's 100 drops out; after the restart the stored rows
    // stand, not the defaults.
    table->addScore(250, "Ada");
    restart();
    EXPECT_EQ(rows(), (Rows{{300, "Orla"}, {250, "Ada"}, {200, "Brann"}})) << "the defaults are used only once";
}

TEST_F(HighScores, EqualScoresKeepTheirOrderAcrossAReload)
{
    restore();
    table->addScore(200, "Ada");
    const Rows added = {{300, "Orla"}, {200, "Ada"}, {200, "Brann"}};
    // Ada's 200 goes above Brann's older 200, and the same order survives two reloads.
    EXPECT_EQ(rows(), added) << "the later of two equal scores is listed first";
    restart();
    EXPECT_EQ(rows(), added);
    restart();
    EXPECT_EQ(rows(), added);
    table->addScore(200, "Bo");
    EXPECT_EQ(rows(), (Rows{{300, "Orla"}, {200, "Bo"}, {200, "Ada"}})) << "a new name still goes first";
}

TEST_F(HighScores, AScoreBelowAFullTableIsDroppedAtOnce)
{
    restore();
    // The table is full and its lowest score is 100, so 99 is refused, no row is highlighted and
    // nothing changes in the store.
    EXPECT_FALSE(table->isHighScore(99));
    table->addScore(99, "Low");
    EXPECT_EQ(rows(), kDefaults);
    for (int row = 1; row <= 3; ++row)
        EXPECT_FALSE(shown("rowhilight" + std::to_string(row)));
    restart();
    EXPECT_EQ(rows(), kDefaults);
}

TEST_F(HighScores, AScoreEqualToTheLowestEntersAndPushesTheOlderNameOut)
{
    restore();
    // A tie with the lowest kept score still counts: Ada takes row 3 above Tamsin's older 100,
    // which drops out, and row 3 is highlighted.
    EXPECT_TRUE(table->isHighScore(100));
    EXPECT_EQ(table->getLowestKeptScore(), 100);
    table->addScore(100, "Ada");
    EXPECT_EQ(rows(), (Rows{{300, "Orla"}, {200, "Brann"}, {100, "Ada"}}));
    EXPECT_TRUE(shown("rowhilight3"));
    EXPECT_FALSE(shown("rowhilight1"));
    EXPECT_EQ(text("name3"), "Ada");
}

TEST_F(HighScores, IsHighScoreOnAnEmptyTableAcceptsAnyScoreWhenRowsAreKept)
{
    // With no defaults the table starts empty and has no lowest score, so any score fits, even a
    // negative one.
    tableClass->defaultEntries.clear();
    restore();
    EXPECT_TRUE(table->getRows().empty());
    EXPECT_EQ(table->getLowestKeptScore(), std::nullopt);
    EXPECT_TRUE(table->isHighScore(0));
    EXPECT_TRUE(table->isHighScore(-10));
    // The class is changed after the restore and the next check follows it: with no rows kept, no
    // score fits.
    tableClass->maxEntries = 0;
    EXPECT_FALSE(table->isHighScore(1000));
}

TEST_F(HighScores, RowsNeverWrittenDoNotComeBackAsEmptyEntries)
{
    tableClass->defaultEntries.clear();
    restore();
    table->addScore(40, "Ada");
    restart();
    EXPECT_EQ(rows(), (Rows{{40, "Ada"}}));
    // Only stored rows are written to the layout; name2 keeps the layout's own "-".
    EXPECT_EQ(text("name2"), "-") << "rows after the last entry are not touched";
}

TEST_F(HighScores, AStoredCountOutsideTheTableIsClamped)
{
    struct Case {
        uint32_t count;
        Rows rows;
    };
    // The first count, stored unsigned, is printed as -5 and restores no rows; 0x7fffffff is cut
    // to the three rows the table keeps.
    for (const Case& c : {Case{static_cast<uint32_t>(-5), Rows{}}, Case{0x7fffffffu, kDefaults}}) {
        restore();
        table = nullptr;
        {
            KeyRef key = tableKey();
            // The digest is sealed after the change, so only the count is wrong; without the seal
            // the table would fail its hash check and start again from the defaults.
            key->setInt("count", c.count);
            key->seal();
        }
        restart();
        EXPECT_EQ(rows(), c.rows) << static_cast<int32_t>(c.count);
        table = nullptr;
        // Deleting the table's key lets the next case start from an empty store with the defaults.
        ASSERT_TRUE(root->deleteChild(persistedSubKeyName("highscorescreen", kInstance), true));
    }
}

TEST_F(HighScores, AShorterTableDropsTheRowsItNoLongerKeeps)
{
    restore();
    // The class is cut to two rows before the restart, so the restored table drops Tamsin's row.
    tableClass->maxEntries = 2;
    restart();
    EXPECT_EQ(rows(), (Rows{{300, "Orla"}, {200, "Brann"}}));
    KeyRef key = tableKey();
    // Both fallbacks come back, so the third row's name and score are gone from the store, and the
    // key still verifies.
    EXPECT_EQ(key->getString("user:2", "gone"), "gone");
    EXPECT_EQ(key->getInt("score:2", 7), 7u);
    EXPECT_TRUE(key->verify());
}

TEST_F(HighScores, ATamperedTableIsBackedUpAndStartsAgainFromTheDefaults)
{
    restore();
    table->addScore(250, "Ada");
    table = nullptr;
    {
        KeyRef key = tableKey();
        // Changes a stored name while the fixture holds no table.
        key->setString("user:0", "Mallory");  // no seal: the digest no longer matches
    }
    restart();
    EXPECT_EQ(rows(), kDefaults);
    EXPECT_TRUE(engine().logContains("HASH CHECK FAILED"));
    std::vector<std::string> children;
    root->getChildNames(children);
    bool backedUp = false;
    for (const std::string& name : children)
        backedUp = backedUp || name.rfind("__backup:", 0) == 0;
    EXPECT_TRUE(backedUp);
}

namespace {

// Fault hook: the process kills itself when the store reaches its "seal" step.
void killAtSeal(const char* point)
{
    if (std::strcmp(point, "seal") == 0)
        std::raise(SIGKILL);
}

} // namespace

TEST_F(HighScores, AProcessKilledInTheMiddleOfASaveLeavesTheOldTableVerifying)
{
    // Lets go of every key in this process before the child opens the store on its own.
    restore();
    table = nullptr;
    PersistRootMap::instance().clear();
    root = nullptr;
    const int status = dxdrivertest::runInChild([this] {
        openRoot();
        restore();
        dxdriver::RegistryStore::setFaultHook(&killAtSeal);
        // Every row moves down one place: all of them are rewritten.
        table->addScore(400, "Ada");
        return 0;
    });
    dxdriver::RegistryStore::setFaultHook(nullptr);
    // The child has to die by SIGKILL; a normal exit would mean the hook never fired.
    ASSERT_TRUE(dxdrivertest::killedBySigkill(status)) << status;

    testsupport::TempStore::reopen();
    openRoot();
    // After the crash the stored table still verifies and holds the old defaults, with no hash
    // failure logged.
    EXPECT_TRUE(tableKey()->verify());
    restore();
    EXPECT_EQ(rows(), kDefaults);
    EXPECT_FALSE(engine().logContains("HASH CHECK FAILED"));
}

TEST_F(HighScores, ALayoutWithoutARowsTextItemsSkipsThatRowWarningOnce)
{
    // Only two rows in the layout, while the class still keeps three.
    write("scores.xml", tableLayout(2));
    restore();
    EXPECT_EQ(rows(), kDefaults) << "the table itself keeps every row";
    EXPECT_EQ(text("name2"), "Brann");
    // Ada's 150 goes to row 3, which has no text items, so row 2 still shows Brann.
    table->addScore(150, "Ada");
    EXPECT_EQ(text("name2"), "Brann");
    const std::string log = engine().getLog();
    const std::string warning = "HAS NO \"name3\" OR \"score3\"";
    ASSERT_NE(log.find(warning), std::string::npos) << log;
    // The first and last match are the same position, so the missing items are reported only once
    // although row 3 changes on restore and again on the new score.
    EXPECT_EQ(log.find(warning), log.rfind(warning)) << "warned once";
}
