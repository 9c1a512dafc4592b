/*
 * Tests the archive reader and the safpack writer together. Each fixture test packs entries in
 * memory with ArchiveBuilder, writes the bytes into a temporary folder that serves as the engine's
 * base directory, and opens them through an ArchiveLoader. The loader hands out one
 * ArchiveInputStream per opened entry. Small byte helpers read and patch the little-endian header,
 * table of contents and entry records in place, so damaged archives are made from good ones.
 * Streams borrow file streams from the loader's pool and must be released before the loader is
 * closed. A checked open digests an entry once, and the table keeps that outcome.
 */
#include "engine/ArchiveFormat.h"
#include "engine/ArchiveInputStream.h"
#include "engine/ArchiveLoader.h"
#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ReadAll.h"
#include "tests/support/TempDir.h"
#include "tools/safpack/ArchiveBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using testsupport::readAll;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Builds the archive in memory. Failures are recorded as non-fatal expectations carrying the
// builder's error text, so the caller still gets whatever bytes build produced.
std::string buildArchive(const Entries& entries)
{
    safpack::ArchiveBuilder builder;
    for (const auto& [name, data] : entries)
        EXPECT_TRUE(builder.addData(name, data)) << builder.error();
    std::string bytes;
    EXPECT_TRUE(builder.build(bytes)) << builder.error();
    return bytes;
}

// Reads four bytes as a little-endian value, least significant byte first; the cast through
// unsigned char keeps bytes of 0x80 and above from sign-extending.
uint32_t u32At(const std::string& bytes, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Writes the little-endian form of v over four existing bytes; the string must already be long
// enough.
void putU32At(std::string& bytes, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putU16At(std::string& bytes, std::size_t at, uint16_t v)
{
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

// The table-of-contents offset is the 32-bit field at byte 8 of the header, after the 4-byte
// magic, the 16-bit version and the 16-bit reserved word.
std::size_t tocOf(const std::string& archive)
{
    return u32At(archive, 8);
}

// The first entry of the table: offset, size, digest, name length, name.
std::size_t firstEntryOf(const std::string& archive)
{
    // Given that order, an entry holds offset at +0, size at +4, digest from +8, the 16-bit name
    // length at +24 and the name at +26.
    return tocOf(archive) + engine::kArchiveTocHeaderSize;
}

// Entries are read in blocks of an odd size, to cross block boundaries.
constexpr std::size_t kOddBlock = 7;

// Fixture that gives each test its own temporary folder and a headless engine reading relative
// file names from it.
class Archive : public testsupport::HeadlessEngineTest {
protected:
    // Relative names such as "test.saf" resolve below the temporary folder; MissingFileIsRefused
    // sees this in the logged full path.
    void SetUp() override { engine().setBaseDirectory(dir.path()); }

    // Writes the archive below the temporary folder and mounts a loader on it.
    RefPtr<engine::ArchiveLoader> mount(const std::string& bytes, bool* opened = nullptr,
                                        const std::string& name = "test.saf")
    {
        dir.write(name, bytes);
        // The loader is returned even when open fails, so refusal tests can still check that it
        // has no table and opens nothing.
        RefPtr<engine::ArchiveLoader> loader = new engine::ArchiveLoader(&engine());
        const bool ok = loader->open(name);
        if (opened)
            *opened = ok;
        return loader;
    }

    testsupport::TempDir dir;
};

TEST_F(Archive, EntriesOpenByNameWhateverTheirCase)
{
    bool opened = false;
    RefPtr<engine::ArchiveLoader> loader =
        mount(buildArchive({{"data/file.txt", "hello"}, {"Data/Other.TXT", "other"}, {"empty", ""}}), &opened);
    ASSERT_TRUE(opened) << engine().getLog();
    // The three names differ only in case or content, so all three are kept as separate entries.
    EXPECT_EQ(loader->getToc()->getEntries().size(), 3u);

    // Lookup ignores case: the entry was packed as "data/file.txt" and is opened with mixed case;
    // the 7-byte blocks make reads cross block edges.
    RefPtr<engine::ArchiveInputStream> a = loader->openEntry("Data/File.TXT", true);
    ASSERT_TRUE(a);
    EXPECT_EQ(readAll(a.get(), kOddBlock), "hello");
    RefPtr<engine::ArchiveInputStream> b = loader->openEntry("data/other.txt", true);
    ASSERT_TRUE(b);
    EXPECT_EQ(readAll(b.get(), kOddBlock), "other");
    RefPtr<engine::ArchiveInputStream> c = loader->openEntry("EMPTY", true);
    ASSERT_TRUE(c);
    EXPECT_EQ(readAll(c.get(), kOddBlock), "");

    // A missing name gives a null stream and one log line naming it, rather than an exception.
    EXPECT_EQ(loader->openEntry("data/missing.txt", true), nullptr);
    EXPECT_TRUE(engine().logContains("data/missing.txt not found in Archive.\n"));
}

TEST_F(Archive, LargeEntryStreamsFromTheFile)
{
    // Just over 3 MiB, so the entry spans many 4096-byte reads and ends on a partial block of 17
    // bytes.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 2654435761u) >> 13);
    RefPtr<engine::ArchiveLoader> loader = mount(buildArchive({{"big.bin", big}, {"small", "s"}}));
    RefPtr<engine::ArchiveInputStream> stream = loader->openEntry("big.bin", true);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->getSize(), big.size());
    std::string out;
    std::vector<char> block(4096);
    int32_t n = 0;
    // A read returns the byte count it delivered and 0 at the end of the entry, which ends the
    // loop.
    while ((n = stream->read(block.data(), static_cast<int32_t>(block.size()))) > 0)
        out.append(block.data(), static_cast<std::size_t>(n));
    EXPECT_TRUE(out == big);
}

TEST_F(Archive, EntryIsReadFromTheFileAsItIsRead)
{
    // Nothing of an entry is kept in memory: bytes changed on disk after the
    // stream was opened show up when the stream reaches them.
    const std::string big(2 * 1024 * 1024, 'a');
    const std::string bytes = buildArchive({{"big.bin", big}});
    RefPtr<engine::ArchiveLoader> loader = mount(bytes);
    // Opened unchecked, so no digest pass reads the entry before the first read.
    RefPtr<engine::ArchiveInputStream> stream = loader->openEntry("big.bin", false);
    ASSERT_TRUE(stream);
    std::vector<char> block(4096);
    ASSERT_EQ(stream->read(block.data(), 4096), 4096);
    {
        std::string changed = bytes;
        // The single entry's data is taken to start right after the header, so this changes byte 1
        // MiB of big.bin on disk only.
        changed[engine::kArchiveHeaderSize + 1024 * 1024] = 'Z';
        // "r+b" overwrites the file in place without truncating it, while the stream still has it
        // open.
        std::FILE* file = std::fopen(dir.file("test.saf").c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fwrite(changed.data(), 1, changed.size(), file);
        std::fclose(file);
    }
    // Seeking past data already read forces a new read from disk, which must see the 'Z' written
    // after opening.
    ASSERT_TRUE(stream->seek(1024 * 1024, engine::SEEK_FROM_START));
    ASSERT_EQ(stream->read(block.data(), 2), 2);
    EXPECT_EQ(std::string(block.data(), 2), "Za");
}

TEST_F(Archive, SeekTellAndEndOfEntry)
{
    RefPtr<engine::ArchiveLoader> loader =
        mount(buildArchive({{"a", "before"}, {"b", std::string(300, 'b')}, {"c", "after"}}));
    RefPtr<engine::ArchiveInputStream> stream = loader->openEntry("b", true);
    ASSERT_TRUE(stream);
    char buffer[1000];
    EXPECT_EQ(stream->read(buffer, 1000), 300);
    EXPECT_EQ(stream->read(buffer, 1000), 0);
    // From the end of a 300-byte entry, -10 lands at 290.
    EXPECT_TRUE(stream->seek(-10, engine::SEEK_FROM_END));
    EXPECT_EQ(stream->tell(), 290);
    // A negative position is refused and leaves the position where it was.
    EXPECT_FALSE(stream->seek(-1, engine::SEEK_FROM_START));
    EXPECT_EQ(stream->tell(), 290);
    EXPECT_EQ(stream->read(buffer, 1000), 10);
    EXPECT_TRUE(stream->seek(5, engine::SEEK_FROM_START));
    EXPECT_EQ(stream->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "bbb");
    EXPECT_TRUE(stream->seek(20, engine::SEEK_FROM_END));  // past the end is allowed
    EXPECT_EQ(stream->read(buffer, 10), 0);
}

TEST_F(Archive, ReadingAClosedEntryThrows)
{
    RefPtr<engine::ArchiveLoader> loader = mount(buildArchive({{"a", "abc"}}));
    RefPtr<engine::ArchiveInputStream> stream = loader->openEntry("a", true);
    ASSERT_TRUE(stream);
    // Closing twice succeeds both times; only reading after close is an error.
    EXPECT_TRUE(stream->close());
    EXPECT_TRUE(stream->close());
    char c;
    try {
        stream->read(&c, 1);
        FAIL() << "no exception";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Attempt to read from closed stream\n");
    }
}

TEST_F(Archive, OpenEntriesShareThePooledFileStreams)
{
    RefPtr<engine::ArchiveLoader> loader = mount(buildArchive({{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    // Opening the archive leaves one file stream in the pool.
    EXPECT_EQ(loader->getPoolSize(), 1u);
    {
        RefPtr<engine::ArchiveInputStream> a = loader->openEntry("a", false);
        RefPtr<engine::ArchiveInputStream> b = loader->openEntry("b", false);
        // Two entries open at once need a second pooled file stream.
        EXPECT_EQ(loader->getPoolSize(), 2u);
        EXPECT_EQ(readAll(a.get(), kOddBlock) + readAll(b.get(), kOddBlock), "12");
    }
    engine().clearLog();
    RefPtr<engine::ArchiveInputStream> c = loader->openEntry("c", true);
    EXPECT_EQ(readAll(c.get(), kOddBlock), "3");
    // After a and b are released, c reuses a pooled stream. The pool does not grow, and the log
    // shows no new stream being made.
    EXPECT_EQ(loader->getPoolSize(), 2u);
    EXPECT_FALSE(engine().logContains("MADE NEW STREAM"));
}

TEST_F(Archive, ClosingWithAnEntryOpenIsFatal)
{
    RefPtr<engine::ArchiveLoader> loader = mount(buildArchive({{"a", "1"}}));
    RefPtr<engine::ArchiveInputStream> a = loader->openEntry("a", false);
    try {
        // Closing while a stream is lent out raises the fatal error as an exception.
        loader->close();
        FAIL() << "no fatal error";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(e.getMessage(), "CLOSING ARCHIVE WHILE IT HAS OPEN STREAMS!!!!\n");
    }
    EXPECT_EQ(readAll(a.get(), kOddBlock), "1");  // the lent stream stays usable
}

TEST_F(Archive, ChangedEntryDataIsFatalWhenChecked)
{
    std::string bytes = buildArchive({{"a", "first"}, {"b", "second entry"}});
    // Entry "a" has a name length of 2, so the second record starts 28 bytes after the first, and
    // its first field is the offset of b's data.
    const std::size_t dataOfB = u32At(bytes, firstEntryOf(bytes) + 26 + 2);  // entry "a" has name length 2
    ASSERT_EQ(bytes.substr(dataOfB, 6), "second");
    // XOR with 0x20 flips the case of the ASCII 'o' at index 3, turning "second" into "secOnd"
    // without touching the table.
    bytes[dataOfB + 3] ^= 0x20;
    bool opened = false;
    RefPtr<engine::ArchiveLoader> loader = mount(bytes, &opened);
    ASSERT_TRUE(opened) << "the table itself is intact";

    try {
        loader->openEntry("b", true);
        FAIL() << "no fatal error";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Invalid Archive Detected!");
    }
    // Besides the exception, the fatal check shows exactly one message box with the same text.
    const auto boxes = engine().getMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Invalid Archive Detected!");

    // Unchecked, the data is handed out unchanged.
    RefPtr<engine::ArchiveInputStream> unchecked = loader->openEntry("b", false);
    // Unchecked opens skip the digest, so the changed byte comes through as it is on disk.
    EXPECT_EQ(readAll(unchecked.get(), kOddBlock), "secOnd entry");
    RefPtr<engine::ArchiveInputStream> other = loader->openEntry("a", true);
    EXPECT_EQ(readAll(other.get(), kOddBlock), "first");
}

// An entry's data is digested by its first checked open only; the table of
// contents keeps the outcome for the rest of the run. Bytes changed on disk
// afterwards show which opens read the entry again.
TEST_F(Archive, ArchiveDigestOnEveryOpen)
{
    // Large enough that no file buffer holds its start once its end was read.
    const std::string tail(256 * 1024, 'x');
    // Entry b's data is at least 256 KiB, so re-reading its start must go back to the file rather
    // than a buffer.
    const std::string bytes = buildArchive({{"a", "first"}, {"b", "second entry" + tail}});
    const std::size_t dataOfB = u32At(bytes, firstEntryOf(bytes) + 26 + 2);
    ASSERT_EQ(bytes.substr(dataOfB, 6), "second");
    // Overwrites the start of b's data on disk without changing the table or the loader's state.
    auto writeB = [&](const std::string& data) {
        std::FILE* file = std::fopen(dir.file("test.saf").c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fseek(file, static_cast<long>(dataOfB), SEEK_SET);
        std::fwrite(data.data(), 1, data.size(), file);
        std::fclose(file);
    };
    // True only when opening b checked throws the invalid-archive error; a successful open gives
    // false.
    auto fatalOpening = [&](engine::ArchiveLoader* loader) {
        try {
            RefPtr<engine::ArchiveInputStream> s = loader->openEntry("b", true);
        } catch (const engine::Exception& e) {
            return e.getMessage() == "Invalid Archive Detected!";
        }
        return false;
    };

    // A good entry: later checked opens trust the first digest.
    RefPtr<engine::ArchiveLoader> loader = mount(bytes);
    // Points into the loader's table; digestState is atomic and records the outcome of b's checked
    // digest.
    const engine::ArchiveEntry* b = loader->getToc()->find("b");
    ASSERT_NE(b, nullptr);
    RefPtr<engine::ArchiveInputStream> unchecked = loader->openEntry("b", false);
    unchecked = nullptr;
    // Opening and releasing b unchecked leaves its state Unchecked.
    EXPECT_EQ(b->digestState.load(), engine::ArchiveDigestState::Unchecked) << "an unchecked open digests nothing";
    RefPtr<engine::ArchiveInputStream> stream = loader->openEntry("b", true);
    ASSERT_TRUE(stream);
    EXPECT_TRUE(readAll(stream.get(), kOddBlock) == "second entry" + tail);
    stream = nullptr;
    EXPECT_EQ(b->digestState.load(), engine::ArchiveDigestState::Matches);
    // b is now recorded as Matches, so the next checked open skips the digest and returns the
    // altered "SECOND" bytes.
    writeB("SECOND");
    stream = loader->openEntry("b", true);
    ASSERT_TRUE(stream) << "not digested again";
    EXPECT_TRUE(readAll(stream.get(), kOddBlock) == "SECOND entry" + tail);
    stream = nullptr;

    // A damaged entry stays fatal at every checked open, without a new read.
    RefPtr<engine::ArchiveLoader> second = mount(bytes, nullptr, "second.saf");
    std::string damaged = bytes;
    damaged[dataOfB] = 'X';
    dir.write("second.saf", damaged);
    // The first checked open digests the damaged data and records Differs.
    EXPECT_TRUE(fatalOpening(second.get()));
    dir.write("second.saf", bytes);
    // Even with the good bytes restored, the recorded Differs keeps the open fatal without reading
    // again.
    EXPECT_TRUE(fatalOpening(second.get()));
    EXPECT_EQ(second->getToc()->find("b")->digestState.load(), engine::ArchiveDigestState::Differs);
    RefPtr<engine::ArchiveInputStream> other = second->openEntry("a", true);
    EXPECT_EQ(readAll(other.get(), kOddBlock), "first");
}

TEST_F(Archive, EntriesReadFromSeveralThreads)
{
    Entries entries;
    for (int i = 0; i < 24; ++i)
        entries.emplace_back("file" + std::to_string(i), std::string(1000 + i * 37, static_cast<char>('a' + i)));
    RefPtr<engine::ArchiveLoader> loader = mount(buildArchive(entries));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (std::size_t i = static_cast<std::size_t>(t); i < entries.size(); i += 2) {
                    RefPtr<engine::ArchiveInputStream> s = loader->openEntry(entries[i].first, true);
                    if (!s || readAll(s.get(), kOddBlock) != entries[i].second)
                        ++failures;
                }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // Each thread holds at most one stream at a time, and the test allows up to two pooled file
    // streams per thread.
    EXPECT_LE(loader->getPoolSize(), 4u * 2u);
}

// --- archives that must be refused --------------------------------------------

struct BrokenCase {
    // Label shown through SCOPED_TRACE when a case fails.
    const char* name;
    // Damages a freshly built copy of kSample in place.
    std::function<void(std::string&)> damage;
    std::vector<std::string> messages;  // each must appear in the debug output
};

// Two entries whose names differ in length, so the first record's name length and the second
// record's position are both tested.
const Entries kSample = {{"data/first.txt", "one"}, {"data/second_entry_with_a_long_name.txt", "two"}};

const std::vector<BrokenCase>& brokenCases()
{
    // Offsets follow the helpers: header version at 4, reserved word at 6, TOC offset at 8. The
    // TOC has its version at +0, its digest from +4 and its entry count at +20. 0xFFFFFFFF is
    // reported as -1, so the count is read as signed. A name length of 256 passes the length check
    // but runs past the table, while 300 is rejected outright. Cutting the file at toc+22 splits
    // the 4-byte count.
    static const std::vector<BrokenCase> cases = {
        {"TooShortForMagic", [](std::string& a) { a.resize(3); },
         {"Archive file has invalid magic number.  test.saf\n"}},
        {"WrongMagic", [](std::string& a) { a[0] = 'X'; }, {"Archive file has invalid magic number.  test.saf\n"}},
        {"HeaderVersion2", [](std::string& a) { putU16At(a, 4, 2); },
         {"Archive file has invalid version number. test.saf\n"}},
        {"ReservedWordSet", [](std::string& a) { putU16At(a, 6, 1); },
         {"Archive file has invalid version number. test.saf\n"}},
        {"HeaderWithoutTocOffset", [](std::string& a) { a.resize(10); },
         {"Archive file header is truncated. test.saf\n"}},
        {"TocOffsetPastTheEnd", [](std::string& a) { putU32At(a, 8, static_cast<uint32_t>(a.size())); },
         {"Unable to access Archive TOC.\n"}},
        {"TocOffsetHuge", [](std::string& a) { putU32At(a, 8, 0xFFFFFFF0u); }, {"Unable to access Archive TOC.\n"}},
        {"TocVersion", [](std::string& a) { putU16At(a, tocOf(a), 2); },
         {"Archive TOC has wrong version number\n", "Unable to read Archive TOC.\n"}},
        {"NoEntries", [](std::string& a) { putU32At(a, tocOf(a) + 20, 0); },
         {"Archive TOC contains no entries.Unable to read Archive TOC.\n"}},
        {"HugeCount", [](std::string& a) { putU32At(a, tocOf(a) + 20, 0x7FFFFFFF); },
         {"Archive TOC entry count 2147483647 does not fit in the archive.\n", "Unable to read Archive TOC.\n"}},
        {"NegativeCount", [](std::string& a) { putU32At(a, tocOf(a) + 20, 0xFFFFFFFF); },
         {"Archive TOC entry count -1 does not fit in the archive.\n"}},
        {"OneEntryTooMany", [](std::string& a) { putU32At(a, tocOf(a) + 20, 3); },
         {"Archive TOC is truncated.\n", "Unable to read Archive TOC.\n"}},
        {"ZeroNameLength", [](std::string& a) { putU16At(a, firstEntryOf(a) + 24, 0); },
         {"Archive TOC entry 0 has an invalid name length (0).\n", "Unable to read Archive TOC.\n"}},
        {"LongName", [](std::string& a) { putU16At(a, firstEntryOf(a) + 24, 300); },
         {"Archive TOC entry 0 has an invalid name length (300).\n"}},
        {"NameRunsPastTheEnd", [](std::string& a) { putU16At(a, firstEntryOf(a) + 24, 256); },
         {"Archive TOC is truncated.\n", "Unable to read Archive TOC.\n"}},
        {"TruncatedToc", [](std::string& a) { a.resize(a.size() - 5); }, {"Archive TOC is truncated.\n"}},
        {"TocCutInsideTheCount", [](std::string& a) { a.resize(tocOf(a) + 22); }, {"Unable to access Archive TOC.\n"}},
        {"WrongTocDigest", [](std::string& a) { a[tocOf(a) + 4] ^= 1; }, {"Archive TOC validation failed.\n"}},
        {"ChangedName", [](std::string& a) { a[firstEntryOf(a) + 26] ^= 1; }, {"Archive TOC validation failed.\n"}},
        {"ChangedOffset", [](std::string& a) { a[firstEntryOf(a)] ^= 1; }, {"Archive TOC validation failed.\n"}},
        {"ChangedSize", [](std::string& a) { a[firstEntryOf(a) + 4] ^= 1; }, {"Archive TOC validation failed.\n"}},
        {"ChangedEntryDigest", [](std::string& a) { a[firstEntryOf(a) + 8] ^= 1; },
         {"Archive TOC validation failed.\n"}},
        {"EntryPastTheEnd",
         [](std::string& a) {
             // Makes data/first.txt end past the file, then reseals the table digest so the bounds
             // check, not TOC validation, refuses it.
             putU32At(a, firstEntryOf(a) + 4, static_cast<uint32_t>(a.size()));
             ASSERT_TRUE(safpack::resealToc(a));
         },
         {"Archive entry data/first.txt lies outside the archive file.\n", "Unable to read Archive TOC.\n"}},
        {"EntryOffsetWraps",
         [](std::string& a) {
             // An offset of 0xFFFFFFF0 plus a size of 0x20 is 0x1_0000_0010, which wraps to 0x10
             // in 32 bits; the loader must still report the entry as outside the file.
             putU32At(a, firstEntryOf(a), 0xFFFFFFF0u);
             putU32At(a, firstEntryOf(a) + 4, 0x20);
             ASSERT_TRUE(safpack::resealToc(a));
         },
         {"Archive entry data/first.txt lies outside the archive file.\n"}},
    };
    return cases;
}

TEST_F(Archive, BrokenArchivesAreRefusedWithTheirReason)
{
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.name);
        std::string bytes = buildArchive(kSample);
        c.damage(bytes);
        // Clearing the log makes each case's messages come only from its own mount.
        engine().clearLog();
        // Starts true so the expectation proves open reported failure.
        bool opened = true;
        RefPtr<engine::ArchiveLoader> loader = mount(bytes, &opened);
        EXPECT_FALSE(opened);
        // A refused loader keeps no table, and openEntry on it returns null instead of throwing.
        EXPECT_EQ(loader->getToc(), nullptr);
        EXPECT_EQ(loader->openEntry("data/first.txt", true), nullptr);
        for (const std::string& message : c.messages)
            EXPECT_TRUE(engine().logContains(message)) << "missing: " << message << "\nlog:\n" << engine().getLog();
    }
}

TEST_F(Archive, MissingFileIsRefused)
{
    // Opened directly, not through mount, so no file is written. The log names the full path and
    // the system error text.
    RefPtr<engine::ArchiveLoader> loader = new engine::ArchiveLoader(&engine());
    EXPECT_FALSE(loader->open("nothing.saf"));
    EXPECT_TRUE(engine().logContains("Failed to open file: \"" + dir.file("nothing.saf") +
                                     "\" (No such file or directory)\n"));
}

TEST_F(Archive, EveryTruncationIsRefusedCleanly)
{
    const std::string whole = buildArchive(kSample);
    // Every proper prefix, from the empty file to one byte short, must be refused; the full file
    // opens.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        bool opened = true;
        RefPtr<engine::ArchiveLoader> loader = mount(whole.substr(0, size), &opened);
        EXPECT_FALSE(opened) << "size " << size;
    }
    bool opened = false;
    mount(whole, &opened);
    EXPECT_TRUE(opened);
}

// --- the writer -----------------------------------------------------------------

TEST(ArchiveBuilder, OutputDependsOnlyOnNamesAndBytes)
{
    safpack::ArchiveBuilder a;
    // Builder a adds mixed-case names with a backslash, in a different order from b. Equal output
    // shows that names are lower-cased and use forward slashes, and that entry order does not
    // depend on the order of adding.
    a.addData("Zeta.txt", "z");
    a.addData("alpha\\Beta.BIN", std::string("\0\1\2", 3));
    safpack::ArchiveBuilder b;
    b.addData("alpha/beta.bin", std::string("\0\1\2", 3));
    b.addData("zeta.txt", "z");
    std::string bytesA, bytesB;
    ASSERT_TRUE(a.build(bytesA));
    ASSERT_TRUE(b.build(bytesB));
    EXPECT_EQ(bytesA, bytesB);
    EXPECT_EQ(bytesA.substr(0, 4), "FFAS");
    // Names are stored lower-cased with '/' and followed by a NUL byte.
    EXPECT_NE(bytesA.find(std::string("alpha/beta.bin\0", 15)), std::string::npos);
}

TEST(ArchiveBuilder, RefusesNamesItCannotStore)
{
    safpack::ArchiveBuilder builder;
    EXPECT_TRUE(builder.addData("Data/A.txt", "1"));
    // A duplicate is detected after lower-casing, and the error quotes the lower-cased name.
    EXPECT_FALSE(builder.addData("data/a.TXT", "2"));
    EXPECT_EQ(builder.error(), "two entries share the name \"data/a.txt\"");
    // 256 characters are refused and 255 accepted. Empty names and names with an embedded NUL are
    // refused as well.
    EXPECT_FALSE(builder.addData(std::string(256, 'n'), "x"));
    EXPECT_TRUE(builder.addData(std::string(255, 'n'), "x"));
    EXPECT_FALSE(builder.addData("", "x"));
    EXPECT_FALSE(builder.addData(std::string("a\0b", 3), "x"));
    safpack::ArchiveBuilder empty;
    std::string bytes;
    // A builder with no entries cannot build, matching the loader's refusal of an empty table.
    EXPECT_FALSE(empty.build(bytes));
}

TEST_F(Archive, PackedFolderMountsWithLowerCaseNames)
{
    testsupport::TempDir source;
    source.write("Themes/Main.XML", "<theme/>");
    source.write("images/Button.png", "png bytes");
    source.write("readme", "");
    std::string error;
    std::size_t count = 0;
    // count receives the number of files packed; the second call at the end omits it.
    ASSERT_TRUE(safpack::packFolder(source.path(), dir.file("packed.saf"), error, &count)) << error;
    EXPECT_EQ(count, 3u);

    RefPtr<engine::ArchiveLoader> loader = new engine::ArchiveLoader(&engine());
    ASSERT_TRUE(loader->open("packed.saf")) << engine().getLog();
    std::vector<std::string> names;
    for (const auto& [name, entry] : loader->getToc()->getEntries())
        names.push_back(name);
    // Sorted because the test does not depend on the order in which the table lists its entries.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"images/button.png", "readme", "themes/main.xml"}));
    RefPtr<engine::ArchiveInputStream> theme = loader->openEntry("themes/main.xml", true);
    EXPECT_EQ(readAll(theme.get(), kOddBlock), "<theme/>");

    // Packing the same files again gives the same bytes.
    ASSERT_TRUE(safpack::packFolder(source.path(), dir.file("again.saf"), error)) << error;
    EXPECT_EQ(testsupport::TempDir::read(dir.file("packed.saf")), testsupport::TempDir::read(dir.file("again.saf")));
}

TEST(Safpack, ToolPacksAFolder)
{
    testsupport::TempDir source;
    source.write("A/B.txt", "b");
    testsupport::TempDir out;
    // Runs the built safpack command-line tool on a source folder and an output file, with both
    // paths in single quotes and standard output discarded.
    const std::string tool = std::string(VH_BINARY_DIR) + "/tools/safpack/safpack";
    const std::string command = tool + " '" + source.path() + "' '" + out.file("x.saf") + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string bytes = testsupport::TempDir::read(out.file("x.saf"));
    EXPECT_NE(bytes.find(std::string("a/b.txt\0", 8)), std::string::npos);
    // A source folder that does not exist must make the tool exit with a nonzero status.
    EXPECT_NE(std::system((tool + " '" + source.path() + "/missing' '" + out.file("y.saf") + "' 2> /dev/null").c_str()), 0);
}

} // namespace
