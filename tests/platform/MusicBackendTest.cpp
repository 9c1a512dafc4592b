// The music backend over the manual mixer: streams of every format, modules,
// loops, slides, pause and position, and files that are broken.
#include "platform/Audio.h"
#include "platform/AudioTestFiles.h"
#include "platform/MemoryAudioReader.h"
#include "platform/MusicBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

using audiotest::Bytes;
using plat::Audio;
using plat::MusicBackend;

// Each test gets its own manual mixer and a backend initialised on it in SetUp. audio is declared
// before music, so music is destroyed first.
class MusicBackendTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(music.init(audio)) << MusicBackend::lastErrorText(); }

    // Zero-filled, two samples a frame, left first.
    std::vector<int16_t> render(uint32_t frames)
    {
        std::vector<int16_t> out(size_t(frames) * 2);
        EXPECT_TRUE(audio->render(out.data(), frames));
        return out;
    }
    // Returns the handle even when it is 0, after reporting the failure with the error text.
    MusicBackend::Handle stream(const Bytes& file, uint32_t flags = 0)
    {
        const auto handle = music.streamCreateMemory(file.data(), file.size(), flags);
        EXPECT_NE(handle, 0u) << MusicBackend::lastErrorText();
        return handle;
    }

    std::shared_ptr<Audio> audio = Audio::createManual();
    MusicBackend music;
};

// Stereo 16-bit frames whose left sample counts up from 1 and right mirrors it.
std::vector<int16_t> countingFrames(int frames)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(int16_t(i + 1));
        samples.push_back(int16_t(-(i + 1)));
    }
    return samples;
}

Bytes countingWav(int frames)
{
    return audiotest::makeWav(2, 44100, 16, audiotest::pcm16(countingFrames(frames)));
}

Bytes constantWav(int frames, int16_t value)
{
    return audiotest::makeWav(2, 44100, 16, audiotest::pcm16(std::vector<int16_t>(size_t(frames) * 2, value)));
}

TEST_F(MusicBackendTest, WavStreamPlaysItsSamplesExactlyAndStopsAtTheEnd)
{
    const auto h = stream(countingWav(1000));
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
    // Length is in bytes of 16-bit stereo: 1000 frames × 4 = 4000. A new stream stays stopped
    // until it is played.
    EXPECT_EQ(music.channelGetLength(h), 4000);
    ASSERT_TRUE(music.channelPlay(h, false));
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPlaying);
    const auto out = render(1500);
    const auto expected = countingFrames(1000);
    for (int i = 0; i < 1500; ++i) {
        // Past frame 1000 the output is silence, and afterwards the position rests at the length.
        ASSERT_EQ(out[2 * i], i < 1000 ? expected[2 * i] : 0) << i;
        ASSERT_EQ(out[2 * i + 1], i < 1000 ? expected[2 * i + 1] : 0) << i;
    }
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
    EXPECT_EQ(music.channelGetPosition(h), 4000);
}

TEST_F(MusicBackendTest, WavStreamsOfEveryShapePlayAtTheirOwnRate)
{
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    for (const Case c : {Case{1, 22050, 8}, Case{2, 11025, 8}, Case{1, 48000, 16}, Case{2, 8000, 16}}) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.rate << "Hz " << c.bits << "bit");
        const auto pcm = audiotest::sine(c.rate / 2, c.channels, c.rate, 300.0, 0.5);
        Bytes samples;
        if (c.bits == 8) {
            for (int16_t s : pcm)
                samples.push_back(uint8_t((s >> 8) + 128));
        } else {
            samples = audiotest::pcm16(pcm);
        }
        const auto h = stream(audiotest::makeWav(c.channels, c.rate, c.bits, samples));
        MusicBackend::ChannelInfo info;
        ASSERT_TRUE(music.channelGetInfo(h, &info));
        EXPECT_EQ(info.frequency, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_FALSE(info.module);
        // Length counts 16-bit samples whatever the source's bits: rate/2 frames × channels × 2
        // bytes, so an 8-bit file reports the same length as a 16-bit one.
        EXPECT_EQ(music.channelGetLength(h), int64_t(c.rate / 2) * c.channels * 2);
        ASSERT_TRUE(music.channelPlay(h, false));
        // Half a second of the piece is half a second of output, whatever its rate.
        const auto out = render(22050 - 200);
        EXPECT_NEAR(audiotest::rms(out, 0), 0.5 * 32767 / std::sqrt(2.0), 600.0);
        EXPECT_NEAR(audiotest::rms(out, 1), 0.5 * 32767 / std::sqrt(2.0), 600.0);
        EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPlaying);
        render(400);
        EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
        EXPECT_TRUE(music.streamFree(h));
    }
}

TEST_F(MusicBackendTest, OggStreamDecodesToAudibleOutputOfTheRightLength)
{
    const auto pcm = audiotest::sine(44100, 1, 44100, 440.0, 0.5);
    const auto h = stream(audiotest::makeOgg(1, 44100, pcm));
    MusicBackend::ChannelInfo info;
    ASSERT_TRUE(music.channelGetInfo(h, &info));
    EXPECT_EQ(info.channels, 1u);
    EXPECT_EQ(info.frequency, 44100u);
    // Mono 16-bit: 44100 frames × 2 bytes.
    EXPECT_EQ(music.channelGetLength(h), 44100 * 2);
    ASSERT_TRUE(music.channelPlay(h, false));
    const auto out = render(22050);
    // The RMS is taken from frame 2000 on, which skips the start of the decoded sine.
    EXPECT_NEAR(audiotest::rms(out, 0, 2000), 11585.0, 1200.0);
    // Half a second of mono is 22050 frames × 2 bytes.
    EXPECT_EQ(music.channelGetPosition(h), 22050 * 2);
    render(22050 + 100);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
}

TEST_F(MusicBackendTest, Mp3StreamFromAFilePlaysAndEnds)
{
    // VH_SOURCE_DIR roots the path in the source tree's test data.
    const auto h = music.streamCreateFile(VH_SOURCE_DIR "/tests/platform/data/tone.mp3");
    ASSERT_NE(h, 0u) << MusicBackend::lastErrorText();
    MusicBackend::ChannelInfo info;
    ASSERT_TRUE(music.channelGetInfo(h, &info));
    EXPECT_EQ(info.channels, 1u);
    EXPECT_EQ(info.frequency, 44100u);
    // Half a second, give or take the encoder's padding if it was not trimmed.
    EXPECT_NEAR(double(music.channelGetLength(h)), 22050 * 2, 2400.0);
    ASSERT_TRUE(music.channelPlay(h, false));
    const auto out = render(11025);
    EXPECT_NEAR(audiotest::rms(out, 0, 2000), 11585.0, 1500.0);
    render(22050);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
}

TEST_F(MusicBackendTest, MissingFileFailsWithFileOpen)
{
    EXPECT_EQ(music.streamCreateFile("/nonexistent/tune.ogg"), 0u);
    // Both the stream loader and the module loader report FileOpen.
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::FileOpen);
    EXPECT_EQ(music.musicLoadFile("/nonexistent/tune.mod"), 0u);
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::FileOpen);
}

TEST_F(MusicBackendTest, ModuleMadeByHandPlaysItsOrdersAndEnds)
{
    const Bytes mod = audiotest::makeModule();
    audiotest::TempFile file(mod, ".mod");
    const auto h = music.musicLoadFile(file.path());
    ASSERT_NE(h, 0u) << MusicBackend::lastErrorText();
    MusicBackend::ChannelInfo info;
    ASSERT_TRUE(music.channelGetInfo(h, &info));
    EXPECT_TRUE(info.module);
    EXPECT_EQ(info.frequency, 44100u);
    EXPECT_EQ(music.channelGetPosition(h), 0);
    ASSERT_TRUE(music.channelPlay(h, false));
    // Each order is eight rows of 60 ms, 0.48 s or 21168 frames. 0.4 s therefore lies in order 0
    // and 0.6 s in order 1, and one more second passes the end at 0.96 s.
    const auto first = render(17640); // 0.4 s: inside order 0
    EXPECT_GT(audiotest::rms(first, 0, 1000) + audiotest::rms(first, 1, 1000), 1000.0);
    // The low 16 bits of a module position are the order.
    EXPECT_EQ(music.channelGetPosition(h) & 0xFFFF, 0);
    render(8820); // 0.6 s: order 1
    EXPECT_EQ(music.channelGetPosition(h) & 0xFFFF, 1);
    render(44100);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
    EXPECT_TRUE(music.musicFree(h));
}

TEST_F(MusicBackendTest, ModulePositionIsOrderAndRow)
{
    const Bytes mod = audiotest::makeModule();
    const auto h = music.musicLoadMemory(mod.data(), mod.size());
    ASSERT_NE(h, 0u) << MusicBackend::lastErrorText();
    // Sets order 1, row 0; the high 16 bits of a position are the row.
    ASSERT_TRUE(music.channelSetPosition(h, 1));
    EXPECT_EQ(music.channelGetPosition(h), 1);
    ASSERT_TRUE(music.channelPlay(h, false));
    // A row is 2646 frames, so 3 × 2646 + 300 = 8238 frames end just inside row 3.
    render(44100 * 60 / 1000 * 3 + 300); // a little over three rows
    EXPECT_EQ(music.channelGetPosition(h), 1 | (3 << 16));
    EXPECT_FALSE(music.channelSetPosition(h, 2)); // there are two orders
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Position);
}

TEST_F(MusicBackendTest, LoopingModuleKeepsPlaying)
{
    const Bytes mod = audiotest::makeModule();
    const auto h = music.musicLoadMemory(mod.data(), mod.size(), MusicBackend::kFlagLoop);
    ASSERT_NE(h, 0u) << MusicBackend::lastErrorText();
    ASSERT_TRUE(music.channelPlay(h, false));
    // Three seconds is more than three times the 0.96 s the piece lasts, so it must have gone
    // round.
    render(44100 * 3);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPlaying);
    const auto later = render(4410);
    EXPECT_GT(audiotest::rms(later, 0) + audiotest::rms(later, 1), 1000.0);
}

TEST_F(MusicBackendTest, LoopFlagWrapsAStreamWithoutAGap)
{
    const auto h = stream(countingWav(1000), MusicBackend::kFlagLoop);
    ASSERT_TRUE(music.channelPlay(h, false));
    const auto out = render(2500);
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(out[2 * i], (i % 1000) + 1) << i;
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPlaying);
    // 2500 frames over 1000 go round 2.5 times and leave the position at frame 500, byte 2000.
    EXPECT_EQ(music.channelGetPosition(h), 500 * 4);

    MusicBackend::ChannelInfo info;
    ASSERT_TRUE(music.channelGetInfo(h, &info));
    // Clears only the loop bit. The 600 frames then run past the end 500 frames ahead, so the
    // stream stops.
    ASSERT_TRUE(music.channelSetFlags(h, info.flags & ~MusicBackend::kFlagLoop));
    render(600);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
}

TEST_F(MusicBackendTest, LoopFlagSetJustBeforeTheEndStillWraps)
{
    const auto h = stream(countingWav(1000));
    ASSERT_TRUE(music.channelPlay(h, false));
    render(990); // the end has been decoded already
    ASSERT_TRUE(music.channelSetFlags(h, MusicBackend::kFlagLoop | MusicBackend::kFlagPositionReset));
    const auto out = render(20);
    // out[9] is frame 999 (value 1000) and out[10] has value 1. The wrap falls exactly at the end,
    // even though the flag came after the end had been decoded.
    EXPECT_EQ(out[2 * 9], 1000);
    EXPECT_EQ(out[2 * 10], 1);
    MusicBackend::ChannelInfo info;
    ASSERT_TRUE(music.channelGetInfo(h, &info));
    // The flags read back exactly as they were set.
    EXPECT_EQ(info.flags, MusicBackend::kFlagLoop | MusicBackend::kFlagPositionReset);
}

// A reader that serves its data once: after the first time it reaches the end,
// every read gives nothing, as a stream whose source vanished would.
class OncePassReader : public plat::MemoryAudioReader {
public:
    explicit OncePassReader(Bytes bytes) : MemoryAudioReader(std::move(bytes)) {}
    size_t read(void* buffer, size_t bytes) override
    {
        // Once the end has been reached, no read gives data, even after a seek back.
        if (exhausted_)
            return 0;
        const size_t n = MemoryAudioReader::read(buffer, bytes);
        // Set when a read leaves the position at the size.
        if (tell() == size())
            exhausted_ = true;
        return n;
    }

private:
    bool exhausted_ = false;
};

TEST_F(MusicBackendTest, LoopingStreamThatYieldsNothingAfterARewindStops)
{
    // The rewind for the loop finds nothing to read, so the channel stops instead of looping
    // silence: frame 499 holds 500 and frame 600 is silent.
    const auto h = music.streamCreate(std::make_unique<OncePassReader>(countingWav(500)), MusicBackend::kFlagLoop);
    ASSERT_NE(h, 0u) << MusicBackend::lastErrorText();
    ASSERT_TRUE(music.channelPlay(h, false));
    const auto out = render(2000);
    EXPECT_EQ(out[2 * 499], 500);
    EXPECT_EQ(out[2 * 600], 0);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
}

TEST_F(MusicBackendTest, VolumeSlideReachesItsTargetOverTheGivenTime)
{
    const auto h = stream(constantWav(4410, 16000), MusicBackend::kFlagLoop);
    // Volume is 0 before play, so the first frame is silent.
    ASSERT_TRUE(music.channelSetAttributes(h, MusicBackend::kKeep, 0, MusicBackend::kKeepPan));
    ASSERT_TRUE(music.channelPlay(h, false));
    // A 1000 ms slide to 100. After 500 ms (22050 frames) the volume is 50 and the output about
    // 16000 × 0.5 = 8000; after the second half it is 16000 and the slide is over.
    ASSERT_TRUE(music.channelSlideAttributes(h, MusicBackend::kKeep, 100, MusicBackend::kKeepPan, 1000));
    EXPECT_TRUE(music.channelIsSliding(h));
    auto out = render(22050);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[2 * 22049], 8000, 100);
    int volume = -1;
    ASSERT_TRUE(music.channelGetAttributes(h, nullptr, &volume, nullptr));
    EXPECT_EQ(volume, 50);
    out = render(22050);
    EXPECT_NEAR(out[2 * 22049], 16000, 100);
    EXPECT_FALSE(music.channelIsSliding(h));
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPlaying);
}

TEST_F(MusicBackendTest, SlideDownAndStopEndsTheChannelWhenItArrives)
{
    const auto h = stream(constantWav(4410, 16000), MusicBackend::kFlagLoop);
    ASSERT_TRUE(music.channelPlay(h, false));
    // Slides down to 0 over 100 ms. Halfway, at 2205 frames, the output is about 8000 and the
    // channel still plays; 64 frames past the end it has stopped and gives silence.
    ASSERT_TRUE(music.channelSlideAttributes(h, MusicBackend::kKeep, MusicBackend::kSlideDownAndStop,
                                             MusicBackend::kKeepPan, 100));
    auto out = render(2205);
    EXPECT_NEAR(out[2 * 2204], 8000, 300);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPlaying);
    out = render(2205 + 64);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
    EXPECT_FALSE(music.channelIsSliding(h));
    out = render(100);
    EXPECT_EQ(audiotest::peak(out), 0);
}

TEST_F(MusicBackendTest, SlideOfZeroTimeAppliesAtOnceAndSettingEndsASlide)
{
    const auto h = stream(constantWav(4410, 16000), MusicBackend::kFlagLoop);
    ASSERT_TRUE(music.channelPlay(h, false));
    // A zero time sets the volume at once and starts no slide: 16000 × 0.25 = 4000.
    ASSERT_TRUE(music.channelSlideAttributes(h, MusicBackend::kKeep, 25, MusicBackend::kKeepPan, 0));
    EXPECT_FALSE(music.channelIsSliding(h));
    EXPECT_EQ(render(1)[0], 4000);
    ASSERT_TRUE(music.channelSlideAttributes(h, MusicBackend::kKeep, 100, MusicBackend::kKeepPan, 1000));
    // Setting attributes ends the slide in progress, so the volume stays at 50 for a whole second
    // and the output is 8000.
    ASSERT_TRUE(music.channelSetAttributes(h, MusicBackend::kKeep, 50, MusicBackend::kKeepPan));
    EXPECT_FALSE(music.channelIsSliding(h));
    render(44100);
    EXPECT_EQ(render(1)[0], 8000);
    // A slide down and stop over no time stops at once.
    ASSERT_TRUE(music.channelSlideAttributes(h, MusicBackend::kKeep, MusicBackend::kSlideDownAndStop,
                                             MusicBackend::kKeepPan, 0));
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
}

TEST_F(MusicBackendTest, PanAndFrequencyAttributesShapeTheOutput)
{
    const auto h = stream(countingWav(4000));
    // 22050 plays at half speed, and pan -100 is full left.
    ASSERT_TRUE(music.channelSetAttributes(h, 22050, MusicBackend::kKeep, -100));
    int frequency = 0, pan = 0;
    ASSERT_TRUE(music.channelGetAttributes(h, &frequency, nullptr, &pan));
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(pan, -100);
    ASSERT_TRUE(music.channelPlay(h, false));
    const auto out = render(1000);
    EXPECT_EQ(out[2 * 2], 2);      // half speed: frame 1 (value 2) at output frame 2
    EXPECT_EQ(out[2 * 3], 2);      // interpolated between 2 and 3: 2.5 rounds to even
    EXPECT_EQ(out[2 * 2 + 1], 0);  // full left: right silent
    // 1000 output frames at half speed are 500 source frames, byte 2000.
    EXPECT_EQ(music.channelGetPosition(h), 500 * 4);
    // Frequency 0 goes back to the stream's own rate, which reads back as 44100. Pan 50 halves the
    // left and leaves the right whole, so source frame 500 (value 501) gives 250 on the left (501
    // / 2 in integers) and -501 on the right.
    ASSERT_TRUE(music.channelSetAttributes(h, 0, MusicBackend::kKeep, 50));
    ASSERT_TRUE(music.channelGetAttributes(h, &frequency, nullptr, nullptr));
    EXPECT_EQ(frequency, 44100);
    const auto next = render(2);
    EXPECT_EQ(next[0], 501 / 2); // left at half
    EXPECT_EQ(next[1], -501);
}

TEST_F(MusicBackendTest, AttributesOutOfRangeAreRefused)
{
    const auto h = stream(countingWav(100));
    // Each row holds one value outside its range (frequency 100..200000, volume 0..100, pan
    // -100..100); -2 and -102 are refused too. After every refusal the defaults of 44100, 100 and
    // 0 remain.
    const int bad[][3] = {{99, -1, -101}, {200001, -1, -101}, {-2, -1, -101}, {-1, 101, -101},
                          {-1, -2, -101}, {-1, -1, 101},      {-1, -1, -102}};
    for (const auto& b : bad) {
        SCOPED_TRACE(testing::Message() << b[0] << " " << b[1] << " " << b[2]);
        EXPECT_FALSE(music.channelSetAttributes(h, b[0], b[1], b[2]));
        EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::IllegalParam);
    }
    // A slide checks its target against the same range.
    EXPECT_FALSE(music.channelSlideAttributes(h, -1, 101, -101, 100));
    int frequency = 0, volume = 0, pan = 1;
    ASSERT_TRUE(music.channelGetAttributes(h, &frequency, &volume, &pan));
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(volume, 100);
    EXPECT_EQ(pan, 0);
}

TEST_F(MusicBackendTest, PauseHoldsThePositionAndPlayGoesOn)
{
    const auto h = stream(countingWav(3000));
    // Pausing a channel that is not playing fails with NotPlaying.
    EXPECT_FALSE(music.channelPause(h));
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::NotPlaying);
    ASSERT_TRUE(music.channelPlay(h, false));
    render(1000);
    ASSERT_TRUE(music.channelPause(h));
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPaused);
    // While paused, the position holds at 1000 frames (4000 bytes) through 500 frames of silence,
    // and play goes on at value 1001.
    EXPECT_EQ(music.channelGetPosition(h), 1000 * 4);
    EXPECT_EQ(audiotest::peak(render(500)), 0);
    EXPECT_EQ(music.channelGetPosition(h), 1000 * 4);
    ASSERT_TRUE(music.channelPlay(h, false));
    EXPECT_EQ(render(1)[0], 1001);
}

TEST_F(MusicBackendTest, StopThenSetPositionThenPlayStartsAtThatPosition)
{
    const auto h = stream(countingWav(3000));
    ASSERT_TRUE(music.channelPlay(h, false));
    render(700);
    ASSERT_TRUE(music.channelStop(h));
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
    // Stop keeps the position at 700 frames.
    EXPECT_EQ(music.channelGetPosition(h), 700 * 4);
    ASSERT_TRUE(music.channelPlay(h, false));
    EXPECT_EQ(render(1)[0], 701); // a stopped stream goes on from where it stopped

    ASSERT_TRUE(music.channelStop(h));
    ASSERT_TRUE(music.channelSetPosition(h, 400 * 4 + 3)); // rounded down to a frame
    // 1603 rounds down to 1600, frame 400.
    EXPECT_EQ(music.channelGetPosition(h), 400 * 4);
    ASSERT_TRUE(music.channelPlay(h, false));
    const auto out = render(10);
    EXPECT_EQ(out[0], 401);
    EXPECT_EQ(music.channelGetPosition(h), 410 * 4);

    // One frame past the 12000-byte end is refused with Position, while the end itself is
    // accepted.
    EXPECT_FALSE(music.channelSetPosition(h, 3001 * 4));
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Position);
    EXPECT_TRUE(music.channelSetPosition(h, 3000 * 4));
}

TEST_F(MusicBackendTest, RestartAndReplayAfterTheEndStartFromTheBeginning)
{
    const auto h = stream(countingWav(500));
    ASSERT_TRUE(music.channelPlay(h, false));
    render(200);
    // play with restart set goes back to frame 0 in mid-stream. Once a stream has stopped at its
    // end, play without restart also starts from frame 0.
    ASSERT_TRUE(music.channelPlay(h, true));
    EXPECT_EQ(render(1)[0], 1);
    render(600);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
    ASSERT_TRUE(music.channelPlay(h, false));
    EXPECT_EQ(render(1)[0], 1);
}

TEST_F(MusicBackendTest, GlobalVolumesScaleStreamsAndModulesApart)
{
    EXPECT_EQ(music.getConfig(MusicBackend::kConfigStreamVolume), 100);
    const auto h = stream(constantWav(4410, 16000), MusicBackend::kFlagLoop);
    const Bytes mod = audiotest::makeModule();
    const auto m = music.musicLoadMemory(mod.data(), mod.size(), MusicBackend::kFlagLoop);
    ASSERT_NE(m, 0u);
    ASSERT_TRUE(music.setConfig(MusicBackend::kConfigStreamVolume, 55));
    ASSERT_TRUE(music.setConfig(MusicBackend::kConfigModuleVolume, 0));
    ASSERT_TRUE(music.channelPlay(h, false));
    ASSERT_TRUE(music.channelPlay(m, false));
    const auto out = render(1000);
    // A stream volume of 55 gives 16000 × 0.55 = 8800. A module volume of 0 leaves the module
    // playing but silent, so the last right sample is 8800 as well.
    EXPECT_EQ(out[0], 8800);
    EXPECT_EQ(out[2 * 999 + 1], 8800); // the silent module adds nothing
    // The range is 0..100. An unknown option is refused on set and reads as -1.
    EXPECT_FALSE(music.setConfig(MusicBackend::kConfigStreamVolume, 101));
    EXPECT_FALSE(music.setConfig(MusicBackend::kConfigModuleVolume, -1));
    EXPECT_EQ(music.getConfig(MusicBackend::kConfigStreamVolume), 55);
    EXPECT_FALSE(music.setConfig(42, 1));
    EXPECT_EQ(music.getConfig(42), -1);
}

TEST_F(MusicBackendTest, BufferLengthIsKeptWithinItsRange)
{
    // The default is 500. Values outside 10..5000 are clamped to the nearest edge, not refused.
    EXPECT_EQ(music.getConfig(MusicBackend::kConfigBuffer), 500);
    ASSERT_TRUE(music.setConfig(MusicBackend::kConfigBuffer, 2000));
    EXPECT_EQ(music.getConfig(MusicBackend::kConfigBuffer), 2000);
    ASSERT_TRUE(music.setConfig(MusicBackend::kConfigBuffer, 1));
    EXPECT_EQ(music.getConfig(MusicBackend::kConfigBuffer), 10);
    ASSERT_TRUE(music.setConfig(MusicBackend::kConfigBuffer, 100000));
    EXPECT_EQ(music.getConfig(MusicBackend::kConfigBuffer), 5000);
}

TEST_F(MusicBackendTest, OutputPauseHoldsEveryChannelStopStopsThem)
{
    const auto h = stream(countingWav(3000));
    ASSERT_TRUE(music.channelPlay(h, false));
    render(100);
    // An output pause silences every channel and holds its position while each still reports
    // playing; start resumes at frame 100, value 101.
    ASSERT_TRUE(music.pause());
    EXPECT_EQ(audiotest::peak(render(100)), 0);
    EXPECT_EQ(music.channelGetPosition(h), 100 * 4);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPlaying);
    ASSERT_TRUE(music.start());
    EXPECT_EQ(render(1)[0], 101);
    // An output stop stops each channel but keeps its position, so after start and play the next
    // frame is 102.
    ASSERT_TRUE(music.stop());
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
    ASSERT_TRUE(music.start());
    ASSERT_TRUE(music.channelPlay(h, false));
    EXPECT_EQ(render(1)[0], 102);
}

TEST_F(MusicBackendTest, HandlesOfTheWrongKindOrFreedAreRefused)
{
    const auto s = stream(countingWav(10));
    const Bytes mod = audiotest::makeModule();
    const auto m = music.musicLoadMemory(mod.data(), mod.size());
    ASSERT_NE(m, 0u);
    EXPECT_NE(s, m);
    // Stream and module handles are not interchangeable: freeing with the wrong call fails with
    // Handle.
    EXPECT_FALSE(music.streamFree(m));
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Handle);
    EXPECT_FALSE(music.musicFree(s));
    EXPECT_TRUE(music.streamFree(s));
    EXPECT_FALSE(music.channelPlay(s, false));
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Handle);
    // A freed handle reads as stopped with position -1, and play on it, or on handle 0, fails.
    EXPECT_EQ(music.channelIsActive(s), MusicBackend::kStopped);
    EXPECT_EQ(music.channelGetPosition(s), -1);
    EXPECT_FALSE(music.channelPlay(0, false));
    EXPECT_TRUE(music.musicFree(m));
}

TEST_F(MusicBackendTest, InitTwiceFailsAndFreeEndsEverything)
{
    EXPECT_FALSE(music.init(audio));
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Already);
    const auto h = stream(constantWav(4410, 1000), MusicBackend::kFlagLoop);
    ASSERT_TRUE(music.channelPlay(h, false));
    // free silences the output and invalidates every handle, so later calls fail with Init. A
    // second free fails, and init works again.
    ASSERT_TRUE(music.free());
    EXPECT_EQ(audiotest::peak(render(100)), 0);
    EXPECT_FALSE(music.channelPlay(h, false));
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Init);
    EXPECT_FALSE(music.free());
    EXPECT_TRUE(music.init(audio));
}

TEST_F(MusicBackendTest, BrokenFilesFailCleanlyWithAFormatError)
{
    const auto ogg = audiotest::makeOgg(1, 44100, audiotest::sine(4410, 1, 44100, 440.0, 0.5));
    Bytes badWav = countingWav(10);
    // Bytes 40 and 41 are the low half of the data chunk size, so 40 bytes of data are declared as
    // 0xFFFF (65535) in an 84-byte file.
    badWav[40] = 0xFF; // data size far beyond the file
    badWav[41] = 0xFF;
    Bytes badOgg = ogg;
    for (size_t i = 0; i < 60 && i < badOgg.size(); ++i)
        badOgg[i + 28] ^= 0x5A; // the identification header
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"one byte", Bytes{0xFF}},
        {"bad WAV sizes", badWav},
        {"Ogg headers only in part", Bytes(ogg.begin(), ogg.begin() + 40)},
        {"damaged Ogg header", badOgg},
        {"MPEG sync with no frames", Bytes{0xFF, 0xFB, 0x90, 0x00, 0x01, 0x02, 0x03}},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // Each file must fail on both the stream and the module loader, with Format and a
        // non-empty message.
        EXPECT_EQ(music.streamCreateMemory(bytes.data(), bytes.size()), 0u);
        EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Format);
        EXPECT_FALSE(MusicBackend::lastErrorText().empty());
        EXPECT_EQ(music.musicLoadMemory(bytes.data(), bytes.size()), 0u);
        EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Format);
    }
    // Null data with a nonzero size is IllegalParam, not Format.
    EXPECT_EQ(music.streamCreateMemory(nullptr, 10), 0u);
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::IllegalParam);
}

TEST_F(MusicBackendTest, TruncatedOggPlaysWhatIsThereAndEnds)
{
    const auto ogg = audiotest::makeOgg(2, 44100, audiotest::sine(44100 * 3, 2, 44100, 440.0, 0.5));
    // Cut halfway through the last page.
    const std::string capture = "OggS";
    size_t lastPage = 0;
    // Each search starts one past the last hit and returns end when none is left, which sets at to
    // the size and ends the loop. lastPage is thus the start of the last page, and its being past
    // 0 means there are at least two pages.
    for (size_t at = 0; at < ogg.size(); at = std::search(ogg.begin() + at + 1, ogg.end(), capture.begin(),
                                                          capture.end()) - ogg.begin())
        lastPage = at;
    ASSERT_GT(lastPage, 0u);
    // The cut falls halfway between the start of the last page and the end of the file, keeping
    // half of that page.
    const Bytes cut(ogg.begin(), ogg.begin() + (lastPage + ogg.size()) / 2);
    const auto h = music.streamCreateMemory(cut.data(), cut.size(), MusicBackend::kFlagLoop);
    ASSERT_NE(h, 0u) << MusicBackend::lastErrorText();
    // The length comes from what decodes: above 0 and below 3 s of 16-bit stereo, 529200 bytes.
    EXPECT_GT(music.channelGetLength(h), 0);
    EXPECT_LT(music.channelGetLength(h), 44100 * 3 * 4);
    ASSERT_TRUE(music.channelPlay(h, false));
    const auto out = render(11025);
    EXPECT_GT(audiotest::rms(out, 0, 2000), 5000.0);
    // Looping over the shorter piece keeps it playing past four seconds; clearing the flags then
    // lets it end within three.
    render(44100 * 4); // loops over what there is
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kPlaying);
    ASSERT_TRUE(music.channelSetFlags(h, 0));
    render(44100 * 3);
    EXPECT_EQ(music.channelIsActive(h), MusicBackend::kStopped);
}

TEST(MusicBackend, ErrorStateUsedAfterThreadExitDestructorsIsSafe)
{
    auto audio = Audio::createManual();
    // The lambda holds its own copy of the shared audio pointer for the thread's lifetime.
    std::thread([audio] {
        // Destroyed at thread exit, after the thread-locals the backend first
        // touched below; its free and calls still record their results.
        struct Holder {
            ~Holder()
            {
                music.free();
                music.channelPlay(7, false);
            }
            MusicBackend music;
        };
        // Being thread_local, the Holder is destroyed when this thread exits, within the join.
        thread_local Holder holder;
        ASSERT_TRUE(holder.music.init(audio));
        EXPECT_FALSE(holder.music.channelPlay(12345, false));
        // The error text for a bad handle includes its number.
        EXPECT_EQ(MusicBackend::lastErrorText(), "invalid handle 12345");
    }).join();
}

} // namespace
