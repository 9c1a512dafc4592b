/*
 * Builds sound files in memory and measures mixed output for the audio tests. put16, put32 and
 * putTag write little-endian fields and four-character tags, which makeWav and the hand-made
 * module use to lay out their headers. pcm16 and sine make sample data that goes into makeWav, or
 * through libvorbis and libogg in makeOgg. rms and peak read interleaved stereo that a test has
 * rendered. TempFile writes bytes under a unique name in the temporary folder and removes the file
 * when it is destroyed.
 */
#include "platform/AudioTestFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace audiotest {

// Little-endian, and only the low 16 bits of v are written: 0x1234 gives 0x34 then 0x12.
void put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// The low half goes first, so 0x12345678 gives 78 56 34 12.
void put32(Bytes& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Exactly four characters are copied and no terminator is written, so tag must hold at least four.
void putTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

Bytes makeWav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples)
{
    Bytes out;
    const uint32_t block = channels * bits / 8;
    putTag(out, "RIFF");
    // The RIFF size counts "WAVE", the fmt header and its 16-byte body, the data header, the
    // samples and one pad byte when their count is odd: 40 sample bytes give 4 + 8 + 16 + 8 + 40 =
    // 76.
    put32(out, uint32_t(4 + 8 + 16 + 8 + samples.size() + (samples.size() & 1)));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    // Format 1 is integer PCM.
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    // 2 channels of 16 bits give a block of 4 bytes, so at 44100 Hz the byte rate is 176400.
    put32(out, rate * block);
    put16(out, block);
    put16(out, bits);
    putTag(out, "data");
    // The data size counts the samples alone; the pad byte below keeps the chunk even but is not
    // included.
    put32(out, uint32_t(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    if (samples.size() & 1)
        out.push_back(0);
    return out;
}

Bytes pcm16(const std::vector<int16_t>& samples)
{
    Bytes out;
    for (int16_t s : samples)
        put16(out, uint16_t(s));
    return out;
}

std::vector<int16_t> sine(uint32_t frames, uint16_t channels, uint32_t rate, double hz, double amplitude)
{
    std::vector<int16_t> out;
    for (uint32_t i = 0; i < frames; ++i) {
        // Frame i has phase 2π·hz·i/rate, and amplitude 1 peaks at 32767; every channel of a frame
        // gets the same rounded value.
        const double v = std::sin(2.0 * M_PI * hz * i / rate) * amplitude * 32767.0;
        for (uint16_t c = 0; c < channels; ++c)
            out.push_back(int16_t(std::lround(v)));
    }
    return out;
}

Bytes makeOgg(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality 0.4 in VBR mode; a failure throws before any state that would need clearing has been
    // set up.
    if (vorbis_encode_init_vbr(&info, channels, long(rate), 0.4f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // 1234 is only the stream's serial number.
    ogg_stream_init(&stream, 1234);

    Bytes out;
    auto writePage = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing puts the three header packets on pages of their own, so the audio begins on a new
    // page.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    const size_t frames = samples.size() / channels;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // At most 1024 frames go in per buffer. Once every frame is in, n is 0 and writing 0
        // frames marks the end of input; the loop then runs until a page with the end-of-stream
        // flag comes out.
        const size_t n = std::min<size_t>(1024, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                for (uint16_t c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        // Blocks become packets through the bitrate manager, the packets go onto the stream, and
        // each page is written as it fills.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }
    // Cleared in reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Bytes makeModule()
{
    // A 20-byte title padded with zeros, then 31 sample headers of 30 bytes. Only the first header
    // has data (16 words, 32 bytes), so the file comes to 20 + 930 + 2 + 128 + 4 + 2 × 1024 + 32 =
    // 3164 bytes.
    Bytes out(20, 0);
    std::memcpy(out.data(), "audio test module", 17);
    constexpr uint16_t kSampleWords = 16; // 32 bytes: one cycle of a square wave
    for (int s = 0; s < 31; ++s) {
        Bytes header(30, 0);
        if (s == 0) {
            header[22] = uint8_t(kSampleWords >> 8); // length in words, big-endian
            header[23] = uint8_t(kSampleWords);
            header[24] = 0;                          // finetune
            header[25] = 64;                         // volume
            header[26] = 0;                          // loop start
            header[27] = 0;
            header[28] = uint8_t(kSampleWords >> 8); // loop length: the whole sample
            header[29] = uint8_t(kSampleWords);
        } else {
            header[29] = 1; // an empty sample has a loop length of one word
        }
        out.insert(out.end(), header.begin(), header.end());
    }
    out.push_back(2);   // song length: two orders
    out.push_back(127); // restart byte
    Bytes orders(128, 0);
    // Of the 128 order entries only the first two lie within the song length: pattern 0, then
    // pattern 1.
    orders[1] = 1;
    out.insert(out.end(), orders.begin(), orders.end());
    // "M.K." marks the layout with 31 samples and four channels.
    putTag(out, "M.K.");

    // One cell: sample number, 12-bit period, effect and parameter.
    auto cell = [](uint8_t sample, uint16_t period, uint8_t effect, uint8_t param) {
        // Sample 1, period 428 (0x1AC), effect 0xF and parameter 3 pack to 0x01, 0xAC, 0x1F, 0x03.
        // The sample's high nibble shares byte 0 with the period's top nibble, and its low nibble
        // shares byte 2 with the effect.
        return Bytes{uint8_t((sample & 0xF0) | ((period >> 8) & 0x0F)), uint8_t(period),
                     uint8_t(((sample & 0x0F) << 4) | effect), param};
    };
    // Period 214 is half of 428, so pattern 1 plays the same note an octave higher.
    for (uint16_t period : {uint16_t(428), uint16_t(214)}) {
        // 64 rows of four 4-byte cells make 1024 bytes; a row is 16 bytes, so row 7 starts at byte
        // 112.
        Bytes pattern(64 * 4 * 4, 0);
        const Bytes start = cell(1, period, 0xF, 3); // note, speed 3
        std::copy(start.begin(), start.end(), pattern.begin());
        const Bytes stop = cell(0, 0, 0xD, 0); // pattern break on row 7
        std::copy(stop.begin(), stop.end(), pattern.begin() + 7 * 16);
        out.insert(out.end(), pattern.begin(), pattern.end());
    }
    for (int i = 0; i < kSampleWords * 2; ++i)
        out.push_back(uint8_t(i < kSampleWords ? 100 : -100));
    return out;
}

double rms(const std::vector<int16_t>& stereo, int channel, size_t firstFrame, size_t frames)
{
    const size_t total = stereo.size() / 2;
    // A count of SIZE_MAX, or one that runs past the end, stops at the last frame, and an empty
    // range gives 0. Left samples 3 and -4, for example, give sqrt((9 + 16) / 2) ≈ 3.54.
    const size_t end = frames == SIZE_MAX || firstFrame + frames > total ? total : firstFrame + frames;
    if (end <= firstFrame)
        return 0.0;
    double sum = 0.0;
    for (size_t i = firstFrame; i < end; ++i) {
        const double v = stereo[2 * i + channel];
        sum += v * v;
    }
    return std::sqrt(sum / double(end - firstFrame));
}

int peak(const std::vector<int16_t>& stereo)
{
    int best = 0;
    // Both channels are scanned, and abs is taken on int so that -32768 counts as 32768.
    for (int16_t s : stereo)
        best = std::max(best, std::abs(int(s)));
    return best;
}

TempFile::TempFile(const Bytes& bytes, const std::string& suffix)
{
    const char* dir = std::getenv("TMPDIR");
    // TMPDIR is used when it is set and not empty, otherwise /tmp. mkstemps replaces the six X
    // before the suffix and writes into the name, so it needs a writable, terminated copy.
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/vh_audio_XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemps(name.data(), int(suffix.size()));
    if (fd < 0)
        throw std::runtime_error("mkstemps failed");
    path_ = name.data();
    size_t done = 0;
    // Loops over partial writes and stops at the first call that writes nothing or fails.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
}

TempFile::~TempFile()
{
    // Removes the file by its path when the object is destroyed.
    std::remove(path_.c_str());
}

} // namespace audiotest
