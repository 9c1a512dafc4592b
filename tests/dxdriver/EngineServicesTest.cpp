// The engine's small services: version strings, message boxes, strings and
// message formatting, error texts, the main-thread test, the hook and files.
#include "EngineTestFixture.h"

#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <cerrno>
#include <thread>

namespace enginetest {
namespace {

using EngineServices = EngineFixture;

// Tests run the engine through the fixture's fakes: `build()` makes an engine from a product name,
// version and special build, and `destroy()` removes it. `process_` records message boxes and the
// product name given to the single-instance claim, `clipboard_` supplies clipboard text and the
// Ctrl state, `debug_` collects debug output, and `temp_` is a scratch folder. The checks cover
// version strings, clipboard text, numbered-insert formatting, error texts, the main-thread test,
// the hook, surfaces, saved keys and opening files.
TEST_F(EngineServices, VersionStringsComeFromTheProductInfo)
{
    // The fixture already holds an engine, so it is destroyed before one is built from other
    // product info.
    destroy();
    build({"Glimmerock", "1.0", ""});
    EXPECT_EQ(engine_->getProductName(), "Glimmerock");
    EXPECT_EQ(engine_->getProductVersion(), "1.0");
    EXPECT_EQ(engine_->getSpecialBuild(), "");
    // Version and special build are joined by a space that stays even when the special build is
    // empty.
    EXPECT_EQ(engine_->getVersionString(), "1.0 ");
    destroy();
    build({"Glimmerock", "2.1", "beta"});
    EXPECT_EQ(engine_->getVersionString(), "2.1 beta");
}

TEST_F(EngineServices, AnEmptyProductNameGivesBareSingleInstanceNames)
{
    destroy();
    build({"", "", ""});
    // With the instance reported as already running, `run()` ends with 0; the claim itself still
    // records the empty product name.
    process_->setInstanceResult(plat::Process::Instance::AlreadyRunning);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(process_->claimedProduct(), "");
}

TEST_F(EngineServices, TheBuildNamesTheProduct)
{
    EXPECT_FALSE(dxdriver::ProductInfo::fromBuild().productName.empty());
}

TEST_F(EngineServices, TheClipboardGivesOnlyItsAsciiAndTheCtrlState)
{
    EXPECT_EQ(engine_->getClipboardText(), "");
    // "Zoë €5" in UTF-8, with a tab: the two- and three-byte characters go whole.
    clipboard_->setText("Zo\xc3\xab \xe2\x82\xac" "5\t!");
    EXPECT_EQ(engine_->getClipboardText(), "Zo 5\t!");
    EXPECT_FALSE(engine_->isCtrlDown());
    clipboard_->setCtrlDown(true);
    EXPECT_TRUE(engine_->isCtrlDown());
}

TEST_F(EngineServices, AMessageBoxShowsAtMost2047Characters)
{
    // The long text goes in through "%s", so its characters are never read as format directives.
    engine_->messageBox("Caption", "%s", std::string(3000, 'm').c_str());
    ASSERT_EQ(process_->boxes().size(), 1u);
    EXPECT_EQ(process_->boxes()[0].second, std::string(2047, 'm'));
}

TEST_F(EngineServices, FormatMessageFillsNumberedInserts)
{
    EXPECT_EQ(engine_->formatMessage("no inserts at all"), "no inserts at all");
    EXPECT_EQ(engine_->formatMessage("%1 and %2", "salt", "pepper"), "salt and pepper");
    EXPECT_EQ(engine_->formatMessage("%2, then %1, then %2", "first", "second"), "second, then first, then second");
    // Text between the `!` marks after an insert number is a printf-style conversion for that
    // argument.
    EXPECT_EQ(engine_->formatMessage("%1!d! of %2!s!", 42, "all"), "42 of all");
    EXPECT_EQ(engine_->formatMessage("[%1!04x!] [%2!-5d!] [%3!.2f!]", 255u, -7, 2.5), "[00ff] [-7   ] [2.50]");
    EXPECT_EQ(engine_->formatMessage("%1!I64d!", static_cast<long long>(1) << 40), "1099511627776");
    EXPECT_EQ(engine_->formatMessage("100%% sure%nnext%tline"), "100% sure\nnext\tline");
    // `%0` ends the output at that point, so " cut" never appears.
    EXPECT_EQ(engine_->formatMessage("kept%0 cut"), "kept");
    EXPECT_EQ(engine_->formatMessage("%1", nullptr), "");
    // None of the valid texts above may leave a failure line in the debug output.
    EXPECT_EQ(debug_.find("Failed to format message"), std::string::npos);
}

TEST_F(EngineServices, AnInvalidInsertLogsAndGivesTheTextBack)
{
    const char* bad[] = {"bad %q escape", "ends with %", "%1!d without end", "%1!lls!", "%2 without %%1", "%1!*d!"};
    for (const char* text : bad) {
        debug_.clear();
        // Each bad text comes back unchanged. `debug_` is cleared each round, so exactly one
        // failure line per text is expected.
        EXPECT_EQ(engine_->formatMessage(text, 1, 2), text);
        EXPECT_EQ(debug_, "Failed to format message: Invalid argument\r\n") << text;
    }
}

TEST_F(EngineServices, ALongMessageIsCutAt2047Characters)
{
    const std::string part(1500, 'z');
    // Two 1500-character inserts make 3000 characters, cut to 2047.
    EXPECT_EQ(engine_->formatMessage("%1%2", part.c_str(), part.c_str()).size(), 2047u);
}

TEST_F(EngineServices, ThereIsNoStringTable)
{
    EXPECT_EQ(engine_->loadString(1), "");
    EXPECT_EQ(engine_->formatString(1, "x"), "");
}

TEST_F(EngineServices, SystemErrorTextsComeFromTheSystem)
{
    EXPECT_EQ(engine_->getSystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(engine_->getSystemErrorText(EACCES), "Permission denied");
    // An error number the system has no text for gives an empty string.
    EXPECT_EQ(engine_->getSystemErrorText(987654), "");
}

TEST_F(EngineServices, OnlyTheConstructingThreadIsTheMainThread)
{
    EXPECT_TRUE(engine_->isMainThread());
    bool onOther = true;
    std::thread other([&] { onOther = engine_->isMainThread(); });
    other.join();
    EXPECT_FALSE(onOther);
}

int addHook(intptr_t a, intptr_t b, void* data)
{
    // With a = 2, b = 3 and a factor of 10, this gives (2 + 3) * 10 = 50.
    return static_cast<int>(a + b) * *static_cast<int*>(data);
}

TEST_F(EngineServices, CallHookAnswersZeroUntilAHookIsSet)
{
    EXPECT_EQ(engine_->callHook(2, 3), 0);
    int factor = 10;
    engine_->setHook(&addHook, &factor);
    EXPECT_EQ(engine_->callHook(2, 3), 50);
}

TEST_F(EngineServices, SurfacesAndSavedDataGoThroughThePlatformClasses)
{
    // An image that cannot be read still gives a (0 x 0) surface.
    RefPtr<engine::Surface> missing(engine_->loadSurface("images/a.png"));
    ASSERT_NE(missing.get(), nullptr);
    EXPECT_EQ(missing->getWidth(), 0);
    RefPtr<engine::Surface> blank(engine_->createSurface(4, 3));
    ASSERT_NE(blank.get(), nullptr);
    EXPECT_EQ(blank->getWidth(), 4);
    EXPECT_EQ(blank->getHeight(), 3);

    // User-root keys go to a SQLite file in the scratch folder. The inner block releases both keys
    // before `closeAll()`, and the path is then reset to empty for the tests that follow.
    dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER,
                                             temp_.file("store.sqlite"));
    {
        RefPtr<engine::PersistKey> root(engine_->openRootKey(1, "Vendor\\Game"));
        ASSERT_NE(root.get(), nullptr);
        RefPtr<engine::PersistKey> child(engine_->openChildKey(root.get(), "options"));
        ASSERT_NE(child.get(), nullptr);
    }
    dxdriver::RegistryStore::closeAll();
    dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");

    // The engine offers no mouse object.
    EXPECT_EQ(engine_->getMouse(), nullptr);
}

// --- files ------------------------------------------------------------------

TEST_F(EngineServices, AMissingFileIsLoggedWithTheSystemsReason)
{
    const std::string path = temp_.file("missing.bin");
    EXPECT_EQ(engine_->platformOpenFile(path), nullptr);
    // The log line quotes the path and adds the system's reason in parentheses.
    EXPECT_EQ(debug_, "Failed to open file: \"" + path + "\" (No such file or directory)\r\n");
    EXPECT_FALSE(engine_->platformFileExists(path));
}

TEST_F(EngineServices, FilesOpenWhateverTheCaseAndSlashesOfTheirNames)
{
    temp_.write("Data/Sub/File.TXT", "content");
    // The file is written as "Data/Sub/File.TXT" but asked for in lower case with backslashes.
    const std::string name = temp_.path() + "\\data\\sub\\file.txt";
    RefPtr<engine::RandomAccessInputStream> stream = engine_->platformOpenFile(name);
    ASSERT_TRUE(stream);
    char buffer[16] = {};
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer, 7), "content");
    EXPECT_TRUE(engine_->platformFileExists(name));
    // `fileExists` accepts a wildcard pattern; no ".png" file exists in the folder.
    EXPECT_TRUE(engine_->fileExists(temp_.path() + "/data/sub/*.txt"));
    EXPECT_FALSE(engine_->platformFileExists(temp_.path() + "/data/sub/*.png"));
}

TEST_F(EngineServices, AFolderIsNotAFileToOpen)
{
    temp_.write("folder/inside.txt", "x");
    // A directory cannot be opened as a stream; the failure is logged like a missing file.
    EXPECT_EQ(engine_->platformOpenFile(temp_.file("folder")), nullptr);
    EXPECT_NE(debug_.find("Failed to open file: \"" + temp_.file("folder") + "\""), std::string::npos);
}

} // namespace
} // namespace enginetest
