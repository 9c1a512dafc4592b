// End to end in a real window: the game (glimmerock_e2e) starts from its data
// folder, or from the archive beside it, titles its 800x600 window from the
// data, logs its banner and the state it enters, shows exactly its back
// surface, and ends with exit code 0 when the window is asked to close. The
// options start windowed ("FullScreen" 0 written to the program's store
// first); the others get their defaults and an installation id that the next
// run keeps.
// Needs the X server of the test run (DISPLAY) and holds the display lock of
// the window tests.
#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using std::chrono::milliseconds;
using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;

const char* const kLogName = "home/glimmerock_e2e.log";

// The first line a shell command prints, without its line end.
std::string outputOf(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (fgets(buffer, sizeof buffer, pipe))
            text = buffer;
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

class GlimmerockWindow : public testsupport::WindowTest {
protected:
    // Works on the game's store key in the program's store (out/home), as
    // the game reads it at its next start.
    template <class Action>
    void withGameKey(const testsupport::TempDir& out, Action action)
    {
        std::filesystem::create_directories(out.file("home"));
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER,
                                                 out.file("home/store-user.sqlite"));
        {
            RefPtr<engine::PersistKey> key(
                dxdriver::openRegistryRootKey(dxdriver::RegistryStore::ROOT_USER, "Glimmerock\\Game"));
            ASSERT_TRUE(key);
            action(key.get());
        }
        dxdriver::RegistryStore::closeAll();
        dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
    }
    // The window test runs windowed, whatever the default.
    void seedWindowed(const testsupport::TempDir& out)
    {
        withGameKey(out, [](engine::PersistKey* key) { key->setInt("FullScreen", 0); });
    }

    // Runs the game in the folder: window, banner, state, held picture and a
    // close request that ends it with 0.
    void runOnce(const std::string& folder, bool archive, const testsupport::TempDir& out)
    {
        HeldWindowProgram program(GLIMMEROCK_E2E, folder, out, {}, {"-log"});
        const ProgramLog log(out.file(kLogName));
        ASSERT_TRUE(log.waitFor("STATE app: Ready")) << log.text();
        EXPECT_TRUE(log.waitFor("INITIALIZING GAME \"Glimmerock\": Version 1.0.1"));
        EXPECT_EQ(log.count("FOUND Glimmerock.saf, USING ARCHIVE"), archive ? 1 : 0);

        const std::string window = program.window();
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(outputOf("xdotool getwindowname " + window), "Glimmerock 1.0");
        const std::string size = outputOf("xdotool getwindowgeometry " + window + " | grep Geometry");
        EXPECT_NE(size.find("800x600"), std::string::npos) << size;

        program.requestHold(0);
        const tools::PngImage shot = program.takeHold(0);
        EXPECT_EQ(shot.width(), 800);
        EXPECT_EQ(shot.height(), 600);

        ASSERT_TRUE(program.requestClose());
        EXPECT_EQ(program.process().wait(milliseconds(30000)), 0) << log.text();
    }

};

TEST_F(GlimmerockWindow, StartsFromLooseFilesAndClosesOnRequest)
{
    testsupport::TempDir out;
    seedWindowed(out);
    runOnce(VH_GAMEDATA_DIR, false, out);
    std::string uid;
    withGameKey(out, [&](engine::PersistKey* key) {
        EXPECT_EQ(key->getInt("FullScreen", 7), 0u);
        EXPECT_EQ(key->getInt("MusicEnabled", 7), 1u);
        EXPECT_EQ(key->getInt("SoundEnabled", 7), 1u);
        EXPECT_EQ(key->getInt("UseCustomCursor", 7), 0u);
        uid = key->getString("uid", "");
    });
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos) << uid;

#ifndef VH_SANITIZE
    // A second run on the same store (its own hand-shake files and log) keeps the options.
    testsupport::TempDir again;
    std::filesystem::create_directories(again.file("home"));
    std::filesystem::copy_file(out.file("home/store-user.sqlite"), again.file("home/store-user.sqlite"));
    runOnce(VH_GAMEDATA_DIR, false, again);
    withGameKey(again, [&](engine::PersistKey* key) { EXPECT_EQ(key->getString("uid", ""), uid); });
#endif
}

TEST_F(GlimmerockWindow, StartsFromTheArchiveBesideIt)
{
#ifdef VH_SANITIZE
    GTEST_SKIP() << "the sanitizer build runs only the start from loose files";
#endif
    testsupport::TempDir folder;
    std::filesystem::copy_file(VH_GAMEDATA_ARCHIVE, folder.file("Glimmerock.saf"));
    testsupport::TempDir out;
    seedWindowed(out);
    runOnce(folder.path(), true, out);
}

} // namespace
