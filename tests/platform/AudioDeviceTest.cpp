// The SDL back end of plat::Audio under SDL's dummy and disk drivers, and the
// silent fallback when no device can be opened. Waits are bounded guards, never
// measurements: the dummy driver runs faster than real time.
#include "platform/Audio.h"
#include "platform/AudioTestFiles.h"
#include "platform/MusicBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using plat::Audio;
using plat::AudioLock;
using plat::AudioVoice;
using plat::MusicBackend;
using plat::PcmFormat;

// Polls until done() or a generous deadline.
template <typename F>
bool waitFor(F done)
{
    // The deadline is 20 seconds with 2 ms polls. A timeout returns false so the expectation fails
    // instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::unique_ptr<AudioVoice> squareVoice(Audio& audio)
{
    // The buffer is 1600 bytes, which is 400 stereo frames of 16-bit samples at 4 bytes per frame.
    auto voice = audio.createVoice(PcmFormat{2, 44100, 16}, 400 * 4);
    if (!voice)
        return voice;
    AudioLock lock;
    // The whole buffer is locked. Only part1 is written, all 800 samples of it.
    EXPECT_TRUE(voice->lock(0, voice->size(), &lock));
    auto* s = reinterpret_cast<int16_t*>(lock.part1);
    for (int i = 0; i < 800; ++i)
        s[i] = (i / 2) % 100 < 50 ? 8000 : -8000;
    EXPECT_TRUE(voice->unlock(lock));
    return voice;
}

TEST(AudioDevice, DummyDriverOpensAndItsCallbackAdvancesTheVoices)
{
    // SDL reads the driver name from the environment when the device opens, so it must be set
    // before openDevice.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = Audio::openDevice();
    ASSERT_TRUE(audio->isAvailable()) << audio->error();
    EXPECT_FALSE(audio->isManual());
    int16_t frame[2];
    // render is refused on a device output, because the device callback pulls the samples rather
    // than the caller.
    EXPECT_FALSE(audio->render(frame, 1));

    auto voice = squareVoice(*audio);
    ASSERT_TRUE(voice);
    uint32_t play = 0, write = 0;
    voice->getCurrentPosition(&play, &write);
    EXPECT_EQ(write, play); // stopped: no lead
    voice->play(true);
    // The test waits until the device callback has moved the play cursor off 0.
    EXPECT_TRUE(waitFor([&] {
        voice->getCurrentPosition(&play, nullptr);
        return play != 0;
    }));
    voice->getCurrentPosition(&play, &write);
    EXPECT_NE(write, play); // playing: the write cursor leads by the device buffer
    // play(true) makes the voice report both playing and looping.
    EXPECT_EQ(voice->status(), AudioVoice::kStatusPlaying | AudioVoice::kStatusLooping);
}

TEST(AudioDevice, DiskDriverWritesTheMixToItsFile)
{
    // The temp file starts empty, and the disk driver writes the raw mix into it.
    audiotest::TempFile file(audiotest::Bytes{}, ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.path().c_str(), 1);
    auto audio = Audio::openDevice();
    ASSERT_TRUE(audio->isAvailable()) << audio->error();
    auto voice = squareVoice(*audio);
    ASSERT_TRUE(voice);
    voice->play(true);
    auto fileSize = [&] {
        std::ifstream in(file.path(), std::ios::binary | std::ios::ate);
        return in ? int64_t(in.tellg()) : int64_t(0);
    };
    // 16384 bytes are 8192 16-bit samples, which matches the size assertion after reading.
    EXPECT_TRUE(waitFor([&] { return fileSize() >= 16384; }));
    audio.reset(); // closes the device and flushes the file
    voice.reset();

    std::ifstream in(file.path(), std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Bytes are reinterpreted two at a time as int16 samples. An odd trailing byte is dropped.
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    ASSERT_GE(samples.size(), 8192u);
    // The square wave is ±8000, so the written mix must peak above 7000 and keep an RMS above 4000
    // on channel 0.
    EXPECT_GT(audiotest::peak(samples), 7000);
    EXPECT_GT(audiotest::rms(samples, 0), 4000.0);
}

TEST(AudioDevice, WithoutADeviceTheAudioIsUnavailableAndEverythingStaysSilent)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = Audio::openDevice();
    EXPECT_FALSE(audio->isAvailable());
    EXPECT_FALSE(audio->error().empty());
    // With no device, voice creation yields null.
    EXPECT_EQ(audio->createVoice(PcmFormat{2, 44100, 16}, 400), nullptr);

    MusicBackend music;
    // The music backend cannot init on an unavailable output and records Error::Init. Later calls
    // such as stream creation report the same error.
    EXPECT_FALSE(music.init(audio));
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Init);
    const auto wav = audiotest::makeWav(1, 44100, 16, audiotest::Bytes(200, 0));
    EXPECT_EQ(music.streamCreateMemory(wav.data(), wav.size()), 0u);
    EXPECT_EQ(MusicBackend::lastError(), MusicBackend::Error::Init);
}

TEST(AudioDevice, SharedOutputIsTheInstalledOne)
{
    auto manual = Audio::createManual();
    Audio::setShared(manual);
    EXPECT_EQ(Audio::shared(), manual);
    EXPECT_EQ(Audio::shared(), manual);
    Audio::setShared(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // With nothing installed, shared() opens a device itself, using the dummy driver just set, so
    // it differs from the manual one.
    auto opened = Audio::shared();
    EXPECT_NE(opened, manual);
    EXPECT_TRUE(opened->isAvailable()) << opened->error();
    Audio::setShared(nullptr);
}

TEST(AudioDevice, MusicOnADeviceIsDecodedAheadAndPlays)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = Audio::openDevice();
    ASSERT_TRUE(audio->isAvailable()) << audio->error();
    MusicBackend music;
    ASSERT_TRUE(music.init(audio));
    // A 2000 buffer is set before creating the stream, as the game's start-up does.
    ASSERT_TRUE(music.setConfig(MusicBackend::kConfigBuffer, 2000));
    const auto pcm = audiotest::sine(44100, 2, 44100, 440.0, 0.5);
    const auto ogg = audiotest::makeOgg(2, 44100, pcm);
    const auto stream = music.streamCreateMemory(ogg.data(), ogg.size(), MusicBackend::kFlagLoop);
    ASSERT_NE(stream, 0u) << MusicBackend::lastErrorText();
    // The Ogg stream loops. A false argument to channelPlay is enough to start it.
    ASSERT_TRUE(music.channelPlay(stream, false));
    // A position above 0 shows the device callback is consuming the decoded stream.
    EXPECT_TRUE(waitFor([&] { return music.channelGetPosition(stream) > 0; }));
    EXPECT_EQ(music.channelIsActive(stream), MusicBackend::kPlaying);
    EXPECT_TRUE(music.free());
}

} // namespace
