// The RIFF WAVE reader and the WAV decoder: every size is checked against the
// file, every bad header gives a clear error.
#include "platform/AudioTestFiles.h"
#include "platform/MemoryAudioReader.h"
#include "platform/WavDecoder.h"
#include "platform/WavReader.h"

#include <gtest/gtest.h>

namespace {

using audiotest::Bytes;
using audiotest::put16;
using audiotest::put32;
using audiotest::putTag;
using plat::MemoryAudioReader;
using plat::WavDecoder;
using plat::WavReader;

// A WAV file assembled from chunks; the RIFF size is right unless overridden.
struct WavBuilder {
    // Chunk records laid end to end; bytes() puts them after the RIFF header and the WAVE tag.
    Bytes chunks;
    // A negative value makes bytes() write the true size, 4 for the WAVE tag plus the chunk bytes;
    // tests set a value to forge a bad header.
    int64_t riffSize = -1;

    // The 16 standard fmt fields, with the byte rate written as rate times block; a size below 16
    // cuts the body short and a size above 16 pads it with zeros, so a size of 14 drops the
    // bits-per-sample field.
    WavBuilder& fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t block, uint16_t bits,
                    uint32_t size = 16)
    {
        Bytes body;
        put16(body, tag);
        put16(body, channels);
        put32(body, rate);
        put32(body, rate * block);
        put16(body, block);
        put16(body, bits);
        body.resize(size, 0);
        return chunk("fmt ", body);
    }
    // The declared size lets the size field disagree with the real body, as the 0x7FFFFFF0 case
    // needs; an odd body gets one zero pad byte that the size field does not count.
    WavBuilder& chunk(const char* id, const Bytes& body, int64_t declared = -1)
    {
        putTag(chunks, id);
        put32(chunks, uint32_t(declared >= 0 ? declared : int64_t(body.size())));
        chunks.insert(chunks.end(), body.begin(), body.end());
        if (body.size() & 1)
            chunks.push_back(0);
        return *this;
    }
    Bytes bytes() const
    {
        Bytes out;
        putTag(out, "RIFF");
        put32(out, uint32_t(riffSize >= 0 ? riffSize : int64_t(4 + chunks.size())));
        putTag(out, "WAVE");
        out.insert(out.end(), chunks.begin(), chunks.end());
        return out;
    }
};

// The in-memory reader lives only for the open call, so only what open itself reads is tested
// here.
bool parse(const Bytes& file, WavReader& wav)
{
    MemoryAudioReader reader(file.data(), file.size());
    return wav.open(reader);
}

TEST(WavReader, CanonicalFileGivesItsFormatAndData)
{
    const Bytes file = audiotest::makeWav(2, 22050, 16, Bytes(400, 1));
    WavReader wav;
    ASSERT_TRUE(parse(file, wav)) << wav.error();
    EXPECT_EQ(wav.format().channels, 2);
    EXPECT_EQ(wav.format().sampleRate, 22050u);
    EXPECT_EQ(wav.format().bitsPerSample, 16);
    // 44 is the 12-byte RIFF header, plus the 8-byte header and 16-byte body of fmt, plus the
    // 8-byte data header.
    EXPECT_EQ(wav.dataOffset(), 44);
    EXPECT_EQ(wav.dataBytes(), 400);
    // 400 bytes over 2 channels of 2 bytes each make 100 frames.
    EXPECT_EQ(wav.frames(), 100);
}

TEST(WavReader, OddSizedChunksArePaddedAndUnknownChunksSkipped)
{
    const Bytes file = WavBuilder{}
                           .chunk("LIST", Bytes(5, 'x'))
                           .fmt(1, 1, 8000, 1, 8)
                           .chunk("junk", Bytes(3, 0))
                           .chunk("data", Bytes(7, 0x80))
                           .bytes();
    WavReader wav;
    ASSERT_TRUE(parse(file, wav)) << wav.error();
    EXPECT_EQ(wav.format().sampleRate, 8000u);
    // The offset is 12 for the RIFF header, 14 for LIST (8 + 5 + 1 pad), 24 for fmt, 12 for junk
    // (8 + 3 + 1 pad) and 8 for the data header.
    EXPECT_EQ(wav.dataOffset(), 12 + 14 + 24 + 12 + 8);
    EXPECT_EQ(wav.dataBytes(), 7);
}

TEST(WavReader, DataWithAPartialFrameIsCutToWholeFrames)
{
    const Bytes file = WavBuilder{}.fmt(1, 2, 44100, 4, 16).chunk("data", Bytes(10, 0)).bytes();
    WavReader wav;
    ASSERT_TRUE(parse(file, wav)) << wav.error();
    // With a block align of 4, the 10 data bytes hold 2 whole frames, and the 2 bytes left over
    // are dropped.
    EXPECT_EQ(wav.dataBytes(), 8);
    EXPECT_EQ(wav.frames(), 2);
}

TEST(WavReader, ExtensibleFormatOfIntegerPcmIsAccepted)
{
    // The body is the 16 standard fields plus 24 extension bytes (2 + 2 + 4 + 2 + 14), 40 bytes in
    // all.
    Bytes body;
    put16(body, 0xFFFE);
    put16(body, 2);
    put32(body, 44100);
    put32(body, 176400);
    put16(body, 4);
    put16(body, 16);
    put16(body, 22);     // extension size
    put16(body, 16);     // valid bits
    put32(body, 3);      // channel mask
    put16(body, 1);      // sub-format: PCM
    const unsigned char tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    body.insert(body.end(), tail, tail + 14);
    const Bytes file = WavBuilder{}.chunk("fmt ", body).chunk("data", Bytes(8, 0)).bytes();
    WavReader wav;
    ASSERT_TRUE(parse(file, wav)) << wav.error();
    // 8 data bytes with a block align of 4 make 2 frames.
    EXPECT_EQ(wav.frames(), 2);

    Bytes floatBody = body;
    // Offset 24 (16 + 2 + 2 + 4) is the first sub-format byte, so only the format code differs
    // from the accepted file.
    floatBody[24] = 3; // sub-format: IEEE float
    WavReader notPcm;
    EXPECT_FALSE(parse(WavBuilder{}.chunk("fmt ", floatBody).chunk("data", Bytes(8, 0)).bytes(), notPcm));
    EXPECT_NE(notPcm.error().find("not integer PCM"), std::string::npos) << notPcm.error();
}

TEST(WavReader, BrokenHeadersAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        Bytes file;
        const char* error;
    };
    // This is a 44-byte canonical mono file from which the byte-patched cases are cut.
    const Bytes good = audiotest::makeWav(1, 44100, 16, Bytes(8, 0));
    Bytes notRiff = good;
    notRiff[0] = 'X';
    Bytes notWave = good;
    // Offset 8 is the first byte of the WAVE tag.
    notWave[8] = 'X';
    WavBuilder riffTooBig = WavBuilder{}.fmt(1, 1, 44100, 2, 16).chunk("data", Bytes(8, 0));
    // 45 is one more than 4 plus the 24-byte fmt chunk plus the 16-byte data chunk, so the RIFF
    // size claims one byte past the end of the file.
    riffTooBig.riffSize = 4 + 24 + 16 + 1;
    WavBuilder riffTooSmall = WavBuilder{}.fmt(1, 1, 44100, 2, 16);
    // 2 is below the 4 bytes of the WAVE tag that the RIFF size must cover.
    riffTooSmall.riffSize = 2;

    // Each case is matched only by a substring of the error, so the reader's messages must keep
    // these fragments; a block align of 2 is wrong for 2 channels of 16 bits, which need 4.
    const Case cases[] = {
        {"empty", Bytes{}, "too short"},
        {"eleven bytes", Bytes(good.begin(), good.begin() + 11), "too short"},
        {"not RIFF", notRiff, "not a RIFF WAVE"},
        {"not WAVE", notWave, "not a RIFF WAVE"},
        {"RIFF size past the file", riffTooBig.bytes(), "runs past the end of the file"},
        {"RIFF size below its own header", riffTooSmall.bytes(), "too small"},
        {"truncated file", Bytes(good.begin(), good.end() - 2), "runs past the end of the file"},
        {"chunk past the RIFF data",
         WavBuilder{}.fmt(1, 1, 44100, 2, 16).chunk("data", Bytes(8, 0), 0x7FFFFFF0).bytes(),
         "'data' of 2147483632 bytes"},
        {"short fmt", WavBuilder{}.fmt(1, 1, 44100, 2, 16, 14).chunk("data", Bytes(8, 0)).bytes(),
         "shorter than 16"},
        {"two fmt chunks",
         WavBuilder{}.fmt(1, 1, 44100, 2, 16).fmt(1, 1, 44100, 2, 16).chunk("data", Bytes(8, 0)).bytes(),
         "more than one"},
        {"no fmt", WavBuilder{}.chunk("data", Bytes(8, 0)).bytes(), "no 'fmt '"},
        {"no data", WavBuilder{}.fmt(1, 1, 44100, 2, 16).bytes(), "no 'data'"},
        {"float samples", WavBuilder{}.fmt(3, 1, 44100, 4, 32).chunk("data", Bytes(8, 0)).bytes(), "not PCM"},
        {"three channels", WavBuilder{}.fmt(1, 3, 44100, 6, 16).chunk("data", Bytes(12, 0)).bytes(),
         "3 channels"},
        {"no channels", WavBuilder{}.fmt(1, 0, 44100, 0, 16).chunk("data", Bytes(12, 0)).bytes(), "0 channels"},
        {"24 bits", WavBuilder{}.fmt(1, 1, 44100, 3, 24).chunk("data", Bytes(12, 0)).bytes(), "24 bits"},
        {"rate too low", WavBuilder{}.fmt(1, 1, 50, 2, 16).chunk("data", Bytes(8, 0)).bytes(), "sample rate 50"},
        {"rate too high", WavBuilder{}.fmt(1, 1, 400000, 2, 16).chunk("data", Bytes(8, 0)).bytes(),
         "sample rate 400000"},
        {"block align", WavBuilder{}.fmt(1, 2, 44100, 2, 16).chunk("data", Bytes(8, 0)).bytes(), "block align 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavReader wav;
        EXPECT_FALSE(parse(c.file, wav));
        EXPECT_NE(wav.error().find(c.error), std::string::npos) << wav.error();
        // A failed open must also leave no data bytes reported.
        EXPECT_EQ(wav.dataBytes(), 0);
    }
}

TEST(WavDecoder, WidensEightBitAndReadsSixteenBitSamples)
{
    {
        std::string error;
        // Eight-bit samples are unsigned around 0x80 and come out as 16-bit: 0x80 gives 0, 0xFF
        // gives 127 * 256 = 32512, and 0x00 gives -128 * 256 = -32768.
        auto decoder = WavDecoder::open(
            std::make_unique<MemoryAudioReader>(audiotest::makeWav(1, 11025, 8, Bytes{0x80, 0xFF, 0x00})), &error);
        ASSERT_TRUE(decoder) << error;
        EXPECT_EQ(decoder->format().bitsPerSample, 16);
        EXPECT_EQ(decoder->format().sampleRate, 11025u);
        EXPECT_EQ(decoder->lengthFrames(), 3);
        int16_t out[8] = {};
        // Eight frames are asked for but only 3 exist, and the next read at the end gives 0.
        EXPECT_EQ(decoder->read(out, 8), 3u);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 32512);
        EXPECT_EQ(out[2], -32768);
        EXPECT_EQ(decoder->read(out, 8), 0u);
    }
    {
        // 6 samples over 2 channels make 3 frames.
        const std::vector<int16_t> samples = {1, -2, 300, -400, 32767, -32768};
        auto decoder = WavDecoder::open(
            std::make_unique<MemoryAudioReader>(audiotest::makeWav(2, 44100, 16, audiotest::pcm16(samples))),
            nullptr);
        ASSERT_TRUE(decoder);
        std::vector<int16_t> out(6);
        // Counts are in frames: 2 frames fill 4 samples, then asking for 5 more gives only the 1
        // frame left.
        EXPECT_EQ(decoder->read(out.data(), 2), 2u);
        EXPECT_EQ(decoder->position(), 2u);
        EXPECT_EQ(decoder->read(out.data() + 4, 5), 1u);
        EXPECT_EQ(out, samples);
        EXPECT_TRUE(decoder->seek(1));
        int16_t frame[2];
        EXPECT_EQ(decoder->read(frame, 1), 1u);
        EXPECT_EQ(frame[0], 300);
        // Seeking to frame 4 is past the 3 frames and fails; frame 3, the end, is accepted but
        // reads nothing.
        EXPECT_FALSE(decoder->seek(4));
        EXPECT_TRUE(decoder->seek(3));
        EXPECT_EQ(decoder->read(frame, 1), 0u);
    }
}

} // namespace
