// Sound sources and their decoders: WAV and Ogg Vorbis through our stream
// callbacks, the format record, whole and streamed reads, loops and ends.
#include "engine/MemoryInputStream.h"
#include "platform/AudioTestFiles.h"
#include "simplesound/FileStreamSource.h"
#include "simplesound/OggFileReader.h"
#include "simplesound/SoundInputStreamAdapter.h"
#include "simplesound/WaveBufferSource.h"
#include "simplesound/WavFileReader.h"
#include "tests/simplesound/SoundFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using audiotest::Bytes;
using simplesound::SoundInputStreamAdapter;
using simplesounddx::FileStreamSource;
using simplesounddx::WaveBufferSource;
using simplesounddx::WaveFormatEx;
using soundtest::countingValue;

// An adapter over a copy of the bytes; the caller holds it.
RefPtr<SoundInputStreamAdapter> streamOf(const Bytes& bytes)
{
    // The local RefPtr gives up its hold when the function returns, so from then on the memory
    // stream lives only through the adapter built on it.
    RefPtr<engine::MemoryInputStream> memory(new engine::MemoryInputStream(bytes.data(), bytes.size()));
    return RefPtr<SoundInputStreamAdapter>(new SoundInputStreamAdapter(memory.get()));
}

// The count is in 16-bit samples, not bytes, so the source must hold at least 2 × count bytes. The
// bytes are copied, not cast, so the pointer needs no alignment, and they are read in the
// machine's byte order.
std::vector<int16_t> samplesOf(const unsigned char* bytes, size_t count)
{
    std::vector<int16_t> out(count);
    std::memcpy(out.data(), bytes, count * 2);
    return out;
}

// Expected format fields for one file. Here blockAlign is channels × 2 and avgBytesPerSec is rate
// × blockAlign. For example, stereo at 44100 gives 4 and 176400.
struct FormatCase {
    const char* name;
    bool ogg;
    uint16_t channels;
    uint32_t rate;
    uint16_t blockAlign;
    uint32_t avgBytesPerSec;
};

class SourceFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(SourceFormat, FormatRecordFollowsTheFile)
{
    const FormatCase& c = GetParam();
    // A quarter second in whole frames, using integer division. For example, 22050 / 4 = 5512 and
    // 44100 / 4 = 11025.
    const uint32_t frames = c.rate / 4;
    const auto samples = audiotest::sine(frames, c.channels, c.rate, 440.0, 0.5);
    // The same samples go into either a 16-bit WAV or an Ogg file, so both decoders must meet the
    // same expected numbers.
    const Bytes file = c.ogg ? audiotest::makeOgg(c.channels, c.rate, samples)
                             : audiotest::makeWav(c.channels, c.rate, 16, audiotest::pcm16(samples));
    // Each file is loaded both by the whole-buffer source and by the streaming source, and both
    // must report the same format record.
    for (bool streamed : {false, true}) {
        std::unique_ptr<simplesounddx::SoundDataSource> source;
        if (streamed)
            source = std::make_unique<FileStreamSource>();
        else
            source = std::make_unique<WaveBufferSource>();
        // Each source gets its own fresh stream, so each load starts from the first byte.
        auto stream = streamOf(file);
        ASSERT_TRUE(source->load(stream.get())) << streamed;
        const WaveFormatEx& f = source->getFormat();
        // Both containers must come out as plain 16-bit PCM, tag 1 with no extra bytes (cbSize 0),
        // even when the file is Ogg.
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.samplesPerSec, c.rate);
        EXPECT_EQ(f.bitsPerSample, 16);
        EXPECT_EQ(f.blockAlign, c.blockAlign);
        EXPECT_EQ(f.avgBytesPerSec, c.avgBytesPerSec);
        EXPECT_EQ(f.cbSize, 0);
        // The size is in bytes, frames × blockAlign. For example, WavMono22050 gives 5512 × 2 =
        // 11024 and OggStereo44100 gives 11025 × 4 = 44100.
        EXPECT_EQ(source->getSize(), int32_t(frames * c.blockAlign));
        // The duration follows from the frame count, not the byte count. For example, 11025 /
        // 44100 = 0.25 seconds.
        EXPECT_FLOAT_EQ(source->getDuration(), float(frames) / float(c.rate));
        EXPECT_EQ(source->isStreamed(), streamed);
    }
}

// The name generator uses each case's name field as the test-name suffix, so a failure names the
// format that broke.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourceFormat,
    testing::Values(FormatCase{"WavMono22050", false, 1, 22050, 2, 44100},
                    FormatCase{"WavStereo44100", false, 2, 44100, 4, 176400},
                    FormatCase{"OggMono22050", true, 1, 22050, 2, 44100},
                    FormatCase{"OggStereo44100", true, 2, 44100, 4, 176400}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(WaveBufferSource, DecodesAWavSampleForSample)
{
    WaveBufferSource source;
    // The WAV holds 5000 mono 16-bit samples, which is 10000 bytes. Every decoded sample must
    // equal countingValue of its index.
    auto stream = streamOf(soundtest::countingWav(5000));
    ASSERT_TRUE(source.load(stream.get()));
    ASSERT_EQ(source.getSize(), 10000);
    const auto samples = samplesOf(source.data(), 5000);
    for (uint32_t i = 0; i < 5000; ++i)
        ASSERT_EQ(samples[i], countingValue(i)) << i;
}

TEST(WaveBufferSource, EightBitWavBecomesSixteenBit)
{
    // 8-bit WAV samples are unsigned with 0x80 as silence. They become (b − 128) × 256, so 0x80 →
    // 0, 0xFF → 127 × 256, 0x00 → −128 × 256 and 0x90 → 16 × 256. The byte rate doubles to 8000 ×
    // 2 = 16000.
    const Bytes file = audiotest::makeWav(1, 8000, 8, Bytes{0x80, 0xFF, 0x00, 0x90});
    WaveBufferSource source;
    auto stream = streamOf(file);
    ASSERT_TRUE(source.load(stream.get()));
    EXPECT_EQ(source.getFormat().bitsPerSample, 16);
    EXPECT_EQ(source.getFormat().avgBytesPerSec, 16000u);
    EXPECT_EQ(samplesOf(source.data(), 4), (std::vector<int16_t>{0, 127 * 256, -128 * 256, 16 * 256}));
}

TEST(WaveBufferSource, OggDecodesToTheSoundItWasMadeOf)
{
    // Half a second of mono at 44100, that is 22050 samples, must decode to 22050 × 2 = 44100
    // bytes.
    const auto samples = audiotest::sine(22050, 1, 44100, 440.0, 0.5);
    WaveBufferSource source;
    auto stream = streamOf(audiotest::makeOgg(1, 44100, samples));
    ASSERT_TRUE(source.load(stream.get()));
    ASSERT_EQ(source.getSize(), 44100);
    const auto decoded = samplesOf(source.data(), 22050);
    // Vorbis is lossy, so exact equality is not expected. Instead the summed absolute error,
    // divided by the summed absolute signal, must stay under 10%.
    double error = 0, energy = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        error += std::abs(double(decoded[i]) - samples[i]);
        energy += std::abs(double(samples[i]));
    }
    EXPECT_LT(error / energy, 0.1);
}

TEST(WaveBufferSource, FilesThatAreNotSoundFail)
{
    const Bytes wav = soundtest::countingWav(1000);
    // The first 30 bytes stop short of the 44-byte header the WAV reader expects.
    Bytes truncatedHeader(wav.begin(), wav.begin() + 30);
    Bytes badRiffSize = wav;
    // In a RIFF file, bytes 4–7 hold the chunk size. Setting three of them to 0xFF makes the
    // declared size far larger than the file.
    badRiffSize[4] = 0xFF, badRiffSize[5] = 0xFF, badRiffSize[6] = 0xFF;
    // This is a well-formed header with no sample bytes at all.
    Bytes noData = audiotest::makeWav(1, 44100, 16, Bytes{});
    Bytes ogg = audiotest::makeOgg(1, 44100, audiotest::sine(4410, 1, 44100, 440, 0.5));
    // The first 60 bytes of an Ogg file, cut off well before any audio.
    Bytes brokenOgg(ogg.begin(), ogg.begin() + 60);
    const Bytes text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
    // Every bad input must fail on both source kinds. The whole-buffer source must also report
    // size 0 after its failed load.
    for (const Bytes* file : std::initializer_list<const Bytes*>{&truncatedHeader, &badRiffSize, &noData, &brokenOgg, &text}) {
        WaveBufferSource source;
        auto stream = streamOf(*file);
        EXPECT_FALSE(source.load(stream.get()));
        EXPECT_EQ(source.getSize(), 0);
        FileStreamSource streamed;
        auto again = streamOf(*file);
        EXPECT_FALSE(streamed.load(again.get()));
    }
}

TEST(WaveBufferSource, ReadPastTheEndPadsWithoutLoopAndWrapsWithLoop)
{
    WaveBufferSource source;
    auto stream = streamOf(soundtest::countingWav(500));
    ASSERT_TRUE(source.load(stream.get()));
    const int32_t size = source.getSize();
    unsigned char out[100];

    // The source holds 500 samples, which is 1000 bytes. Starting 40 bytes before the end, a
    // 100-byte read without looping gives 40 real bytes and 60 zeros, returns true for reaching
    // the end, and resets the position to 0.
    int32_t position = size - 40;
    // The buffer is first filled with 0x55, so the zero check proves the source wrote the padding
    // itself.
    std::memset(out, 0x55, sizeof out);
    EXPECT_TRUE(source.read(100, out, false, &position));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(std::memcmp(out, source.data() + size - 40, 40), 0);
    for (int i = 40; i < 100; ++i)
        ASSERT_EQ(out[i], 0) << i;

    position = size - 40;
    // With looping, the same read wraps instead: 40 tail bytes, then the first 60 bytes. It
    // returns false, and the position ends at 60.
    EXPECT_FALSE(source.read(100, out, true, &position));
    EXPECT_EQ(position, 60);
    EXPECT_EQ(std::memcmp(out, source.data() + size - 40, 40), 0);
    EXPECT_EQ(std::memcmp(out + 40, source.data(), 60), 0);

    // Data that ends exactly with the request: the end shows at the next read.
    position = size - 100;
    // Exactly 100 bytes remain, so this read is complete and returns false with the position at
    // size. Only the following read finds the end: it returns true, gives all zeros and resets the
    // position to 0.
    EXPECT_FALSE(source.read(100, out, false, &position));
    EXPECT_EQ(position, size);
    EXPECT_TRUE(source.read(100, out, false, &position));
    EXPECT_EQ(position, 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(out[i], 0) << i;
}

TEST(FileStreamSource, DecodesOnDemandAndLoopsFromTheStart)
{
    FileStreamSource source;
    auto stream = streamOf(soundtest::countingWav(300));
    ASSERT_TRUE(source.load(stream.get()));
    std::vector<int16_t> out(500);
    // The count is in bytes, so 400 bytes is 200 samples: samples 0–199, with no end reached. The
    // second read lands at sample 200 of the output. It takes samples 200–299, reaches the end and
    // loops for 0–99, and this read is expected to return true.
    EXPECT_FALSE(source.read(400, out.data(), false, nullptr));
    EXPECT_TRUE(source.read(400, out.data() + 200, true, nullptr));
    for (uint32_t i = 0; i < 400; ++i)
        ASSERT_EQ(out[i], countingValue(i % 300)) << i;

    // After rewind, the first read gives samples 0–199. The second read gives samples 200–299
    // followed by 100 zero samples. The fill value 7 proves the zeros were written.
    source.rewind();
    std::vector<int16_t> tail(400, 7);
    EXPECT_FALSE(source.read(400, tail.data(), false, nullptr));
    EXPECT_TRUE(source.read(400, tail.data(), false, nullptr));
    for (uint32_t i = 0; i < 100; ++i) {
        ASSERT_EQ(tail[i], countingValue(200 + i)) << i;
        ASSERT_EQ(tail[100 + i], 0) << i;
    }
}

// A stream that serves its bytes once: after the first pass reaches the end,
// reads give nothing, as a file that cannot be read again would.
class OncePerStream : public engine::Object, public simplesound::ISoundInputStream {
public:
    explicit OncePerStream(Bytes bytes) : bytes_(std::move(bytes)) {}
    // Returns the number of bytes copied. Once the stream is armed and a read reaches the end,
    // dry_ stays set, so every later read returns 0, even after a seek back.
    int32_t read(void* buffer, int32_t count) override
    {
        if (dry_ || count <= 0)
            return 0;
        // The remaining byte count, clipped to the request. It is zero or negative when a seek has
        // gone to or past the end.
        const int32_t n = std::min<int32_t>(count, int32_t(bytes_.size()) - position_);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, bytes_.data() + position_, size_t(n));
        position_ += n;
        // The stream only goes dry after arm(). This lets load read and seek through the file
        // normally before the test arms it.
        if (position_ >= int32_t(bytes_.size()) && armed_)
            dry_ = true;
        return n;
    }
    int seek(int32_t offset, int origin) override
    {
        // Origins 0, 1 and 2 count from the start, the current position and the end, as SEEK_SET,
        // SEEK_CUR and SEEK_END do. A target below zero is refused with −1, while a target past
        // the end is accepted.
        const int32_t base = origin == 0 ? 0 : origin == 1 ? position_ : int32_t(bytes_.size());
        if (base + offset < 0)
            return -1;
        position_ = base + offset;
        return 0;
    }
    int32_t tell() override { return position_; }
    int close() override { return 0; }
    // Both reference-count calls go to engine::Object's counter, so RefPtr and the sound-stream
    // interface share one count.
    int addRef() override { return engine::Object::addRef(); }
    int release() override { return engine::Object::release(); }
    void arm() { armed_ = true; }

private:
    Bytes bytes_;
    int32_t position_ = 0;
    bool armed_ = false;
    bool dry_ = false;
};

TEST(FileStreamSource, LoopingStreamThatYieldsNothingAfterARewindStops)
{
    RefPtr<OncePerStream> stream(new OncePerStream(soundtest::countingWav(100)));
    FileStreamSource source;
    ASSERT_TRUE(source.load(stream.get()));
    // The stream is armed only after load, so load sees the whole file.
    stream->arm();
    std::vector<int16_t> out(1000, 7);
    // 2000 bytes is 1000 samples. After the 100 real samples the source loops, the stream yields
    // nothing, and the read stops there. It returns true with the remaining 900 samples zeroed
    // over the prefilled 7s.
    EXPECT_TRUE(source.read(2000, out.data(), true, nullptr));
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(out[i], i < 100 ? countingValue(i) : 0) << i;
}

TEST(FileStreamSource, TakesOneUserAtATime)
{
    FileStreamSource streamed;
    WaveBufferSource whole;
    int a = 0, b = 0;
    // These handles are only distinct pointer values made from local ints, used as user
    // identities.
    auto* first = reinterpret_cast<simplesound::SoundHandle*>(&a);
    auto* second = reinterpret_cast<simplesound::SoundHandle*>(&b);
    // The streaming source takes one user. addUser returns the user count, or −1 while someone
    // else holds the source. removeUser returns the count left.
    EXPECT_EQ(streamed.addUser(first), 1);
    EXPECT_EQ(streamed.addUser(second), -1);
    EXPECT_EQ(streamed.removeUser(first), 0);
    EXPECT_EQ(streamed.addUser(second), 1);
    EXPECT_EQ(whole.addUser(first), 1);
    EXPECT_EQ(whole.addUser(second), 2);
    // The whole-buffer source counts the same handle twice. A single removeUser(first) drops both
    // of its entries, which leaves 1.
    EXPECT_EQ(whole.addUser(first), 3);
    EXPECT_EQ(whole.removeUser(first), 1);
}

TEST(OggFileReader, ReadsThroughTheStreamAndReleasesItOnClose)
{
    const Bytes file = audiotest::makeOgg(2, 44100, audiotest::sine(44100, 2, 44100, 440, 0.5));
    RefPtr<engine::MemoryInputStream> memory(new engine::MemoryInputStream(file.data(), file.size()));
    auto* adapter = new SoundInputStreamAdapter(memory.get());
    // The test holds one reference. create takes a second, checked as 2, and close must give it
    // back.
    adapter->addRef();
    std::unique_ptr<simplesounddx::OggFileReader> reader(simplesounddx::OggFileReader::create(adapter));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(adapter->getRefCount(), 2);
    // getRawSize is the whole file's byte count. getPcmSize is 44100 frames × 2 channels × 2 bytes
    // = 176400.
    EXPECT_EQ(reader->getRawSize(), int32_t(file.size()));
    EXPECT_EQ(reader->getPcmSize(), 44100 * 4);
    EXPECT_EQ(reader->getChannels(), 2);
    EXPECT_EQ(reader->getSampleRate(), 44100);
    std::vector<unsigned char> first(1000), again(1000);
    EXPECT_EQ(reader->read(first.data(), 1000), 1000);
    // After a rewind, the first 1000 decoded bytes must come out identical to the first read.
    reader->rewind();
    EXPECT_EQ(reader->read(again.data(), 1000), 1000);
    EXPECT_EQ(first, again);
    // Closing returns the reader's reference, bringing the count back to 1, and closes the
    // underlying memory stream.
    reader->close();
    EXPECT_EQ(adapter->getRefCount(), 1);
    EXPECT_TRUE(memory->isClosed());
    // This drops the reference the test took at the start.
    adapter->release();
}

TEST(OggFileReader, AFailedOpenClosesTheStream)
{
    const Bytes junk(500, 0x42);
    RefPtr<engine::MemoryInputStream> memory(new engine::MemoryInputStream(junk.data(), junk.size()));
    RefPtr<SoundInputStreamAdapter> adapter(new SoundInputStreamAdapter(memory.get()));
    // On a failed open, create returns null, closes the memory stream and keeps no reference, so
    // only the RefPtr's reference is left.
    EXPECT_EQ(simplesounddx::OggFileReader::create(adapter.get()), nullptr);
    EXPECT_TRUE(memory->isClosed());
    EXPECT_EQ(adapter->getRefCount(), 1);
}

TEST(OggFileReader, MoreThanTwoChannelsAreRefused)
{
    const auto samples = audiotest::sine(4410, 1, 44100, 440, 0.5);
    std::vector<int16_t> three;
    // Each mono sample is written three times, making interleaved three-channel frames.
    for (int16_t s : samples)
        three.insert(three.end(), 3, s);
    auto stream = streamOf(audiotest::makeOgg(3, 44100, three));
    EXPECT_EQ(simplesounddx::OggFileReader::create(stream.get()), nullptr);
}

TEST(WavFileReader, SizesComeFromTheHeader)
{
    // 1234 mono 16-bit samples at 11025 make 2468 bytes of PCM. The raw size adds the 44-byte
    // header.
    auto stream = streamOf(soundtest::countingWav(1234, 11025));
    std::unique_ptr<simplesounddx::WavFileReader> reader(simplesounddx::WavFileReader::create(stream.get()));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getPcmSize(), 2468);
    EXPECT_EQ(reader->getRawSize(), 44 + 2468);
    EXPECT_EQ(reader->getSampleRate(), 11025);
    EXPECT_EQ(reader->getChannels(), 1);
    EXPECT_EQ(reader->getBitsPerSample(), 16);
}

} // namespace
