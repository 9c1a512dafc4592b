/*
 * Tests the crash handler by forking a child per case that installs it and then commits a real
 * fault: a null read, a bad write, integer division by zero, abort, or runaway recursion. The
 * parent waits for the child and turns how it ended into an exit code or a negative signal number.
 * It then inspects the log the child registered, the dated copy saved beside it, the redirected
 * stderr and any registered writer's output. SetUp gives every test a fresh temporary folder
 * registered as the copy destination, and TearDown deletes it. The static helpers that map signals
 * to exception codes, word the description and name the copy are checked directly, without a
 * crash.
 */
#include "platform/CrashHandler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using plat::CrashHandler;

// The faults, kept out of reach of the optimiser and of the sanitizers, which
// would otherwise report them in their own words before the signal.
volatile std::uintptr_t gZero = 0;

// noinline keeps the load in its own frame, and the volatile pointer forces the access to really
// happen at the given address.
__attribute__((noinline, no_sanitize("address", "undefined"))) int readAt(std::uintptr_t address)
{
    return *reinterpret_cast<volatile int*>(address);
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void writeAt(std::uintptr_t address)
{
    *reinterpret_cast<volatile int*>(address) = 1;
}

volatile int gQuotient = 0;

__attribute__((noinline, no_sanitize("undefined"))) void divide(int a, int b)
{
    // The volatile copies stop the division from being folded at compile time, so the divide runs
    // with a zero divisor.
    volatile int x = a, y = b;
    gQuotient = x / y;
}

volatile int gDepthLimit = 1 << 30; // never reached: the stack runs out first

__attribute__((noinline, no_sanitize("address", "undefined"))) int recurse(int depth)
{
    // Each call holds 512 bytes, and adding pad[0] after the inner call keeps it from being a tail
    // call, so every level adds a frame.
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (depth >= gDepthLimit) {
        return pad[0];
    }
    return recurse(depth + 1) + pad[0];
}

std::string readFile(const std::string& path)
{
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // rfind from position 0 can only match at the start, making this a prefix test; a
            // folder that cannot be opened gives an empty list.
            if (name.rfind(prefix, 0) == 0) {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    return names;
}

// The copy is named from CLOCK_REALTIME; std::time() may read the coarse clock,
// which lags it by a tick and can still show the previous second.
std::time_t nowSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

// Expected log layout: the header the test writes itself, then the handler's banner, description
// and closing rule, the exit line ending in a bare \n unlike the rest, and the saving line
// followed by the copy's full path.
const char kHeader[] = "Log file created at\r\nToday\r\n12:00\r\n\r\nstarting\r\n";
const char kBanner[] = "\r\n\r\n-----------FATAL ERROR-----------\r\n";
const char kBannerEnd[] = "\r\n------------------------------------\r\n";
const char kExited[] = "PROGRAM EXITED WITH UNHANDLED EXCEPTION\n";
const char kSaving[] = "\r\n------------\r\nSaving off log file to ";

class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's name.
        char pattern[] = "/tmp/vh-crash-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        logPath = folder + "/game.log";
        // Registers the new folder and product prefix, so every copy lands here and TearDown
        // removes it.
        ASSERT_TRUE(CrashHandler::setCrashCopy(folder.c_str(), "Glimmerock"));
    }
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

    struct Outcome {
        int status = -1; // exit code, or -signal when killed
        std::string stderrText;
        // Wall-clock seconds taken before the fork and after the child is reaped; the copy's name
        // must come from a second in this range.
        std::time_t before = 0;
        std::time_t after = 0;
    };

    // Runs fault in a child with the handler installed and the log open.
    Outcome crash(const std::function<void()>& fault, bool withLog = true,
                  CrashHandler::Writer writer = nullptr, void* user = nullptr)
    {
        Outcome outcome;
        const std::string errPath = folder + "/stderr.txt";
        outcome.before = nowSeconds();
        const pid_t pid = fork();
        if (pid == 0) {
            // The child's stderr goes to a file the parent reads afterward, capturing whatever the
            // handler prints there.
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
            if (withLog) {
                // The header is written before the log is registered, so both the log and its copy
                // start with it.
                const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                [[maybe_unused]] ssize_t n = write(fd, kHeader, sizeof kHeader - 1);
                CrashHandler::setLogFile(fd, logPath.c_str());
            }
            CrashHandler::setWriter(writer, user);
            if (!CrashHandler::install()) {
                // Exit codes 3 and 4 mark a failed install and a fault that never fired; the tests
                // expect 255, and a child killed by a signal shows as a negative status instead.
                _exit(3);
            }
            fault();
            _exit(4); // the fault did not happen
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.after = nowSeconds();
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        outcome.stderrText = readFile(errPath);
        return outcome;
    }

    // The crash copy's name must be one of the seconds the crash ran in.
    std::string expectedCopy(const Outcome& outcome)
    {
        // Exactly one copy must exist; on failure the empty return lets the caller stop.
        const auto copies = filesStartingWith(folder, "Glimmerock_");
        if (copies.size() != 1) {
            ADD_FAILURE() << copies.size() << " crash copies";
            return std::string();
        }
        // Tries each second in the bracket, since the child may cross a second boundary between
        // fork and exit.
        for (std::time_t t = outcome.before; t <= outcome.after; ++t) {
            char name[128];
            CrashHandler::copyName(t, name, sizeof name);
            if (copies[0] == name) {
                return folder + "/" + name;
            }
        }
        ADD_FAILURE() << "unexpected copy name " << copies[0];
        return std::string();
    }

    std::string folder;
    std::string logPath;
};

TEST_F(CrashHandlerTest, NullReadLogsTheFaultAndSavesTheDatedCopy)
{
    const Outcome outcome = crash([] { readAt(gZero); });
    ASSERT_EQ(outcome.status, 255);
    const std::string copy = expectedCopy(outcome);
    ASSERT_FALSE(copy.empty());
    // The copy contains the saving line that names the copy itself, so that line is written to the
    // log before the copy is taken, and the two files match byte for byte.
    const std::string expected = std::string(kHeader) + kBanner +
                                 "Access Violation trying to read from 0x0000000000000000" + kBannerEnd +
                                 kExited + kSaving + copy;
    EXPECT_EQ(readFile(logPath), expected);
    EXPECT_EQ(readFile(copy), expected);
    EXPECT_NE(outcome.stderrText.find("Access Violation trying to read from 0x0000000000000000"),
              std::string::npos);
}

TEST_F(CrashHandlerTest, WriteFaultNamesTheWriteAndTheAddress)
{
    // An address of 0x10 is printed zero-padded to 16 hex digits.
    const Outcome outcome = crash([] { writeAt(gZero + 0x10); });
    ASSERT_EQ(outcome.status, 255);
    EXPECT_NE(readFile(logPath).find("Access Violation trying to write to 0x0000000000000010"), std::string::npos);
}

TEST_F(CrashHandlerTest, IntegerDivisionByZeroUsesTheExceptionName)
{
    const Outcome outcome = crash([] { divide(7, static_cast<int>(gZero)); });
    ASSERT_EQ(outcome.status, 255);
    const std::string log = readFile(logPath);
    // The prefix is 24 characters long, which gives the offset used below; the expected text ends
    // in \r because the description line is closed with \r\n.
    const auto at = log.find("INT_DIVIDE_BY_ZERO at 0x");
    ASSERT_NE(at, std::string::npos) << log;
    // 16 hex digits of the faulting instruction, then the code.
    EXPECT_EQ(log.substr(at + 24 + 16, 18), ", code 0xc0000094\r") << log;
}

TEST_F(CrashHandlerTest, AbortIsAFatalApplicationExit)
{
    // abort raises SIGABRT, which the table below maps to 0x40000015, worded as FATAL_APP_EXIT;
    // the child still ends with 255.
    const Outcome outcome = crash([] { std::abort(); });
    ASSERT_EQ(outcome.status, 255);
    EXPECT_NE(readFile(logPath).find("FATAL_APP_EXIT at 0x"), std::string::npos);
    EXPECT_NE(readFile(logPath).find(", code 0x40000015"), std::string::npos);
}

TEST_F(CrashHandlerTest, StackOverflowIsReportedOnTheAlternateStack)
{
    // Unbounded recursion exhausts the main stack, so the handler can only run on a separate
    // stack; the overflow case maps to 0xC00000FD, worded STACK_OVERFLOW.
    const Outcome outcome = crash([] { recurse(0); });
    ASSERT_EQ(outcome.status, 255);
    EXPECT_NE(readFile(logPath).find("STACK_OVERFLOW at 0x"), std::string::npos) << readFile(logPath);
    EXPECT_NE(readFile(logPath).find(", code 0xc00000fd"), std::string::npos);
}

TEST_F(CrashHandlerTest, RegisteredWriterGetsTheBannerInsteadOfTheFile)
{
    // The descriptor's address travels as the writer's user pointer; the forked child inherits the
    // open descriptor, and the parent closes its own after the child exits.
    static int sink = -1;
    const std::string sinkPath = folder + "/writer.txt";
    sink = open(sinkPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(sink, 0);
    auto writer = [](const char* text, std::size_t length, void* user) {
        [[maybe_unused]] ssize_t n = write(*static_cast<int*>(user), text, length);
    };
    const Outcome outcome = crash([] { readAt(gZero); }, true, writer, &sink);
    close(sink);
    ASSERT_EQ(outcome.status, 255);
    // With a writer registered it receives only the banner, description and closing rule, while
    // the log keeps header, exit line and saving line with no banner.
    EXPECT_EQ(readFile(sinkPath), std::string(kBanner) + "Access Violation trying to read from 0x0000000000000000" +
                                      kBannerEnd);
    const std::string log = readFile(logPath);
    EXPECT_EQ(log.find("FATAL ERROR"), std::string::npos);
    // rfind at position 0 is a starts-with test: the exit line must follow the header directly.
    EXPECT_EQ(log.rfind(std::string(kHeader) + kExited + kSaving, 0), 0u) << log;
}

TEST_F(CrashHandlerTest, WithoutALogFileNoCopyIsMade)
{
    // Without a registered log the copy is skipped and the banner goes to stderr instead.
    const Outcome outcome = crash([] { readAt(gZero); }, false);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_TRUE(filesStartingWith(folder, "Glimmerock_").empty());
    EXPECT_NE(outcome.stderrText.find("FATAL ERROR"), std::string::npos);
}

TEST_F(CrashHandlerTest, SaveLogCopyClosesTheLogOnce)
{
    // Runs in the test process itself, with no fork or crash, to exercise the copy path alone.
    const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, kHeader, sizeof kHeader - 1), static_cast<ssize_t>(sizeof kHeader - 1));
    CrashHandler::setLogFile(fd, logPath.c_str());
    Outcome times;
    times.before = nowSeconds();
    EXPECT_TRUE(CrashHandler::saveLogCopy());
    times.after = nowSeconds();
    // saveLogCopy closes the descriptor and clears the stored one; fcntl F_GETFD on a closed
    // descriptor returns -1.
    EXPECT_EQ(CrashHandler::logFd(), -1);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1); // closed
    const std::string copy = expectedCopy(times);
    // With no crash the copy is just the header plus the saving line; a second call returns false
    // since no log remains open.
    EXPECT_EQ(readFile(copy), std::string(kHeader) + kSaving + copy);
    EXPECT_FALSE(CrashHandler::saveLogCopy());
}

TEST(CrashDescriptions, SignalsMapToWindowsExceptionCodes)
{
    // Each case gives a signal, its si_code, whether the fault counts as a stack overflow, and the
    // 32-bit code expected; the same SIGSEGV maps differently when the overflow flag is set.
    struct Case {
        int signal;
        int code;
        bool overflow;
        std::uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005u}, {SIGSEGV, SEGV_ACCERR, false, 0xC0000005u},
        {SIGSEGV, SEGV_MAPERR, true, 0xC00000FDu},  {SIGBUS, BUS_ADRALN, false, 0x80000002u},
        {SIGBUS, BUS_ADRERR, false, 0xC0000006u},   {SIGBUS, BUS_OBJERR, false, 0xC0000006u},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094u},   {SIGFPE, FPE_INTOVF, false, 0xC0000095u},
        {SIGFPE, FPE_FLTDIV, false, 0xC000008Eu},   {SIGFPE, FPE_FLTOVF, false, 0xC0000091u},
        {SIGFPE, FPE_FLTUND, false, 0xC0000093u},   {SIGFPE, FPE_FLTRES, false, 0xC000008Fu},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090u},   {SIGFPE, FPE_FLTSUB, false, 0xC000008Cu},
        {SIGILL, ILL_ILLOPC, false, 0xC000001Du},   {SIGILL, ILL_PRVOPC, false, 0xC0000096u},
        {SIGILL, ILL_PRVREG, false, 0xC0000096u},   {SIGABRT, 0, false, 0x40000015u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrashHandler::exceptionCode(c.signal, c.code, c.overflow), c.expected)
            << c.signal << "/" << c.code;
    }
}

TEST(CrashDescriptions, Wording)
{
    char text[256];
    // Arguments are the code, a write flag, the faulting address and the instruction address;
    // access violations print the faulting address with read or write wording, other codes print
    // the instruction address and the code.
    CrashHandler::describe(0xC0000005u, false, 0, 0x401000, text, sizeof text);
    EXPECT_STREQ(text, "Access Violation trying to read from 0x0000000000000000");
    CrashHandler::describe(0xC0000005u, true, 0xDEADBEEF, 0, text, sizeof text);
    EXPECT_STREQ(text, "Access Violation trying to write to 0x00000000DEADBEEF");
    CrashHandler::describe(0xC0000094u, false, 0x1234, 0x55AA00, text, sizeof text);
    EXPECT_STREQ(text, "INT_DIVIDE_BY_ZERO at 0x000000000055AA00, code 0xc0000094");
    CrashHandler::describe(0x80000002u, false, 0, 0x10, text, sizeof text);
    EXPECT_STREQ(text, "DATATYPE_MISALIGNMENT at 0x0000000000000010, code 0x80000002");
    // An unlisted code falls back to UNKNOWN_EXCEPTION; the code is printed without padding while
    // the address keeps 16 digits.
    CrashHandler::describe(0x12u, false, 0, 0x10, text, sizeof text);
    EXPECT_STREQ(text, "UNKNOWN_EXCEPTION at 0x0000000000000010, code 0x12");
    // A short buffer cuts the text and keeps it terminated.
    char small[12];
    // 12 bytes hold 11 characters plus the terminator, and 11 is returned.
    EXPECT_EQ(CrashHandler::describe(0xC0000005u, false, 0, 0, small, sizeof small), 11u);
    EXPECT_STREQ(small, "Access Viol");
}

TEST(CrashDescriptions, CopyNameIsProductAndUtcTime)
{
    ASSERT_TRUE(CrashHandler::setCrashCopy("/tmp", "Glimmerock"));
    char name[64];
    // 2024-03-05 07:08:09 UTC.
    CrashHandler::copyName(1709622489, name, sizeof name);
    EXPECT_STREQ(name, "Glimmerock_240305_070809.log");
    // A 5000-character folder is rejected with false.
    const std::string tooLong(5000, 'x');
    EXPECT_FALSE(CrashHandler::setCrashCopy(tooLong.c_str(), "Glimmerock"));
}

} // namespace
