// Play handles over the manual mixer: whole and streaming voices, the output
// they give sample for sample, loops and ends, the volume, pitch and pan units,
// fades, pause and stop.
#include "simplesound/SoundDataSource.h"
#include "tests/simplesound/SoundFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using simplesounddx::SoundHandleDX;
using soundtest::countingValue;
using soundtest::RecordingListener;
using soundtest::SoundTest;

using HandleTest = SoundTest;

TEST_F(HandleTest, SoundsUpToTwoSecondsAreHeldWholeLongerOnesStream)
{
    ASSERT_TRUE(registerStatic("two", soundtest::constantWav(88200, 100)));
    // 88641 frames is one block over two seconds, the smallest length tried that streams.
    ASSERT_TRUE(registerStatic("longer", soundtest::constantWav(88641, 100)));
    // Registering as a stream does not force streaming: a 0.1 s sound is still held whole.
    ASSERT_TRUE(registerStream("short streamed", soundtest::constantWav(4410, 100)));
    auto two = handle("two");
    auto longer = handle("longer");
    auto shortStreamed = handle("short streamed");
    ASSERT_TRUE(two && longer && shortStreamed);
    EXPECT_TRUE(two->isStatic());
    // Stereo 16-bit is 4 bytes per frame, so a whole sound's buffer is its frame count times 4.
    EXPECT_EQ(two->getBufferSize(), 88200 * 4);
    EXPECT_FALSE(longer->isStatic());
    // A streaming voice is a two-second ring.
    EXPECT_EQ(longer->getBufferSize(), 2 * 176400);
    EXPECT_TRUE(shortStreamed->isStatic());
    EXPECT_EQ(handle("unknown"), nullptr);
}

TEST_F(HandleTest, StaticSoundPlaysItsSamplesOnceThenIsSilentAndStopped)
{
    ASSERT_TRUE(registerStatic("count", soundtest::countingWav(10000)));
    auto h = handle("count");
    h->play();
    EXPECT_TRUE(h->isPlaying());
    const auto out = left(run(400));
    for (uint32_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i < 10000 ? countingValue(i) : 0) << i;
    EXPECT_FALSE(h->isPlaying());
    // Played again from the start.
    h->play();
    const auto again = left(run(20));
    EXPECT_EQ(again[0], countingValue(0));
}

// Every handle of a short sound plays the one decoded copy the system holds:
// a sound given several handles (a theme's "count") costs its samples once.
TEST_F(HandleTest, HandlesOfAShortSoundShareItsDecodedSamplesAndEachPlaysThem)
{
    ASSERT_TRUE(registerStatic("count", soundtest::countingWav(4000)));
    // The counts are compared against this baseline, so references the system itself holds don't
    // matter.
    std::shared_ptr<const std::vector<unsigned char>> samples = system->findSource("count")->getSamples();
    ASSERT_TRUE(samples);
    const long held = samples.use_count();
    auto first = handle("count");
    auto second = handle("count");
    ASSERT_TRUE(first && second && first->isStatic() && second->isStatic());
    EXPECT_EQ(samples.use_count(), held + 2) << "no handle keeps a copy of its own";
    first->play();
    // 50 ms is 2205 frames, the head start of the first handle.
    run(50);
    second->play();
    const auto out = left(run(200));
    // 2205 frames in: the first handle runs ahead of the second by that much.
    for (uint32_t i = 0; i < 4000 - 2205; ++i)
        ASSERT_EQ(out[i], int16_t(countingValue(i + 2205) + countingValue(i))) << i;
}

TEST_F(HandleTest, LoopingStaticSoundRepeatsAndTellsItsListener)
{
    ASSERT_TRUE(registerStatic("count", soundtest::countingWav(3000)));
    auto h = handle("count");
    RecordingListener listener;
    h->setListener(&listener);
    h->setLooping(true);
    h->play();
    const auto out = left(run(500));
    for (uint32_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], countingValue(i % 3000)) << i;
    EXPECT_TRUE(h->isPlaying());
    // 22050 frames of a 3000-frame loop: seven wraps.
    EXPECT_EQ(listener.loops, 7);
}

TEST_F(HandleTest, NonLoopingStreamPlaysToItsLastSampleThenSilenceAndStops)
{
    const uint32_t frames = 154350; // 3.5 s
    ASSERT_TRUE(registerStatic("long", soundtest::countingWav(frames)));
    auto h = handle("long");
    // 3.5 s is over the two-second limit, so this sound streams even though it was registered as
    // static.
    ASSERT_FALSE(h->isStatic());
    RecordingListener listener;
    h->setListener(&listener);
    h->play();
    std::vector<int16_t> out;
    int32_t stoppedAt = -1;
    // 600 blocks, six seconds in all; stoppedAt is the end of the first block after which the
    // handle no longer plays.
    for (int32_t t = 0; t < 6000; t += 10) {
        const auto block = left(run(10));
        out.insert(out.end(), block.begin(), block.end());
        if (stoppedAt < 0 && !h->isPlaying())
            stoppedAt = t + 10;
    }
    for (uint32_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i < frames ? countingValue(i) : 0) << i;
    // It stops when the half holding the end comes round again: within about
    // a second after the last sample.
    EXPECT_GT(stoppedAt, 3500);
    EXPECT_LE(stoppedAt, 4600);
    EXPECT_EQ(listener.stops, 1);
}

TEST_F(HandleTest, LoopingStreamGoesOnWithoutAGapAndTellsEachWrap)
{
    const uint32_t frames = 110250; // 2.5 s
    ASSERT_TRUE(registerStream("loop", soundtest::countingWav(frames)));
    auto h = handle("loop");
    ASSERT_FALSE(h->isStatic());
    RecordingListener listener;
    h->setListener(&listener);
    h->setLooping(true);
    h->play();
    const auto out = left(run(8000));
    // 8 s is 352800 frames, which is just over three wraps of the 110250-frame loop.
    for (uint32_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], countingValue(i % frames)) << i;
    EXPECT_TRUE(h->isPlaying());
    // Wraps are told when they are decoded, up to a second ahead.
    EXPECT_GE(listener.loops, 3);
    EXPECT_LE(listener.loops, 4);
}

TEST_F(HandleTest, OggStreamedFromItsFilePlaysThroughAndStops)
{
    const auto samples = audiotest::sine(44100 * 3, 2, 44100, 330.0, 0.5);
    ASSERT_TRUE(registerStream("ogg", audiotest::makeOgg(2, 44100, samples)));
    auto h = handle("ogg");
    ASSERT_FALSE(h->isStatic());
    h->play();
    const auto out = run(4500);
    // A 0.5-amplitude sine has an RMS of 0.5 times full scale over the square root of 2. The bound
    // asks for at least 60% of that over the three seconds.
    EXPECT_GT(audiotest::rms(out, 0, 0, 44100 * 3), 0.3 * 32767 / std::sqrt(2.0));
    // Offsets are doubled because the output is interleaved stereo. The check skips 100 frames
    // past the sound's end and expects pure silence from there.
    EXPECT_EQ(audiotest::peak(std::vector<int16_t>(out.begin() + 2 * (44100 * 3 + 100), out.end())), 0);
    EXPECT_FALSE(h->isPlaying());
}

TEST_F(HandleTest, SecondStreamingHandleOfAStreamedSoundIsRefused)
{
    ASSERT_TRUE(registerStream("long", soundtest::countingWav(44100 * 3)));
    auto first = handle("long");
    ASSERT_TRUE(first);
    // Only one reader may hold a streamed sound's decoder at a time.
    EXPECT_EQ(handle("long"), nullptr);
    first->play();
    const auto out = left(run(100));
    // The refused second reader did not move the first one's decoder.
    for (uint32_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], countingValue(i)) << i;
    first->destroy();
    // Destroying the first handle frees the decoder for a new one.
    EXPECT_TRUE(handle("long"));
}

TEST_F(HandleTest, VolumeBecomesHundredthsOfADecibel)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(4410, 100)));
    auto h = handle("s");
    const struct {
        float volume;
        int32_t attenuation;
    } cases[] = {{1.0f, 0}, {0.5f, -1386}, {0.1f, -4605}, {0.0f, -10000}, {1e-5f, -10000}, {2.0f, 0}, {-1.0f, -10000}};
    h->setLooping(true);
    h->play();
    for (const auto& c : cases) {
        h->setVolume(c.volume);
        run(10);
        EXPECT_EQ(h->getVoice()->getVolume(), c.attenuation) << c.volume;
    }
    // After the last case, -1, the handle reports 0: a negative volume is kept as 0.
    EXPECT_EQ(h->getVolume(), 0.0f);
}

TEST_F(HandleTest, VolumeScalesTheOutput)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 10000)));
    auto h = handle("s");
    h->setVolume(0.5f);
    h->play();
    const auto out = left(run(100));
    // -13.86 dB.
    EXPECT_NEAR(out[1000], 10000 * std::pow(10.0, -1386 / 2000.0), 1.0);
}

TEST_F(HandleTest, PitchSetsTheFrequencyWithinItsRange)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(4410, 100, 2, 44100)));
    auto h = handle("s");
    const struct {
        float pitch;
        uint32_t frequency;
    } cases[] = {{1.0f, 44100}, {0.5f, 22050}, {10.0f, 200000}, {0.001f, 100}, {0.0f, 100}, {-2.0f, 100}};
    for (const auto& c : cases) {
        h->setPitch(c.pitch);
        EXPECT_EQ(h->getVoice()->getFrequency(), c.frequency) << c.pitch;
    }
    // After the last case, -2, the handle reports pitch 0.
    EXPECT_EQ(h->getPitch(), 0.0f);
}

TEST_F(HandleTest, PitchIsHeardAsSpeed)
{
    ASSERT_TRUE(registerStatic("count", soundtest::countingWav(20000)));
    auto h = handle("count");
    h->setPitch(2.0f);
    h->play();
    const auto out = left(run(100));
    for (uint32_t i = 0; i < 4000; ++i)
        ASSERT_EQ(out[i], countingValue(2 * i)) << i;
}

TEST_F(HandleTest, StreamingHandleWithoutSoftwareFlagHasNoFrequencyControl)
{
    ASSERT_TRUE(registerStatic("long", soundtest::constantWav(44100 * 3, 100)));
    auto hardware = handle("long", false);
    ASSERT_TRUE(hardware);
    hardware->setPitch(2.0f);
    // The voice keeps the file's rate, but the handle still reports the requested pitch.
    EXPECT_EQ(hardware->getVoice()->getFrequency(), 44100u);
    EXPECT_EQ(hardware->getPitch(), 2.0f);
}

TEST_F(HandleTest, PanIsMirroredIntoTheVoiceUnits)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 10000, 1)));
    auto h = handle("s");
    const struct {
        float pan;
        int32_t voicePan;
    } cases[] = {{0.5f, -5000}, {-0.25f, 2500}, {1.0f, -10000}, {3.0f, -10000}, {-3.0f, 10000}, {0.0f, 0}};
    for (const auto& c : cases) {
        h->setPan(c.pan);
        EXPECT_EQ(h->getVoice()->getPan(), c.voicePan) << c.pan;
    }
    // +1 is full left.
    h->setPan(1.0f);
    h->play();
    const auto out = run(20);
    // Index 200 is the left sample of frame 100 and 201 its right sample: the mono 10000 goes
    // wholly left.
    EXPECT_EQ(out[200], 10000);
    EXPECT_EQ(out[201], 0);
}

TEST_F(HandleTest, FadeInRisesWithTheLogarithmOfElapsedTime)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    auto h = handle("s");
    h->setFadeInTime(0.5f);
    h->play();
    // A fade-in starts the voice at the floor of -10000.
    EXPECT_EQ(h->getVoice()->getVolume(), -10000);
    EXPECT_EQ(h->getFadeState(), SoundHandleDX::kFadingIn);
    for (int step = 1; step <= 6; ++step) {
        h->update(100);
        // The gain rises linearly, by 100 ms over 500 ms, or 0.2 per step, and caps at 1 from step
        // 5. For example, step 1 gives 2000 × ln 0.2 = -3219.
        const double gain = std::min(1.0, step * 0.1 / 0.5);
        EXPECT_NEAR(h->getVoice()->getVolume(), int32_t(2000.0 * std::log(gain)), 1) << step;
    }
    EXPECT_EQ(h->getFadeState(), SoundHandleDX::kSteady);
}

TEST_F(HandleTest, StopWithAFadeOutKeepsPlayingUntilTheFadeReachesSilence)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    auto h = handle("s");
    RecordingListener listener;
    h->setListener(&listener);
    h->setLooping(true);
    h->setFadeOutTime(0.5f);
    h->play();
    // One update first, so the fade-out starts from a playing, steady voice.
    h->update(10);
    h->stop();
    EXPECT_TRUE(h->isPlaying());
    // Each 125 ms step takes a quarter off the gain of the 0.5 s fade.
    const double expected[] = {0.75, 0.5, 0.25};
    for (double gain : expected) {
        h->update(125);
        EXPECT_TRUE(h->isPlaying());
        EXPECT_NEAR(h->getVoice()->getVolume(), int32_t(2000.0 * std::log(gain)), 1) << gain;
    }
    // The listener is not told of the stop while the fade is still running.
    EXPECT_EQ(listener.stops, 0);
    h->update(125);
    EXPECT_FALSE(h->isPlaying());
    EXPECT_EQ(h->getVoice()->getVolume(), -10000);
    EXPECT_EQ(listener.stops, 1);
}

TEST_F(HandleTest, NonLoopingSoundFadesOutByItselfBeforeItsEnd)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 10000)));
    auto h = handle("s");
    h->setFadeOutTime(0.5f);
    h->play();
    const auto out = left(run(1000));
    // A quarter-second in, the fade has not begun; it starts half a second before the 1 s sound
    // ends.
    EXPECT_EQ(out[44100 / 4], 10000);
    // Half way into the fade: -6 dB of gain is -13.86 dB in these units.
    EXPECT_NEAR(out[44100 * 3 / 4 + 441], 10000 * std::pow(10.0, -1386 / 2000.0), 300);
    EXPECT_FALSE(h->isPlaying());
}

TEST_F(HandleTest, FadeOutTimeDroppedWhileFadingMeansSilence)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    auto h = handle("s");
    h->setLooping(true);
    h->setFadeOutTime(1.0f);
    h->play();
    h->stop();
    h->update(100);
    EXPECT_TRUE(h->isPlaying());
    // Setting the fade time to 0 during a fade ends the fade at the next update.
    h->setFadeOutTime(0.0f);
    h->update(10);
    EXPECT_FALSE(h->isPlaying());
    EXPECT_EQ(h->getVoice()->getVolume(), -10000);
}

TEST_F(HandleTest, FadeOutOnceIsDroppedAfterItsUse)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    auto h = handle("s");
    h->setLooping(true);
    h->setFadeOutTime(0.2f);
    h->setFadeOutOnce();
    h->play();
    h->stop();
    // 300 ms covers the 0.2 s fade with room to spare.
    run(300);
    EXPECT_FALSE(h->isPlaying());
    // After the one fade, the fade-out time is reset to 0, so the next stop is immediate.
    EXPECT_EQ(h->getFadeOutTime(), 0.0f);
    h->play();
    h->stop();
    EXPECT_FALSE(h->isPlaying());
}

TEST_F(HandleTest, PauseHoldsThePositionAndResumeGoesOn)
{
    // 20000 frames are held whole; 100000 frames (over 2 s) stream, so pause is checked on both
    // kinds.
    for (const uint32_t frames : {20000u, 100000u}) {
        const std::string name = "count" + std::to_string(frames);
        ASSERT_TRUE(registerStatic(name, soundtest::countingWav(frames)));
        auto h = handle(name);
        h->play();
        const auto before = left(run(100));
        h->pause();
        EXPECT_FALSE(h->isPlaying());
        EXPECT_EQ(audiotest::peak(run(100)), 0);
        h->resume();
        EXPECT_TRUE(h->isPlaying());
        const auto after = left(run(100));
        for (uint32_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(after[i], countingValue(4410 + i)) << frames << " " << i;
        h->stop();
        EXPECT_FALSE(h->isPlaying());
        // Resume only continues a paused handle; after stop it leaves the handle stopped.
        h->resume();
        EXPECT_FALSE(h->isPlaying());
    }
}

TEST_F(HandleTest, StopRewindsToTheStart)
{
    ASSERT_TRUE(registerStatic("long", soundtest::countingWav(44100 * 3)));
    auto h = handle("long");
    h->play();
    // 1.5 s into the 3 s stream, so rewinding has to reset the decoder as well as the position.
    run(1500);
    h->stop();
    h->play();
    const auto out = left(run(1500));
    for (uint32_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], countingValue(i)) << i;
}

TEST_F(HandleTest, DestroyedHandleIsSilentAndHarmless)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    auto h = handle("s");
    h->play();
    EXPECT_EQ(system->getHandleCount(), 1);
    h->destroy();
    EXPECT_EQ(system->getHandleCount(), 0);
    EXPECT_EQ(h->getVoice(), nullptr);
    // Calls on a destroyed handle do nothing: it has no voice, no output and no playing state.
    h->play();
    h->setVolume(0.5f);
    h->destroy();
    EXPECT_FALSE(h->isPlaying());
    EXPECT_EQ(audiotest::peak(run(50)), 0);
}

} // namespace
