/*
 * Tests the single-instance lock of SingleInstance, and of SystemProcess on top of it, using real
 * processes. Each test gets a fresh temporary folder in which a first copy claims. secondCopy
 * forks a child that claims the same product, so the two copies share the lock file and notify
 * socket through the file system. A second copy that finds the first reports AlreadyRunning and
 * notifies it, and the first copy collects that notify with takeNotify(). Further tests cover
 * product names, cleanup on destruction, a socket left by a dead copy, a missing folder and a
 * first copy that hangs up at once.
 */
#include "platform/SingleInstance.h"
#include "platform/SystemProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = plat::SingleInstance::Result;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vh-single-XXXXXX";
        // mkdtemp writes the created name back into pattern, which is then copied to folder.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

    // Runs claim() in a child process (a second copy of the program) and
    // answers its exit status: 0 when it found a first copy.
    int secondCopy(const std::string& product)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            plat::SingleInstance second(folder, product);
            // _exit ends the child without running destructors or atexit handlers inherited from
            // the parent, and its exit code carries the result of the claim.
            _exit(second.claim() == Result::AlreadyRunning ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that did not exit normally, such as one ended by a signal, answers 100, which no
        // test accepts.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }

    std::string folder;
};

TEST_F(SingleInstanceTest, SecondCopyNotifiesTheFirstAndExitsZero)
{
    plat::SingleInstance first(folder, "Glimmerock");
    ASSERT_EQ(first.claim(), Result::First) << first.errorText();
    EXPECT_FALSE(first.takeNotify());

    EXPECT_EQ(secondCopy("Glimmerock"), 0);
    EXPECT_TRUE(first.takeNotify());
    // takeNotify() clears the request, so the second call answers false.
    EXPECT_FALSE(first.takeNotify()); // one request, answered once

    // Two more copies before the first looks: one restore request.
    EXPECT_EQ(secondCopy("Glimmerock"), 0);
    EXPECT_EQ(secondCopy("Glimmerock"), 0);
    // Two notifies sent before the first copy looks collapse into one request.
    EXPECT_TRUE(first.takeNotify());
    EXPECT_FALSE(first.takeNotify());
}

TEST_F(SingleInstanceTest, FilesAreNamedAfterTheProduct)
{
    plat::SingleInstance first(folder, "Glimmerock");
    ASSERT_EQ(first.claim(), Result::First);
    struct stat st{};
    // The files are named after the product and placed in the given folder. st holds the socket's
    // status after the second stat, so the socket-type check applies to the socket file.
    EXPECT_EQ(stat((folder + "/GlimmerockMutex.lock").c_str(), &st), 0);
    EXPECT_EQ(stat((folder + "/GlimmerockNotify.sock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

TEST_F(SingleInstanceTest, OtherProductsRunSideBySide)
{
    plat::SingleInstance first(folder, "Glimmerock");
    ASSERT_EQ(first.claim(), Result::First);
    // A different product claims its own files and comes out First, so the child exits 1 and the
    // first copy gets no notify.
    EXPECT_EQ(secondCopy("Other"), 1);
    EXPECT_FALSE(first.takeNotify());
}

TEST_F(SingleInstanceTest, EmptyProductNameStillWorks)
{
    plat::SingleInstance first(folder, "");
    ASSERT_EQ(first.claim(), Result::First);
    struct stat st{};
    // With an empty product, the files are plain Mutex.lock and Notify.sock, and the lock still
    // works between copies.
    EXPECT_EQ(stat((folder + "/Mutex.lock").c_str(), &st), 0);
    EXPECT_EQ(secondCopy(""), 0);
    EXPECT_TRUE(first.takeNotify());
}

TEST_F(SingleInstanceTest, LockIsFreedWhenTheFirstCopyEnds)
{
    {
        plat::SingleInstance first(folder, "Glimmerock");
        ASSERT_EQ(first.claim(), Result::First);
    }
    struct stat st{};
    // Destroying the first copy removes its socket and frees the lock, so a new claim comes out
    // First again.
    EXPECT_NE(stat((folder + "/GlimmerockNotify.sock").c_str(), &st), 0);
    plat::SingleInstance again(folder, "Glimmerock");
    EXPECT_EQ(again.claim(), Result::First);
}

TEST_F(SingleInstanceTest, StaleSocketOfADeadCopyIsReplaced)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The instance is leaked and _exit skips all cleanup, which leaves the socket file behind.
        // The next claim must replace that file without setting an error text.
        auto* leaked = new plat::SingleInstance(folder, "Glimmerock");
        _exit(leaked->claim() == Result::First ? 0 : 1); // dies without cleaning up
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    plat::SingleInstance first(folder, "Glimmerock");
    ASSERT_EQ(first.claim(), Result::First) << first.errorText();
    EXPECT_TRUE(first.errorText().empty()) << first.errorText();
    EXPECT_EQ(secondCopy("Glimmerock"), 0);
    EXPECT_TRUE(first.takeNotify());
}

TEST_F(SingleInstanceTest, MissingFolderIsReportedAndUnchecked)
{
    plat::SingleInstance first(folder + "/missing", "Glimmerock");
    // A folder that does not exist cannot hold the lock, so the claim is Unchecked and the error
    // text says why.
    EXPECT_EQ(first.claim(), Result::Unchecked);
    EXPECT_NE(first.errorText().find("cannot open"), std::string::npos);
}

TEST_F(SingleInstanceTest, ProcessClaimsInTheHomeFolderAndReportsNotifies)
{
    // SystemProcess claims in the folder named by VH_HOME. The forked child inherits the variable
    // and so finds the parent's claim.
    setenv("VH_HOME", folder.c_str(), 1);
    plat::SystemProcess process;
    ASSERT_EQ(process.claimSingleInstance("Glimmerock"), Result::First) << process.errorText();
    const pid_t pid = fork();
    if (pid == 0) {
        plat::SystemProcess second;
        _exit(second.claimSingleInstance("Glimmerock") == Result::AlreadyRunning ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(process.takeNotify());
    unsetenv("VH_HOME");
}

} // namespace

namespace {

TEST_F(SingleInstanceTest, ASecondCopyIsNotKilledWhenTheFirstHangsUpBeforeItsRequest)
{
    plat::SingleInstance first(folder, "Glimmerock");
    ASSERT_EQ(first.claim(), Result::First) << first.errorText();
    // The first copy answers each connection at once by hanging up, which can
    // come before the second copy has written its request.
    std::atomic<bool> stop{false};
    // The acceptor thread keeps calling takeNotify(), answering each connection. stop is atomic
    // because the main thread sets it while this thread reads it.
    std::thread acceptor([&] {
        while (!stop) {
            first.takeNotify();
        }
    });
    int failures = 0;
    for (int round = 0; round < 100; ++round) {
        // Any child that exits non-zero or ends by a signal counts as a failure. A hundred rounds
        // give the race between the hang-up and the request many chances to occur.
        failures += secondCopy("Glimmerock") != 0 ? 1 : 0;
    }
    stop = true;
    acceptor.join();
    EXPECT_EQ(failures, 0);
}

} // namespace
