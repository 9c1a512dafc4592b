/*
 * Tests process services and user folders, against the real system and against a fake.
 * SystemProcess is checked for its own executable path and for message boxes that, when
 * unattended, go to stderr and to a sink. FakeProcess is checked for how it records
 * single-instance claims, notifies and boxes. The UserDirs tests set the environment with
 * ScopedEnv inside a fresh temporary folder. They then check which data, state and runtime folders
 * are chosen and that they are created. They also check that a runtime folder open to other users,
 * or replaced by a link, is refused.
 */
#include "platform/FakeProcess.h"
#include "platform/SystemProcess.h"
#include "platform/UserDirs.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ScopedEnv;

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/vh-dirs-XXXXXX";
        // mkdtemp fills in the XXXXXX in place and creates the folder with mode 0700. The
        // destructor removes the folder with everything the test made inside it.
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::system(("rm -rf " + path).c_str()); }
    std::string path;
};

mode_t modeOf(const std::string& path)
{
    struct stat st{};
    // lstat is used rather than stat, so a symbolic link reports its own mode and not its
    // target's. If the call fails, the zeroed st gives mode 0.
    lstat(path.c_str(), &st);
    return st.st_mode;
}

TEST(SystemProcess, ExecutablePathIsThisTest)
{
    plat::SystemProcess process;
    const std::string path = process.executablePath();
    ASSERT_FALSE(path.empty());
    // The path is absolute and contains this test binary's name.
    EXPECT_EQ(path[0], '/');
    EXPECT_NE(path.find("test_platform_video"), std::string::npos);
}

TEST(SystemProcess, UnattendedMessageBoxGoesToStderrAndReturns)
{
    ScopedEnv unattended("VH_UNATTENDED", "1");
    plat::SystemProcess process;
    std::string logged;
    // Unattended, the box waits for no one. It writes the caption and the text to stderr, each on
    // its own line, and passes the same two strings to the sink.
    process.setUnattendedSink([&](const std::string& caption, const std::string& text) {
        logged = caption + "|" + text;
    });
    ::testing::internal::CaptureStderr();
    process.messageBox("FATAL ERROR!", "x 5");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "FATAL ERROR!\nx 5\n");
    EXPECT_EQ(logged, "FATAL ERROR!|x 5");
}

TEST(FakeProcess, RecordsBoxesAndNotifies)
{
    plat::FakeProcess process;
    process.setInstanceResult(plat::Process::Instance::AlreadyRunning);
    EXPECT_EQ(process.claimSingleInstance("P"), plat::Process::Instance::AlreadyRunning);
    EXPECT_EQ(process.claimedProduct(), "P");
    EXPECT_FALSE(process.takeNotify());
    // Two notifies before a look give one true from takeNotify(), which then clears it.
    process.notify();
    process.notify();
    EXPECT_TRUE(process.takeNotify());
    EXPECT_FALSE(process.takeNotify());
    process.messageBox("c", "t");
    ASSERT_EQ(process.boxes().size(), 1u);
    EXPECT_EQ(process.boxes()[0].second, "t");
}

TEST(UserDirs, HomeVariableMovesEveryFolder)
{
    TempFolder temp;
    const std::string home = temp.path + "/portable/game";
    // VH_HOME takes precedence over XDG_DATA_HOME and serves as the data, state and runtime folder
    // alike, with no product name added. It is created together with its missing parent folder.
    ScopedEnv vh("VH_HOME", home.c_str());
    ScopedEnv data("XDG_DATA_HOME", "/nonexistent/data");
    plat::UserDirs dirs("Glimmerock");
    EXPECT_EQ(dirs.dataDir(), home);
    EXPECT_EQ(dirs.stateDir(), home);
    EXPECT_EQ(dirs.runtimeDir(), home);
    EXPECT_TRUE(S_ISDIR(modeOf(home)));
}

TEST(UserDirs, XdgFoldersGetTheProductName)
{
    TempFolder temp;
    ScopedEnv vh("VH_HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", (temp.path + "/data").c_str());
    ScopedEnv state("XDG_STATE_HOME", (temp.path + "/state").c_str());
    plat::UserDirs dirs("Glimmerock");
    EXPECT_EQ(dirs.dataDir(), temp.path + "/data/Glimmerock");
    EXPECT_EQ(dirs.stateDir(), temp.path + "/state/Glimmerock");
    EXPECT_TRUE(S_ISDIR(modeOf(temp.path + "/state/Glimmerock")));
}

TEST(UserDirs, DefaultsUnderHome)
{
    TempFolder temp;
    ScopedEnv vh("VH_HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    // A relative XDG_STATE_HOME is ignored, so the state folder falls back under HOME, like the
    // data folder.
    ScopedEnv state("XDG_STATE_HOME", "relative/is/ignored");
    ScopedEnv homeVar("HOME", temp.path.c_str());
    plat::UserDirs dirs("Glimmerock");
    EXPECT_EQ(dirs.dataDir(), temp.path + "/.local/share/Glimmerock");
    EXPECT_EQ(dirs.stateDir(), temp.path + "/.local/state/Glimmerock");
}

TEST(UserDirs, RuntimeFallsBackToAPrivateTemporaryFolder)
{
    TempFolder temp;
    ScopedEnv vh("VH_HOME", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmp("TMPDIR", temp.path.c_str());
    plat::UserDirs dirs("Glimmerock");
    // Without XDG_RUNTIME_DIR, the runtime folder is TMPDIR plus vh- and the effective user id. It
    // is created with mode 0700, so other users cannot enter it.
    const std::string expected = temp.path + "/vh-" + std::to_string(geteuid());
    EXPECT_EQ(dirs.runtimeDir(), expected) << dirs.errorText();
    EXPECT_EQ(modeOf(expected) & 0777, 0700u);
}

TEST(UserDirs, RuntimeFolderOpenToOthersIsRefused)
{
    TempFolder temp;
    ScopedEnv vh("VH_HOME", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmp("TMPDIR", temp.path.c_str());
    const std::string planted = temp.path + "/vh-" + std::to_string(geteuid());
    ASSERT_EQ(mkdir(planted.c_str(), 0777), 0);
    // chmod follows mkdir because the umask may strip bits from the mode given to mkdir. The
    // folder must really be 0777 for the refusal to be tested.
    chmod(planted.c_str(), 0777);
    plat::UserDirs dirs("Glimmerock");
    EXPECT_EQ(dirs.runtimeDir(), "");
    EXPECT_NE(dirs.errorText().find("open to other users"), std::string::npos);
}

TEST(UserDirs, RuntimeFolderThatIsALinkIsRefused)
{
    TempFolder temp;
    ScopedEnv vh("VH_HOME", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmp("TMPDIR", temp.path.c_str());
    const std::string target = temp.path + "/elsewhere";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    // A link with the runtime folder's name is refused even though it points at a real 0700
    // folder.
    ASSERT_EQ(symlink(target.c_str(), (temp.path + "/vh-" + std::to_string(geteuid())).c_str()), 0);
    plat::UserDirs dirs("Glimmerock");
    EXPECT_EQ(dirs.runtimeDir(), "");
    EXPECT_NE(dirs.errorText().find("not a folder"), std::string::npos);
}

TEST(UserDirs, XdgRuntimeDirIsUsedAsItIs)
{
    TempFolder temp;
    ScopedEnv vh("VH_HOME", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", temp.path.c_str());
    plat::UserDirs dirs("Glimmerock");
    // XDG_RUNTIME_DIR is taken unchanged, with no product name or vh- folder added.
    EXPECT_EQ(dirs.runtimeDir(), temp.path);
}

} // namespace
