// The memory writer's growth, the key writer's one store per life, the
// readers, and the write after a close (which once went into a freed block).

#include "source/data/BufferWriter.h"
#include "source/data/PersistKeyReader.h"
#include "source/data/PersistKeyWriter.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;

class PersistenceBuffers : public testsupport::HeadlessEngineTest {
protected:
    // store is declared before key, so the temporary store exists when key opens in it, and key is
    // released before the store goes away.
    PersistenceBuffers() : key(testsupport::TempStore::openUserKey("Vendor\\Game")) {}

    std::string stored(const std::string& name)
    {
        // A first call with no buffer gives the stored size; the second copies that many bytes,
        // and an absent value gives an empty string.
        std::string bytes(key->getBinary(name, nullptr, 0), '\0');
        if (!bytes.empty())
            key->getBinary(name, bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    }

    testsupport::TempStore store;
    KeyRef key;
};

struct GrowthCase {
    std::vector<int32_t> writes;
    uint32_t capacity;
};

TEST(BufferWriters, TheBlockStartsAtTenThousandBytesAndDoubles)
{
    // The block starts at 10000 bytes and doubles when a write would not fit: 1 byte stays in
    // 10000, 10001 needs 20000, and 10000 + 10000 fill 20000 exactly before 5000 more push it to
    // 40000.
    for (const GrowthCase& c : {GrowthCase{{1}, 10000u}, GrowthCase{{10001}, 20000u},
                                GrowthCase{{10000, 10000, 5000}, 40000u}}) {
        RefPtr<BufferWriter> writer(new BufferWriter);
        uint32_t total = 0;
        for (int32_t count : c.writes) {
            const std::string bytes(static_cast<size_t>(count), 'x');
            EXPECT_EQ(writer->write(bytes.data(), count), count);
            total += static_cast<uint32_t>(count);
        }
        EXPECT_EQ(writer->getCapacity(), c.capacity);
        EXPECT_EQ(writer->getSize(), total);
    }
}

TEST(BufferWriters, AWriteAfterCloseStoresNothing)
{
    RefPtr<BufferWriter> writer(new BufferWriter);
    writer->write("abc", 3);
    // Closing frees the block, so capacity and size drop to 0 and a later write stores nothing and
    // returns 0.
    writer->close();
    EXPECT_EQ(writer->getCapacity(), 0u);
    EXPECT_EQ(writer->getSize(), 0u);
    EXPECT_EQ(writer->write("def", 3), 0);
    EXPECT_EQ(writer->getBuffer(), nullptr);
    EXPECT_EQ(writer->getSize(), 0u);
}

TEST_F(PersistenceBuffers, AKeyWriterStoresItsBytesOnceAndSealsTheKey)
{
    {
        // Destroyed without a close, the writer still stores its bytes and seals the key, which
        // verify confirms.
        RefPtr<PersistKeyWriter> writer(new PersistKeyWriter(key.get(), "records"));
        writer->write("hello", 5);
    }
    EXPECT_EQ(stored("records"), "hello") << "stored when destroyed without a close";
    EXPECT_TRUE(key->verify());

    {
        RefPtr<PersistKeyWriter> writer(new PersistKeyWriter(key.get(), "records"));
        writer->write("world", 5);
        // Close stores the bytes once; the value changed afterwards is not overwritten when the
        // writer is destroyed.
        writer->close();
        EXPECT_EQ(stored("records"), "world");
        key->setBinary("records", "other", 5);
    }
    EXPECT_EQ(stored("records"), "other") << "a closed writer is not stored again";

    { RefPtr<PersistKeyWriter> unused(new PersistKeyWriter(key.get(), "nothing")); }
    std::vector<std::string> names;
    key->getValueNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"records"}) << "a writer never written stores nothing";
}

TEST_F(PersistenceBuffers, FlushStoresAndKeepsTheBuffer)
{
    RefPtr<PersistKeyWriter> writer(new PersistKeyWriter(key.get(), "records"));
    writer->write("ab", 2);
    // Flush stores what is buffered so far but keeps the block, so later writes add to it and
    // close stores all four bytes.
    writer->flush();
    EXPECT_EQ(stored("records"), "ab");
    EXPECT_NE(writer->getBuffer(), nullptr);
    writer->write("cd", 2);
    writer->close();
    EXPECT_EQ(stored("records"), "abcd");
}

TEST_F(PersistenceBuffers, AKeyReaderReadsTheValueInPiecesThenNothing)
{
    key->setBinary("records", "12345", 5);
    RefPtr<PersistKeyReader> reader(new PersistKeyReader(key.get(), "records"));
    char piece[2];
    std::vector<int32_t> counts;
    std::string read;
    for (int i = 0; i < 4; ++i) {
        // Five stored bytes read in pieces of 2 come back as 2, 2 and 1, then 0 once the value is
        // used up.
        const int32_t n = reader->read(piece, 2);
        counts.push_back(n);
        read.append(piece, static_cast<size_t>(n));
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 2, 1, 0}));
    EXPECT_EQ(read, "12345");

    // An absent value and an integer value both read as empty.
    RefPtr<PersistKeyReader> missing(new PersistKeyReader(key.get(), "absent"));
    EXPECT_EQ(missing->read(piece, 2), 0);
    key->setInt("number", 7);
    RefPtr<PersistKeyReader> notBinary(new PersistKeyReader(key.get(), "number"));
    EXPECT_EQ(notBinary->read(piece, 2), 0);
}

TEST_F(PersistenceBuffers, ACommittedKeyWriterStoresOnceAndSaysWhetherItStored)
{
    {
        RefPtr<PersistKeyWriter> writer(new PersistKeyWriter(key.get(), "records"));
        writer->write("hello", 5);
        // Commit stores and ends the writer; it returns true only that once, and destruction does
        // not store again.
        EXPECT_TRUE(writer->commit());
        EXPECT_EQ(stored("records"), "hello");
        key->setBinary("records", "other", 5);
        EXPECT_FALSE(writer->commit()) << "a committed writer is ended";
    }
    EXPECT_EQ(stored("records"), "other") << "a committed writer is not stored again when destroyed";

    RefPtr<PersistKeyWriter> unused(new PersistKeyWriter(key.get(), "nothing"));
    // Commit is false for a writer with nothing written and for one with no key, and neither adds
    // a value.
    EXPECT_FALSE(unused->commit());
    RefPtr<PersistKeyWriter> keyless(new PersistKeyWriter(nullptr, "nothing"));
    keyless->write("x", 1);
    EXPECT_FALSE(keyless->commit());
    std::vector<std::string> names;
    key->getValueNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"records"});
}

TEST_F(PersistenceBuffers, AKeyReaderOverItsCapCopiesNothingButTellsTheStoredSize)
{
    key->setBinary("records", "12345", 5);
    struct CapCase {
        uint32_t cap;
        uint32_t readable;
    };
    // A cap below the stored size makes nothing readable while getStoredSize still reports 5; a
    // cap equal to the size or kNoCap reads all 5 bytes.
    for (const CapCase& c : {CapCase{4, 0}, CapCase{5, 5}, CapCase{PersistKeyReader::kNoCap, 5}}) {
        RefPtr<PersistKeyReader> reader(new PersistKeyReader(key.get(), "records", c.cap));
        EXPECT_EQ(reader->getStoredSize(), 5u) << c.cap;
        EXPECT_EQ(reader->getSize(), c.readable) << c.cap;
    }
    RefPtr<PersistKeyReader> missing(new PersistKeyReader(key.get(), "absent", 4));
    // An absent value reports a stored size of 0.
    EXPECT_EQ(missing->getStoredSize(), 0u);
}

} // namespace
