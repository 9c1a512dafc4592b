/*
 * Checks the platform file layer against a temporary folder holding Data/Theme.XML with ten bytes.
 * The tests cover resolving names below a base folder regardless of case or slash style, absolute
 * names overriding the base, stream seek/tell/read behaviour at the ends, logged failures carrying
 * the path and system error text, and existence tests with wildcards.
 */
#include "dxdriver/PlatformFiles.h"
#include "engine/RefPtr.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace dxdrivertest {
namespace {

using dxdriver::platformFileExistsImpl;
using dxdriver::platformOpenFileImpl;
using Stream = RefPtr<engine::FileInputStream>;

class PlatformFilesTest : public testsupport::HeadlessEngineTest {
protected:
    // Each test gets a fresh folder holding a single ten-byte file.
    void SetUp() override { dir_.write("Data/Theme.XML", "0123456789"); }
    testsupport::TempDir dir_;
};

// The string is cut to the count read returned, so a short read at the end gives fewer characters
// and a read at the end gives "".
std::string readSome(engine::InputStream* stream, int32_t count)
{
    std::string out(static_cast<std::size_t>(count), '\0');
    out.resize(static_cast<std::size_t>(stream->read(out.data(), count)));
    return out;
}

TEST_F(PlatformFilesTest, NamesResolveBelowTheBaseFolderWhateverTheirCase)
{
    // A base with or without a trailing slash must resolve to the same file.
    for (const std::string& base : {dir_.path(), dir_.path() + "/"}) {
        Stream stream = platformOpenFileImpl(base, "data\\theme.xml");
        ASSERT_TRUE(stream) << base;
        EXPECT_EQ(readSome(stream, 100), "0123456789");
    }
    // An absolute name ignores the base folder.
    Stream absolute = platformOpenFileImpl("/somewhere/else", dir_.file("Data/Theme.XML"));
    EXPECT_TRUE(absolute);
    EXPECT_EQ(dxdriver::resolvePlatformPath("", "a\\b.txt"), "a/b.txt");
    EXPECT_EQ(dxdriver::resolvePlatformPath("base\\dir", "a.txt"), "base/dir/a.txt");
    EXPECT_EQ(engine().getLog(), "");
}

// Trace: after reading 4 bytes the position is 4. Seeking 0 from the end gives 10, and -3 from the
// end gives 7, so the read returns "789" and the next read "". Then -5 from 10 gives 5 and reading
// 2 returns "56". Seeking before the start fails. The first close succeeds, the second fails, and
// reads after closing return nothing.
TEST_F(PlatformFilesTest, StreamSeeksTellsAndReadsShortAtTheEnd)
{
    Stream stream = platformOpenFileImpl(dir_.path(), "Data/Theme.XML");
    ASSERT_TRUE(stream);
    EXPECT_EQ(readSome(stream, 4), "0123");
    EXPECT_EQ(stream->tell(), 4);
    EXPECT_TRUE(stream->seek(0, engine::SEEK_FROM_END));
    EXPECT_EQ(stream->tell(), 10);
    EXPECT_TRUE(stream->seek(-3, engine::SEEK_FROM_END));
    EXPECT_EQ(readSome(stream, 100), "789");
    EXPECT_EQ(readSome(stream, 100), "");
    EXPECT_TRUE(stream->seek(-5, engine::SEEK_FROM_CURRENT));
    EXPECT_EQ(readSome(stream, 2), "56");
    EXPECT_FALSE(stream->seek(-1, engine::SEEK_FROM_START));
    EXPECT_TRUE(stream->close());
    EXPECT_EQ(readSome(stream, 4), "");
    EXPECT_FALSE(stream->close());
}

TEST_F(PlatformFilesTest, FailureLogsThePathAndTheSystemText)
{
    // A directory cannot be opened as a file. Each failure adds one log line with the resolved
    // path in quotes and the system's error text.
    EXPECT_FALSE(Stream(platformOpenFileImpl(dir_.path(), "data/nope.xml")));
    EXPECT_FALSE(Stream(platformOpenFileImpl(dir_.path(), "data")));
    EXPECT_EQ(engine().getLog(), "Failed to open file: \"" + dir_.path() + "/data/nope.xml\" (No such file or directory)\n"
                                 "Failed to open file: \"" + dir_.path() + "/data\" (Is a directory)\n");
}

TEST_F(PlatformFilesTest, ExistsFindsAnyMatch)
{
    // Matching ignores case and slash style, accepts * and ?, counts directories, and lets an
    // absolute pattern override the base.
    EXPECT_TRUE(platformFileExistsImpl(dir_.path(), "DATA\\THEME.xml"));
    EXPECT_TRUE(platformFileExistsImpl(dir_.path(), "data/*.xml"));
    EXPECT_TRUE(platformFileExistsImpl(dir_.path(), "data/theme.???"));
    EXPECT_TRUE(platformFileExistsImpl(dir_.path(), "data"));
    EXPECT_FALSE(platformFileExistsImpl(dir_.path(), "data/*.png"));
    EXPECT_FALSE(platformFileExistsImpl(dir_.path(), "nothing"));
    EXPECT_TRUE(platformFileExistsImpl("/elsewhere", dir_.file("Data/*")));
}

} // namespace
} // namespace dxdrivertest
