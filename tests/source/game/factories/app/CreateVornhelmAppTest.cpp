// The game's start on the headless engine: a fixture baseset and the game's
// own data as loose files or from the archive beside the program, the store
// key of the application class as persist root 501, the application made
// on an empty store and restored from it the next time, a damaged store set
// aside for a new one (a later version's store, or one that opens on the
// second try, is not), and a load error reported as the loader wrote it.

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/WindowConfig.h"
#include "music/BassMusicPlayer.h"
#include "source/data/PersistRootMap.h"
#include "source/game/app/CreateVornhelmApp.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/factories/GameFactories.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FailingRenames.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/LaterStore.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/StoreDamage.h"
#include "tests/support/StoreLockHolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class CreateVornhelmAppTest : public testsupport::HeadlessEngineTest {
protected:
    CreateVornhelmAppTest()
    {
        registerGameFactories();
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        engine().setBaseDirectory(dir.path());
    }
    ~CreateVornhelmAppTest() override
    {
        app = nullptr;
        releaseVornhelmDebugManager();
        BassMusicPlayer::destroyInstance();
        setPersistRoot(VornhelmApp::kPersistRoot, nullptr);
        forgetGameArchive();
    }

    void write(const std::string& relative, const std::string& text)
    {
        const std::string path = dir.file(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }

    // A baseset of one shell file holding the application class.
    void writeFixture(const std::string& shellFile = "config/data/shell.xml")
    {
        write("config/datasets.xml",
              "<vornhelmdata><datasetloader name=\"baseset\">"
              "<load file=\"" + shellFile + "\" description=\"Shell\"/>"
              "</datasetloader></vornhelmdata>");
        write("config/data/shell.xml",
              "<vornhelmdata><appoptions name=\"std\" vendorname=\"V\" gamekey=\"G\" gametitle=\"Fixture\""
              " gameversion=\"2.5\" gamebuild=\"7\"/></vornhelmdata>");
    }

    // A fresh start of the program: empty dataset stack, the application made.
    void startOnce()
    {
        app = nullptr;
        bootstrap.reset();  // the last start's stack goes before the next is made
        bootstrap = std::make_unique<testsupport::ScopedRootBootstrap>();
        app = createVornhelmApp();
    }

    // The program ends: every key is let go, so the store writes its log
    // into the file and the file alone holds the saves.
    void endTheRun()
    {
        app = nullptr;
        bootstrap.reset();
        setPersistRoot(VornhelmApp::kPersistRoot, nullptr);
        testsupport::TempStore::reopen();
        ASSERT_FALSE(testsupport::TempDir::exists(store.path() + "-wal"));
    }

    // A first run of the fixture game on an empty store: it saves the probe
    // (when one is given) and ends.
    void firstRun(const std::string& probe = "")
    {
        writeFixture();
        startOnce();
        ASSERT_NE(app, nullptr);
        if (!probe.empty()) {
            app->getPersistKey()->setString("probe", probe);
            app->getPersistKey()->seal();
        }
        endTheRun();
    }

    testsupport::TempStore store;
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedRootBootstrap> bootstrap;
    RefPtr<VornhelmApp> app;
};

TEST_F(CreateVornhelmAppTest, LooseFilesMakeTheApplicationUnderTheClassStoreKey)
{
    writeFixture();
    startOnce();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(isGameArchiveMounted());
    EXPECT_FALSE(engine().logContains("USING ARCHIVE"));
    EXPECT_EQ(app->getCompanyName(), "V");
    EXPECT_EQ(app->getProductName(), "G");
    EXPECT_EQ(app->formatVersionText(), "Game Version: 2.5.7");

    RefPtr<engine::PersistKey> gameKey(testsupport::TempStore::openUserKey("V\\G"));
    ASSERT_TRUE(gameKey && gameKey->exists()) << "Software\\V\\G";
    ASSERT_NE(app->getPersistKey(), nullptr);
    EXPECT_EQ(app->getPersistKey()->getName(), "vornhelmapp:__rootapprestore");
}

TEST_F(CreateVornhelmAppTest, TheNextStartRestoresTheStoredApplication)
{
    writeFixture();
    startOnce();
    ASSERT_NE(app, nullptr);
    app->getPersistKey()->setString("probe", "kept");
    app->getPersistKey()->seal();
    app = nullptr;
    testsupport::TempStore::reopen();

    startOnce();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->getPersistKey()->getString("probe", ""), "kept");
}

TEST_F(CreateVornhelmAppTest, LoaderErrorTextIsNotReadAsAFormat)
{
    // A file name that would read arguments if the text were a format.
    writeFixture("config/data/bad%s%n.xml");
    write("config/data/bad%s%n.xml", "<vornhelmdata><appoptions name=\"std\" vendorname=\"../x\"/></vornhelmdata>");
    bootstrap = std::make_unique<testsupport::ScopedRootBootstrap>();
    const std::string error = testsupport::errorOf([] { createVornhelmApp(); });
    EXPECT_NE(error.find("bad%s%n.xml"), std::string::npos) << error;
}

TEST_F(CreateVornhelmAppTest, TheGameDataStartsAndInitialisesFromLooseFiles)
{
    engine().setBaseDirectory(VH_GAMEDATA_DIR);
    startOnce();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(isGameArchiveMounted());
    EXPECT_EQ(app->getCompanyName(), "Glimmerock");
    EXPECT_EQ(app->getProductName(), "Game");

    engine::WindowConfig config;
    app->configure(config);
    EXPECT_EQ(config.title, "Glimmerock 1.0");
    EXPECT_EQ(config.width, 800);
    EXPECT_EQ(config.height, 600);
    app->init(&engine());
    ASSERT_NE(app->getScene(), nullptr) << "the scene class the data names";
    EXPECT_EQ(app->getScene()->getCurrentRegion(), "sky");
    EXPECT_NE(app->getMouseCursorMgr(), nullptr);
    EXPECT_NE(getVornhelmDebugManager(), nullptr);
    engine().emitUpdate(0.1f);
    app->shutdown();
}

TEST_F(CreateVornhelmAppTest, TheArchiveBesideTheProgramIsMountedAndUsed)
{
    std::filesystem::copy_file(VH_GAMEDATA_ARCHIVE, dir.file("Glimmerock.saf"));
    startOnce();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(engine().logContains("FOUND Glimmerock.saf, USING ARCHIVE\n"));
    EXPECT_TRUE(isGameArchiveMounted());
    EXPECT_EQ(app->getCompanyName(), "Glimmerock") << "the data came from the archive";
}

TEST_F(CreateVornhelmAppTest, AStartFromLooseFilesAfterOneFromTheArchiveIsNotTakenForOne)
{
    std::filesystem::copy_file(VH_GAMEDATA_ARCHIVE, dir.file("Glimmerock.saf"));
    startOnce();
    ASSERT_TRUE(isGameArchiveMounted());
    std::filesystem::remove(dir.file("Glimmerock.saf"));
    writeFixture();
    startOnce();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(isGameArchiveMounted()) << "the loading screen would look beside no archive";
}

class CreateVornhelmAppOnADamagedStoreTest : public CreateVornhelmAppTest,
                                            public ::testing::WithParamInterface<testsupport::StoreDamage> {
protected:
    CreateVornhelmAppOnADamagedStoreTest()
    {
        engine().setStoreKeeper(&dxdriver::RegistryStore::keepUnusableStore);
    }
};

// The store refused the damaged file, as it should, and the start stopped
// with a fatal error, at every start after, until the player found the file
// and deleted it by hand.
TEST_P(CreateVornhelmAppOnADamagedStoreTest, RegressionADamagedStoreNoLongerLocksThePlayerOut)
{
    ASSERT_NO_FATAL_FAILURE(firstRun("saved"));
    const std::string damaged = GetParam().damage(testsupport::TempDir::read(store.path()));
    std::ofstream(store.path(), std::ios::binary | std::ios::trunc) << damaged;
    engine().clearLog();

    startOnce();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->getPersistKey()->getString("probe", ""), "") << "the application of a new store";
    const std::string kept = store.path() + ".kept";
    EXPECT_EQ(testsupport::TempDir::read(kept), damaged);
    EXPECT_TRUE(engine().logContains("The saved-data store " + store.path() + " could not be used; it is kept as " +
                                     kept + " and a new store was started\n"))
        << engine().getLog();
    const std::vector<testsupport::HeadlessEngine::MessageBoxRecord> boxes = engine().getMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Fixture");
    EXPECT_NE(boxes[0].text.find("The damaged file is kept as\n" + kept), std::string::npos) << boxes[0].text;

    // The new store plays on: the next start opens it without a word.
    app->getPersistKey()->setString("probe", "new");
    app->getPersistKey()->seal();
    endTheRun();
    engine().clearMessageBoxes();
    startOnce();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->getPersistKey()->getString("probe", ""), "new");
    EXPECT_TRUE(engine().getMessageBoxes().empty());
    EXPECT_EQ(testsupport::TempDir::read(kept), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damages, CreateVornhelmAppOnADamagedStoreTest,
                         ::testing::ValuesIn(testsupport::storeDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

// Stops the start as it stops without a store the game can use, and gives
// the fatal error's text.
std::string startStops()
{
    const std::string error = testsupport::errorOf([] { createVornhelmApp(); });
    EXPECT_NE(error.find("The settings of Fixture cannot be opened"), std::string::npos) << error;
    return error;
}

class CreateVornhelmAppOnALaterStoreTest : public CreateVornhelmAppTest,
                                           public ::testing::WithParamInterface<testsupport::LaterStore> {};

// A store refused for anything but what its file holds is not set aside: the
// start stops as before, naming the settings. A later version's store whose
// schema this library cannot parse failed the quick check, which ran before
// the version was read, and was set aside as damaged.
TEST_P(CreateVornhelmAppOnALaterStoreTest, RegressionALaterVersionsStoreWasSetAsideAsDamaged)
{
    engine().setStoreKeeper(&dxdriver::RegistryStore::keepUnusableStore);
    ASSERT_NO_FATAL_FAILURE(firstRun());
    ASSERT_EQ(testsupport::makeLaterStore(store.path(), GetParam()), "");
    const std::string later = testsupport::TempDir::read(store.path());
    bootstrap = std::make_unique<testsupport::ScopedRootBootstrap>();
    startStops();
    EXPECT_TRUE(engine().logContains("The saved-data store was not set aside: " + store.path() +
                                     ": saved-data store version 2 is not supported; the file was left untouched\n"))
        << engine().getLog();
    EXPECT_EQ(testsupport::TempDir::read(store.path()), later);
    EXPECT_FALSE(testsupport::TempDir::exists(store.path() + ".kept"));
}

INSTANTIATE_TEST_SUITE_P(Stores, CreateVornhelmAppOnALaterStoreTest, ::testing::ValuesIn(testsupport::laterStores()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a message box told the player that the game starts anew.
bool toldToStartAnew(const std::vector<testsupport::HeadlessEngine::MessageBoxRecord>& boxes)
{
    for (const auto& box : boxes)
        if (box.text.find("The game starts anew.") != std::string::npos)
            return true;
    return false;
}

// The damaged store was set aside, and the log said a new store was started
// before one was opened: when none could be, the log told the player of a
// new store all the same.
TEST_F(CreateVornhelmAppTest, RegressionANewStoreWasReportedBeforeItOpened)
{
    ASSERT_NO_FATAL_FAILURE(firstRun());
    const std::string damaged = testsupport::garbleStorePages(testsupport::TempDir::read(store.path()));
    std::ofstream(store.path(), std::ios::binary | std::ios::trunc) << damaged;
    // Once the damaged store is aside, a folder of the same name (left by
    // another program) takes its place: no new store can be opened there.
    const std::string storePath = store.path();
    engine().setStoreKeeper([storePath](int root, std::string& storeFile, std::string& keptFile, std::string& error) {
        const engine::StoreKeeping kept = dxdriver::RegistryStore::keepUnusableStore(root, storeFile, keptFile, error);
        std::filesystem::create_directory(storePath);
        return kept;
    });
    engine().clearLog();
    bootstrap = std::make_unique<testsupport::ScopedRootBootstrap>();
    startStops();
    const std::string kept = store.path() + ".kept";
    EXPECT_EQ(testsupport::TempDir::read(kept), damaged);
    EXPECT_TRUE(engine().logContains("The saved-data store " + store.path() + " could not be used; it is kept as " +
                                     kept + ", but no new store could be started\n"))
        << engine().getLog();
    EXPECT_FALSE(engine().logContains("a new store was started")) << engine().getLog();
    EXPECT_FALSE(toldToStartAnew(engine().getMessageBoxes()));
}

// Another program held the store locked as the game started: the open was
// refused, the store was asked to be set aside, opened then, and the start
// stopped all the same. Now the game goes on with it, saves and all.
TEST_F(CreateVornhelmAppTest, RegressionAStoreThatOpenedOnTheSecondTryStoppedTheStart)
{
    ASSERT_NO_FATAL_FAILURE(firstRun("saved"));
    testsupport::StoreLockHolder holder(store.path());
    ASSERT_TRUE(holder.holding());
    // The lock passes between the refused open and the keeping.
    engine().setStoreKeeper([&holder](int root, std::string& storeFile, std::string& keptFile, std::string& error) {
        holder.release();
        return dxdriver::RegistryStore::keepUnusableStore(root, storeFile, keptFile, error);
    });
    engine().clearLog();

    startOnce();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->getPersistKey()->getString("probe", ""), "saved");
    EXPECT_TRUE(engine().logContains("The saved-data store " + store.path() +
                                     " opened on the second try; the game goes on with it\n"))
        << engine().getLog();
    EXPECT_TRUE(engine().getMessageBoxes().empty());
    const std::string folder = std::filesystem::path(store.path()).parent_path().string();
    EXPECT_TRUE(testsupport::TempDir::filesStartingWith(folder, "user.sqlite.kept").empty());
}

// The store as a run that was killed leaves it when its file then came to
// nothing: the file empty, the last saves in the log beside it.
void emptyTheFileBesideItsLog(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE later_saves (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::filesystem::resize_file(path, 0);
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
}

// The store's file went aside, its log could not follow, and the file could
// not be put back either: that went unreported, and the log said the file
// could not be moved. Now the log names where each file is, and the start
// stops as before.
TEST_F(CreateVornhelmAppTest, RegressionAFilePutBackInVainWentUnreported)
{
    ASSERT_NO_FATAL_FAILURE(firstRun());
    emptyTheFileBesideItsLog(store.path());
    const std::string log = testsupport::TempDir::read(store.path() + "-wal");
    // The second rename moves the log, the third puts the file back.
    const testsupport::FailingRenames renames({{2, EIO}, {3, EIO}});
    engine().setStoreKeeper([&renames](int root, std::string& storeFile, std::string& keptFile, std::string& error) {
        return dxdriver::RegistryStore::keepUnusableStoreWith(renames.rename(), root, storeFile, keptFile, error);
    });
    engine().clearLog();
    bootstrap = std::make_unique<testsupport::ScopedRootBootstrap>();
    startStops();
    const std::string file = store.path();
    EXPECT_TRUE(engine().logContains("The saved-data store was not set aside: cannot move " + file + "-wal to " +
                                     file + ".kept-wal (Input/output error); " + file +
                                     " could not be put back (Input/output error) and is now " + file + ".kept\n"))
        << engine().getLog();
    EXPECT_TRUE(testsupport::TempDir::exists(file + ".kept"));
    EXPECT_EQ(testsupport::TempDir::read(file + ".kept"), "");
    EXPECT_EQ(testsupport::TempDir::read(file + "-wal"), log);
    EXPECT_FALSE(testsupport::TempDir::exists(file));
    EXPECT_FALSE(toldToStartAnew(engine().getMessageBoxes()));
}

} // namespace
