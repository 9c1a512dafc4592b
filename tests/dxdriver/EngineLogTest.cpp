// The process log over the fake back ends: the file, its header and line
// ends, logging off, cut lines, the crash copy, and a log held by another copy.
#include "EngineTestFixture.h"

#include "dxdriver/CrashLog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace enginetest {
namespace {

using EngineLog = EngineFixture;

// The header the fake clock's set time should produce: three CRLF-ended lines and a blank one,
// ahead of the first logged text.
const char kHeader[] = "Log file created at\r\nTuesday, March 5, 2024\r\n12:08:30 PM\r\n\r\n";

TEST_F(EngineLog, TheFirstLineCreatesTheFileWithItsHeaderAndCrLfLineEnds)
{
    clock_->setSystemTime(plat::DateTime{2024, 3, 2, 5, 12, 8, 30, 0});
    EXPECT_FALSE(testsupport::TempDir::exists(temp_.file("game.log")));
    // Each '\n' of the message reaches both the file and the debug output as "\r\n"; the header
    // goes to the file only, which is created on this first line.
    engine_->log("a\nb\n");
    EXPECT_EQ(logText(), std::string(kHeader) + "a\r\nb\r\n");
    EXPECT_EQ(debug_, "a\r\nb\r\n");
    EXPECT_EQ(engine_->getLogPath(), temp_.file("game.log"));
}

TEST_F(EngineLog, TheHeaderWritesMorningAndMidnightHours)
{
    // Hour 0 is written on the twelve-hour clock as 12 with AM.
    clock_->setSystemTime(plat::DateTime{1999, 12, 5, 31, 0, 5, 9, 0});
    engine_->log("x");
    EXPECT_EQ(logText(), "Log file created at\r\nFriday, December 31, 1999\r\n12:05:09 AM\r\n\r\nx");
}

TEST_F(EngineLog, NothingIsWrittenWhileLoggingIsOff)
{
    engine_->setLogging(false);
    engine_->log("hidden\n");
    EXPECT_FALSE(testsupport::TempDir::exists(temp_.file("game.log")));
    EXPECT_EQ(debug_, "");
    engine_->setLogging(true);
    engine_->log("seen\n");
    EXPECT_EQ(debug_, "seen\r\n");
}

TEST_F(EngineLog, ALongLineIsCutAt2047Characters)
{
    engine_->log("%s", std::string(3000, 'x').c_str());
    EXPECT_EQ(debug_.size(), 2047u);
    // Line ends that no longer fit with their carriage return are left out.
    debug_.clear();
    // 2046 characters plus the carriage return and newline would make 2048, one over the cut, so
    // both line-end characters are dropped and the text stays whole.
    engine_->log("%s\n", std::string(2046, 'y').c_str());
    EXPECT_EQ(debug_, std::string(2046, 'y'));
}

// One executable path and the log file name expected beside it in the temp folder.
struct LogNameCase {
    const char* executable;
    const char* logName;
};

class EngineLogName : public EngineFixture, public ::testing::WithParamInterface<LogNameCase> {};

TEST_P(EngineLogName, FollowsTheExecutable)
{
    process_->setExecutablePath(GetParam().executable);
    engine_->log("x");
    EXPECT_TRUE(testsupport::TempDir::exists(temp_.file(GetParam().logName))) << GetParam().logName;
}

// The .exe and .x86_64 endings are dropped, an unknown ending such as .ab is kept, and an empty
// path gives the Glimmerock name.
INSTANTIATE_TEST_SUITE_P(Cases, EngineLogName,
                         ::testing::Values(LogNameCase{"/opt/game/game", "game.log"},
                                           LogNameCase{"/opt/game/game.exe", "game.log"},
                                           LogNameCase{"/opt/game/game.x86_64", "game.log"},
                                           LogNameCase{"/opt/game/game.ab", "game.ab.log"},
                                           LogNameCase{"", "Glimmerock.log"}));

TEST_F(EngineLog, TheCrashCopyClosesTheLogForGood)
{
    engine_->log("hello\n");
    ASSERT_TRUE(engine_->saveLogCopy());
    const auto copies = testsupport::TempDir::filesStartingWith(temp_.path(), "Glimmerock_");
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = copies[0];
    // Glimmerock_yyMMdd_HHmmss.log
    ASSERT_EQ(copy.size(), std::string("Glimmerock_240305_120830.log").size());
    // The copy's name is the 11-character "Glimmerock_" prefix, six date digits, an underscore at
    // index 17, six time digits and ".log".
    EXPECT_EQ(copy.substr(17, 1), "_");

    const std::string text = logText();
    // The log ends with a separator and the copy's full path, and the copy holds that same final
    // text, so the note is written before the file is copied.
    const std::string tail = "hello\r\n\r\n------------\r\nSaving off log file to " + temp_.file(copy);
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(testsupport::TempDir::read(temp_.file(copy)), text);

    // Later lines reach only the debug output; the file is not opened again.
    engine_->log("after\n");
    EXPECT_EQ(logText(), text);
    EXPECT_NE(debug_.find("after\r\n"), std::string::npos);
    EXPECT_FALSE(engine_->saveLogCopy());
}

TEST_F(EngineLog, NoCrashCopyWithoutALogFile)
{
    EXPECT_FALSE(engine_->saveLogCopy());
    // With no line logged no log file exists, so there is nothing to copy.
    EXPECT_TRUE(testsupport::TempDir::filesStartingWith(temp_.path(), "Glimmerock_").empty());
}

TEST_F(EngineLog, ALogHeldByAnotherCopyIsLeftAlone)
{
    const std::string path = temp_.write("game.log", "the other copy's log\r\n");
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An exclusive non-blocking flock stands for another running copy holding the log; the lock is
    // kept while the engine logs.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    engine_->log("mine\n");
    close(fd);
    // The held file keeps its content, yet the line still reaches the debug output.
    EXPECT_EQ(logText(), "the other copy's log\r\n");
    EXPECT_EQ(debug_, "mine\r\n");
}

TEST_F(EngineLog, TheEngineEndsWithTheHighWaterMarkOfTheTempBuffers)
{
    engine_->log("x\n");
    destroy();
    EXPECT_NE(debug_.find("\r\nHIGH WATER MARK FOR STRING TEMP BUFFERS: "), std::string::npos);
}

TEST_F(EngineLog, MessageBoxesOfAnUnattendedRunGoToTheLog)
{
    // With VH_UNATTENDED set the box is still passed to the process back end, and its caption and
    // text are also logged.
    setenv("VH_UNATTENDED", "1", 1);
    engine_->messageBox("Caption", "value %d", 42);
    ASSERT_EQ(process_->boxes().size(), 1u);
    EXPECT_EQ(process_->boxes()[0].first, "Caption");
    EXPECT_EQ(process_->boxes()[0].second, "value 42");
    EXPECT_NE(debug_.find("MESSAGE BOX \"Caption\":\r\nvalue 42\r\n"), std::string::npos);
}

} // namespace
} // namespace enginetest
