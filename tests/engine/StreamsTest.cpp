/*
 * Checks the engine's byte streams and the helpers built on them. InputStreamReader pulls single
 * bytes from a wrapped InputStream and reports -1 at the end. The StreamIO readers assemble
 * little-endian integers, and readFully keeps reading until a short read is filled.
 * MemoryInputStream and FileInputStream are checked for seek and tell, and FileWriter and
 * MemoryWriter for taking bytes until they are closed. Every stream is held through RefPtr, and
 * one test checks that a reader takes a reference on its stream and gives it back when released.
 * The file tests run inside a TempDir, so each one writes and reads its own files.
 */
#include "engine/Exception.h"
#include "engine/FileInputStream.h"
#include "engine/FileWriter.h"
#include "engine/InputStreamReader.h"
#include "engine/MemoryInputStream.h"
#include "engine/MemoryWriter.h"
#include "engine/RefPtr.h"
#include "engine/StreamIO.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using engine::InputStreamReader;
using engine::MemoryInputStream;
using testsupport::TempDir;

// Hands out its bytes a few at a time, as network streams do.
class TrickleStream : public engine::InputStream {
public:
    explicit TrickleStream(std::string bytes) : bytes_(std::move(bytes)) {}
    int32_t read(void* buffer, int32_t count) override
    {
        // A count of zero or less, or a string already used up, returns 0, which the readers below
        // take as the end of the data.
        if (count <= 0 || at_ >= bytes_.size())
            return 0;
        // Each read is capped at three bytes, so a request for 8 bytes from "0123456789" is
        // answered 3, then 3, then 2.
        const int32_t n = std::min<int32_t>({count, 3, static_cast<int32_t>(bytes_.size() - at_)});
        std::memcpy(buffer, bytes_.data() + at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return n;
    }
    bool close() override { return true; }

private:
    std::string bytes_;
    // Offset of the next byte to hand out; it grows by each read's count and never passes
    // bytes_.size().
    std::size_t at_ = 0;
};

TEST(InputStreamReader, ReadsEveryByteValueAndEndsWithMinusOne)
{
    // The four bytes sit at both ends of each half of the byte range, so read must return them as
    // 0 to 255 and keep -1 free for the end of the stream.
    RefPtr<InputStreamReader> reader =
        new InputStreamReader(new MemoryInputStream(std::string("\x00\x7f\x80\xff", 4)));
    EXPECT_EQ(reader->read(), 0);
    EXPECT_EQ(reader->read(), 127);
    EXPECT_EQ(reader->read(), 128);
    EXPECT_EQ(reader->read(), 255);
    // A second -1 shows that once the stream has ended, later reads keep reporting the end.
    EXPECT_EQ(reader->read(), -1);
    EXPECT_EQ(reader->read(), -1);
}

TEST(InputStreamReader, NullStreamReadsNothing)
{
    // A null stream is accepted: read gives -1, readBytes gives 0 and close gives false.
    RefPtr<InputStreamReader> reader = new InputStreamReader(nullptr);
    EXPECT_EQ(reader->read(), -1);
    char buffer[4];
    EXPECT_EQ(reader->readBytes(buffer, 4), 0);
    EXPECT_FALSE(reader->close());
}

TEST(InputStreamReader, ReleasingTheReaderReleasesButDoesNotCloseTheStream)
{
    RefPtr<MemoryInputStream> stream = new MemoryInputStream(std::string("ab"));
    {
        RefPtr<InputStreamReader> reader = new InputStreamReader(stream.get());
        // Count 2 is the test's own RefPtr plus the reader's; after the block only the test's is
        // left and the stream is still open, so releasing a reader does not close what it wraps.
        EXPECT_EQ(stream->getRefCount(), 2);
    }
    EXPECT_EQ(stream->getRefCount(), 1);
    EXPECT_FALSE(stream->isClosed());
}

TEST(StreamIO, LittleEndianReads)
{
    RefPtr<MemoryInputStream> a = new MemoryInputStream(std::string("\x01\x02\x03\x04", 4));
    uint32_t u32 = 0;
    // Bytes 01 02 03 04 come out as 0x04030201, so the first byte is the lowest.
    EXPECT_TRUE(engine::readUInt32(a.get(), u32));
    EXPECT_EQ(u32, 0x04030201u);

    RefPtr<MemoryInputStream> b = new MemoryInputStream(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    uint64_t u64 = 0;
    EXPECT_TRUE(engine::readUInt64(b.get(), u64));
    EXPECT_EQ(u64, 0x0807060504030201ull);

    RefPtr<MemoryInputStream> c = new MemoryInputStream(std::string("\xff\xfe", 2));
    uint16_t u16 = 0;
    EXPECT_TRUE(engine::readUInt16(c.get(), u16));
    EXPECT_EQ(u16, 0xfeffu);
}

TEST(StreamIO, ShortReadIsReported)
{
    RefPtr<MemoryInputStream> stream = new MemoryInputStream(std::string("\x01\x02", 2));
    uint32_t value = 99;
    // Only two bytes are there, so the read fails, yet the value already holds those two bytes in
    // its low half (0x0201) instead of the earlier 99.
    EXPECT_FALSE(engine::readUInt32(stream.get(), value));
    EXPECT_EQ(value, 0x0201u);
}

TEST(StreamIO, ReadFullyGathersShortReads)
{
    RefPtr<TrickleStream> stream = new TrickleStream("0123456789");
    char buffer[16] = {};
    // TrickleStream gives at most 3 bytes per read, so these 8 bytes take reads of 3, 3 and 2.
    EXPECT_EQ(engine::readFully(stream.get(), buffer, 8), 8);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    uint32_t value = 0;
    EXPECT_FALSE(engine::readUInt32(stream.get(), value));  // only "89" left
}

TEST(MemoryInputStream, SeekAndTell)
{
    RefPtr<MemoryInputStream> stream = new MemoryInputStream(std::string(300, 'x'));
    char buffer[1000];
    // A request for 1000 bytes from 300 returns 300; the next read returns 0 because the position
    // is at the end.
    EXPECT_EQ(stream->read(buffer, 1000), 300);
    EXPECT_EQ(stream->read(buffer, 1000), 0);
    // -10 from the end of 300 bytes puts the position at 290.
    EXPECT_TRUE(stream->seek(-10, engine::SEEK_FROM_END));
    EXPECT_EQ(stream->tell(), 290);
    // A negative absolute position is refused, and the position stays at 290.
    EXPECT_FALSE(stream->seek(-1, engine::SEEK_FROM_START));
    EXPECT_EQ(stream->tell(), 290);
    // Reading from a position past the end gives 0 bytes rather than an error.
    EXPECT_TRUE(stream->seek(50, engine::SEEK_FROM_END));  // past the end is allowed
    EXPECT_EQ(stream->read(buffer, 10), 0);
}

TEST(FileWriter, TruncatesWritesAndStopsAfterClose)
{
    TempDir dir;
    // The old contents are longer than "new", so the last check shows the file is truncated on
    // open rather than overwritten in place.
    const std::string path = dir.write("out.bin", "old contents that are longer");
    {
        RefPtr<engine::FileWriter> writer = new engine::FileWriter(path);
        EXPECT_EQ(writer->write("new", 3), 3);
        writer->close();
        EXPECT_EQ(writer->write("more", 4), 0);
        writer->close();  // a second close does nothing
    }
    EXPECT_EQ(TempDir::read(path), "new");
}

TEST(FileWriter, UnopenableFileThrows)
{
    TempDir dir;
    try {
        // The folder does not exist, so the constructor throws the fixed message checked below;
        // FAIL is reached only if nothing is thrown.
        engine::FileWriter writer(dir.file("missing/folder/out.bin"));
        FAIL() << "no exception";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Unable to open file");
    }
}

TEST(FileInputStream, SeekToEndGivesSizeAndClosedStreamReadsNothing)
{
    TempDir dir;
    const std::string path = dir.write("in.bin", std::string(1234, 'q'));
    RefPtr<engine::FileInputStream> stream = engine::FileInputStream::open(path);
    ASSERT_TRUE(stream);
    // Seeking 0 from the end makes tell report the file size, 1234.
    EXPECT_TRUE(stream->seek(0, engine::SEEK_FROM_END));
    EXPECT_EQ(stream->tell(), 1234);
    EXPECT_TRUE(stream->close());
    char buffer[4];
    EXPECT_EQ(stream->read(buffer, 4), 0);
    // The second close returns false because the stream is already closed.
    EXPECT_FALSE(stream->close());
}

TEST(FileInputStream, MissingFileAndFolderAreRefusedWithTheReason)
{
    TempDir dir;
    std::string error;
    // open returns null and fills the error string with the reason; a folder path is refused as
    // well, with a reason of its own.
    EXPECT_EQ(engine::FileInputStream::open(dir.file("nope"), &error), nullptr);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(engine::FileInputStream::open(dir.path(), &error), nullptr);
    EXPECT_EQ(error, "Is a directory");
}

TEST(MemoryWriter, CollectsBytesUntilClosed)
{
    // Writes append in order, so "ab" and then "c" give "abc"; a write after close adds nothing
    // and returns 0.
    RefPtr<engine::MemoryWriter> writer = new engine::MemoryWriter;
    writer->write("ab", 2);
    writer->write("c", 1);
    writer->close();
    EXPECT_EQ(writer->write("d", 1), 0);
    EXPECT_EQ(writer->data(), "abc");
}

} // namespace
