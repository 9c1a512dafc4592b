// The mixer and its voices, driven by hand through the manual back end.
#include "platform/Audio.h"
#include "platform/AudioVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using plat::Audio;
using plat::AudioLock;
using plat::AudioVoice;
using plat::PcmFormat;

// The fields are channels, sample rate and bits per sample, in that order. A 16-bit stereo frame
// is 4 bytes and a 16-bit mono frame 2, so the byte sizes and cursors below are frame counts times
// those.
const PcmFormat kStereo16{2, 44100, 16};
const PcmFormat kMono16{1, 44100, 16};

// Output is always interleaved stereo, two samples a frame whatever the voices' formats, so sample
// 2i is the left of frame i. The buffer starts at 12345 so that any sample render leaves unwritten
// stands out against the expected values.
std::vector<int16_t> render(Audio& audio, uint32_t frames)
{
    std::vector<int16_t> out(size_t(frames) * 2, 12345);
    EXPECT_TRUE(audio.render(out.data(), frames));
    return out;
}

// Writes 16-bit samples into the voice at a byte offset through lock/unlock.
void write16(AudioVoice& voice, uint32_t offset, const std::vector<int16_t>& samples)
{
    // The lock comes back in two parts when the range runs past the end of the ring, so the source
    // is split at bytes1 and the rest goes to part2. Nothing written here is heard until unlock
    // commits it.
    AudioLock lock;
    ASSERT_TRUE(voice.lock(offset, uint32_t(samples.size() * 2), &lock));
    const auto* src = reinterpret_cast<const unsigned char*>(samples.data());
    std::memcpy(lock.part1, src, lock.bytes1);
    if (lock.bytes2)
        std::memcpy(lock.part2, src + lock.bytes1, lock.bytes2);
    ASSERT_TRUE(voice.unlock(lock));
}

// The buffer is frames times one frame's bytes, and every channel of every frame holds value: 10
// mono 16-bit frames of 500 take 20 bytes.
std::unique_ptr<AudioVoice> constantVoice(Audio& audio, const PcmFormat& format, uint32_t frames, int16_t value)
{
    auto voice = audio.createVoice(format, frames * format.blockAlign());
    EXPECT_TRUE(voice);
    write16(*voice, 0, std::vector<int16_t>(size_t(frames) * format.channels, value));
    return voice;
}

// Gives the play cursor in bytes; the write cursor is read and dropped.
uint32_t playCursor(const AudioVoice& voice)
{
    uint32_t play = 0, write = 0;
    voice.getCurrentPosition(&play, &write);
    return play;
}

TEST(AudioMixer, NewVoiceIsStoppedSilentAndAtItsOwnRate)
{
    // Volume 0 is full level, since volume is a cut in hundredths of a decibel, and pan 0 is
    // centre. The 100-byte 8-bit buffer has never been written, so the 64 output frames loop over
    // its starting bytes.
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(PcmFormat{1, 22050, 8}, 100);
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->status(), 0u);
    EXPECT_EQ(voice->getVolume(), 0);
    EXPECT_EQ(voice->getPan(), 0);
    EXPECT_EQ(voice->getFrequency(), 22050u);
    EXPECT_EQ(playCursor(*voice), 0u);
    voice->play(true);
    for (int16_t s : render(*audio, 64))
        EXPECT_EQ(s, 0); // 8-bit silence is 0x80
}

TEST(AudioMixer, VoiceAtTheOutputRatePassesSamplesThroughUnchanged)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kStereo16, 256 * 4);
    std::vector<int16_t> samples;
    for (int i = 0; i < 256; ++i) {
        samples.push_back(int16_t(i * 100 - 12800));
        samples.push_back(int16_t(-i * 77));
    }
    write16(*voice, 0, samples);
    voice->play(false);
    // At 44100 Hz, volume 0 and centre pan, the output equals the input bit for bit. The gain at 0
    // is therefore exactly one, and no interpolation happens at a one-to-one rate.
    const auto out = render(*audio, 256);
    EXPECT_EQ(out, samples);
}

// Voices over samples decoded elsewhere play them without a copy of their
// own: every one hears the same memory, and none may write into it.
TEST(AudioMixer, VoicesOverSharedSamplesPlayThemAndRefuseToWriteIntoThem)
{
    auto audio = Audio::createManual();
    std::vector<int16_t> samples;
    for (int i = 0; i < 128; ++i) {
        samples.push_back(int16_t(i * 150 - 9000));
        samples.push_back(int16_t(i * -60));
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
    // The shared vector is a byte copy of the 128 stereo frames, 512 bytes, kept to compare
    // against once both voices have played.
    auto shared = std::make_shared<const std::vector<unsigned char>>(bytes, bytes + samples.size() * 2);
    auto first = audio->createVoiceOver(kStereo16, shared);
    ASSERT_TRUE(first);
    // The duplicate is refused a lock as well, so it too plays the read-only memory.
    auto second = first->duplicate();
    EXPECT_EQ(first->size(), 128u * 4);
    AudioLock lock;
    EXPECT_FALSE(first->lock(0, 4, &lock));
    EXPECT_FALSE(second->lock(0, 4, &lock));
    first->play(false);
    // Each 128-frame render plays the whole buffer once as a one-shot, so the first voice has
    // ended before the second starts and neither output is a sum of the two.
    EXPECT_EQ(render(*audio, 128), samples);
    second->play(false);
    EXPECT_EQ(render(*audio, 128), samples);
    EXPECT_EQ(std::memcmp(shared->data(), bytes, shared->size()), 0);

    // Not a whole number of frames, empty or missing: no voice.
    for (const auto& wrong : {std::make_shared<const std::vector<unsigned char>>(6, 0),
                              std::make_shared<const std::vector<unsigned char>>()})
        EXPECT_FALSE(audio->createVoiceOver(kStereo16, wrong));
    EXPECT_FALSE(audio->createVoiceOver(kStereo16, nullptr));
}

TEST(AudioMixer, MonoAndEightBitSamplesAreWidenedToBothChannels)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(PcmFormat{1, 44100, 8}, 4);
    AudioLock lock;
    ASSERT_TRUE(voice->lock(0, 4, &lock));
    const unsigned char bytes[4] = {0x80, 0xFF, 0x00, 0xC0};
    std::memcpy(lock.part1, bytes, 4);
    ASSERT_TRUE(voice->unlock(lock));
    voice->play(false);
    const auto out = render(*audio, 4);
    // An 8-bit sample b becomes (b - 128) × 256 on both sides: 0x80 gives 0, 0xFF gives 127 × 256
    // = 32512, 0x00 gives -32768 and 0xC0 gives 64 × 256 = 16384.
    const std::vector<int16_t> expected = {0, 0, 32512, 32512, -32768, -32768, 16384, 16384};
    EXPECT_EQ(out, expected);
}

// One row of the gain table: volume and pan in hundredths of a decibel, and the linear factor
// expected on each side.
struct GainCase {
    int32_t volume;
    int32_t pan;
    double left;
    double right;
};

TEST(AudioMixer, VolumeAndPanInHundredthsOfADecibelScaleEachSide)
{
    // The factors follow 10^(dB/20): -600 gives about 0.501187 and -2000 gives 0.1. A negative pan
    // cuts only the right by its size and a positive pan only the left, and that cut adds to the
    // volume, so volume -600 with pan 600 puts the left at -1200, about 0.251189. At -10000 the
    // factor 10^-5 would scale 20000 to 0.2, which is within the tolerance of zero.
    const GainCase cases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, 0.501187, 0.501187},
        {-2000, 0, 0.1, 0.1},
        {-4000, 0, 0.01, 0.01},
        {-10000, 0, 0.0, 0.0},
        {0, -10000, 1.0, 0.0},
        {0, 10000, 0.0, 1.0},
        {0, 600, 0.501187, 1.0},
        {0, -2000, 1.0, 0.1},
        {-600, 600, 0.251189, 0.501187},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        // Each case gets a fresh mixer so that no earlier voice is mixed in.
        auto audio = Audio::createManual();
        auto voice = constantVoice(*audio, kStereo16, 64, 20000);
        ASSERT_TRUE(voice->setVolume(c.volume));
        ASSERT_TRUE(voice->setPan(c.pan));
        voice->play(true);
        const auto out = render(*audio, 16);
        EXPECT_NEAR(out[0], 20000 * c.left, 1.0);
        EXPECT_NEAR(out[1], 20000 * c.right, 1.0);
        // The left of frame 15 equals that of frame 0, so the gain applies at once and is not
        // ramped across the render.
        EXPECT_EQ(out[30], out[0]);
    }
}

// The limits are checked at both edges: volume -10000..0, pan -10000..10000 and frequency
// 100..200000. A refused call leaves the previous value in place.
TEST(AudioMixer, OutOfRangeSettingsAreRefusedAndKeepTheOldValue)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kMono16, 400);
    ASSERT_TRUE(voice->setVolume(-500));
    EXPECT_FALSE(voice->setVolume(1));
    EXPECT_FALSE(voice->setVolume(-10001));
    EXPECT_EQ(voice->getVolume(), -500);

    ASSERT_TRUE(voice->setPan(-300));
    EXPECT_FALSE(voice->setPan(10001));
    EXPECT_FALSE(voice->setPan(-10001));
    EXPECT_EQ(voice->getPan(), -300);

    ASSERT_TRUE(voice->setFrequency(100));
    ASSERT_TRUE(voice->setFrequency(200000));
    EXPECT_FALSE(voice->setFrequency(99));
    EXPECT_FALSE(voice->setFrequency(200001));
    EXPECT_EQ(voice->getFrequency(), 200000u);
    // kFrequencyOriginal returns to the format's own rate, here 44100.
    ASSERT_TRUE(voice->setFrequency(AudioVoice::kFrequencyOriginal));
    EXPECT_EQ(voice->getFrequency(), 44100u);
}

TEST(AudioMixer, SettersOfControlsTheVoiceWasNotCreatedWithFail)
{
    auto audio = Audio::createManual();
    // With an explicit control mask only the named setters work, whereas the voice made without a
    // mask in the test before accepted all three.
    auto voice = audio->createVoice(kMono16, 400, AudioVoice::kControlVolume | AudioVoice::kControlPan);
    EXPECT_TRUE(voice->setVolume(-100));
    EXPECT_TRUE(voice->setPan(100));
    EXPECT_FALSE(voice->setFrequency(22050));
    EXPECT_EQ(voice->getFrequency(), 44100u);
    auto bare = audio->createVoice(kMono16, 400, 0);
    EXPECT_FALSE(bare->setVolume(-100));
    EXPECT_FALSE(bare->setPan(100));
}

TEST(AudioMixer, HalfRateVoiceIsInterpolatedAndItsCursorAdvancesAtHalfSpeed)
{
    auto audio = Audio::createManual();
    // At 22050 Hz against a 44100 Hz output, each output frame steps half a source frame. Linear
    // interpolation between ramp steps of 1000 gives i × 500, the mono sample lands on both sides,
    // and after 8 output frames the cursor is at source frame 4, byte 8.
    auto voice = audio->createVoice(PcmFormat{1, 22050, 16}, 16 * 2);
    std::vector<int16_t> ramp;
    for (int i = 0; i < 16; ++i)
        ramp.push_back(int16_t(i * 1000));
    write16(*voice, 0, ramp);
    voice->play(true);
    const auto out = render(*audio, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[2 * i], i * 500) << i;
        EXPECT_EQ(out[2 * i + 1], i * 500) << i;
    }
    EXPECT_EQ(playCursor(*voice), 4u * 2);
}

TEST(AudioMixer, FrequencyChangeResamplesAndMovesTheCursorFaster)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kMono16, 64 * 2);
    std::vector<int16_t> ramp;
    for (int i = 0; i < 64; ++i)
        ramp.push_back(int16_t(i * 10));
    write16(*voice, 0, ramp);
    // At 88200 Hz each output frame steps two source frames, so output frame i reads ramp[2i] = i
    // × 20, and 10 frames move the cursor 20 frames, to byte 40.
    ASSERT_TRUE(voice->setFrequency(88200));
    voice->play(true);
    const auto out = render(*audio, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[2 * i], i * 20) << i;
    EXPECT_EQ(playCursor(*voice), 20u * 2);

    // At 11025 Hz the step is a quarter frame, so 8 output frames add 2 source frames to where the
    // cursor stood, giving 22 frames at byte 44. Changing the frequency keeps the position.
    ASSERT_TRUE(voice->setFrequency(11025));
    render(*audio, 8);
    EXPECT_EQ(playCursor(*voice), 22u * 2);
}

TEST(AudioMixer, HighestFrequencyOnATinyLoopStaysInsideTheBuffer)
{
    auto audio = Audio::createManual();
    auto voice = constantVoice(*audio, kMono16, 3, 1000);
    // At 200000 Hz each output frame steps about 4.54 source frames, more than the whole 3-frame
    // loop, so the position wraps more than once a frame. Every sample staying 1000 and the cursor
    // staying under 6 bytes show that reads and cursor remain in the buffer.
    ASSERT_TRUE(voice->setFrequency(200000));
    voice->play(true);
    const auto out = render(*audio, 4096);
    for (int16_t s : out)
        ASSERT_EQ(s, 1000);
    EXPECT_LT(playCursor(*voice), 6u);
    EXPECT_EQ(voice->status(), AudioVoice::kStatusPlaying | AudioVoice::kStatusLooping);
}

TEST(AudioMixer, LoopingVoiceWrapsAroundTheRing)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kStereo16, 100 * 4);
    std::vector<int16_t> samples;
    for (int i = 0; i < 100; ++i) {
        samples.push_back(int16_t(i + 1));
        samples.push_back(int16_t(-i - 1));
    }
    write16(*voice, 0, samples);
    voice->play(true);
    // 250 frames over a 100-frame loop go round 2.5 times and leave the cursor at frame 50, byte
    // 200. At a one-to-one rate the wrap joins frame 99 to frame 0 with no blend.
    const auto out = render(*audio, 250);
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(out[2 * i], (i % 100) + 1) << i;
        ASSERT_EQ(out[2 * i + 1], -((i % 100) + 1)) << i;
    }
    EXPECT_EQ(playCursor(*voice), 50u * 4);
    EXPECT_EQ(voice->status(), AudioVoice::kStatusPlaying | AudioVoice::kStatusLooping);
}

TEST(AudioMixer, OneShotVoiceStopsAtItsEndAndGoesBackToTheStart)
{
    auto audio = Audio::createManual();
    auto voice = constantVoice(*audio, kMono16, 100, 500);
    voice->play(false);
    EXPECT_EQ(voice->status(), AudioVoice::kStatusPlaying);
    // The 100 frames play and the last 50 output frames are silent. At the end the voice clears
    // its status and rewinds to 0, so the next play starts at the first frame.
    const auto out = render(*audio, 150);
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(out[2 * i], i < 100 ? 500 : 0) << i;
    EXPECT_EQ(voice->status(), 0u);
    EXPECT_EQ(playCursor(*voice), 0u);
    voice->play(false);
    EXPECT_EQ(render(*audio, 1)[0], 500);
}

TEST(AudioMixer, PlayOnAPlayingVoiceOnlyChangesTheLoopFlag)
{
    auto audio = Audio::createManual();
    auto voice = constantVoice(*audio, kMono16, 100, 500);
    voice->play(true);
    render(*audio, 30);
    // The cursor stays at 30 frames (60 bytes) and only the looping bit clears. The next 80 frames
    // run past the 70 left, so the voice ends as a one-shot.
    voice->play(false);
    EXPECT_EQ(playCursor(*voice), 30u * 2);
    EXPECT_EQ(voice->status(), AudioVoice::kStatusPlaying);
    render(*audio, 80);
    EXPECT_EQ(voice->status(), 0u);
}

TEST(AudioMixer, StopKeepsThePositionAndPlayResumesThere)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kMono16, 100 * 2);
    std::vector<int16_t> ramp;
    for (int i = 0; i < 100; ++i)
        ramp.push_back(int16_t(i));
    write16(*voice, 0, ramp);
    voice->play(true);
    render(*audio, 40);
    voice->stop();
    EXPECT_EQ(voice->status(), 0u);
    // 40 frames put the cursor at byte 80. While stopped, the voice adds nothing and its cursor
    // does not move, and play resumes at ramp[40] = 40.
    EXPECT_EQ(playCursor(*voice), 80u);
    EXPECT_EQ(render(*audio, 10)[0], 0);
    EXPECT_EQ(playCursor(*voice), 80u);
    voice->play(true);
    EXPECT_EQ(render(*audio, 1)[0], 40);
}

TEST(AudioMixer, SetCurrentPositionRoundsDownToAFrameAndRefusesTheEnd)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kStereo16, 100 * 4);
    // 203 rounds down to 200, frame 50 of the 4-byte frames. 400 is the buffer size itself, one
    // past the last frame, so it is refused and the cursor stays where it was.
    EXPECT_TRUE(voice->setCurrentPosition(203));
    EXPECT_EQ(playCursor(*voice), 200u);
    EXPECT_FALSE(voice->setCurrentPosition(400));
    EXPECT_EQ(playCursor(*voice), 200u);
    EXPECT_TRUE(voice->setCurrentPosition(0));
    EXPECT_EQ(playCursor(*voice), 0u);
}

TEST(AudioMixer, WriteCursorEqualsThePlayCursorWithoutALatency)
{
    auto audio = Audio::createManual();
    auto voice = constantVoice(*audio, kMono16, 100, 1);
    voice->play(true);
    render(*audio, 30);
    // Both start at values the call must overwrite, which shows it fills each one; 30 mono frames
    // give 60 bytes for both.
    uint32_t play = 1, write = 2;
    voice->getCurrentPosition(&play, &write);
    EXPECT_EQ(play, 60u);
    EXPECT_EQ(write, 60u);
}

TEST(AudioMixer, LockAcrossTheEndGivesTwoPartsAndTheRingPlaysThem)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kMono16, 100 * 2);
    AudioLock lock;
    // From byte 150 of a 200-byte buffer, 50 bytes reach the end and the other 50 wrap to the
    // start, so part1 covers frames 75..99 and part2 frames 0..24.
    ASSERT_TRUE(voice->lock(150, 100, &lock));
    EXPECT_EQ(lock.bytes1, 50u);
    EXPECT_EQ(lock.bytes2, 50u);
    ASSERT_NE(lock.part2, nullptr);
    std::vector<int16_t> first(25, 7), second(25, 9);
    std::memcpy(lock.part1, first.data(), 50);
    std::memcpy(lock.part2, second.data(), 50);
    ASSERT_TRUE(voice->unlock(lock));

    voice->play(true);
    // Frames 0..24 hold 9 from part2 and 75..99 hold 7 from part1; 25..74 were never written and
    // play as 0.
    const auto out = render(*audio, 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(out[2 * i], i < 25 ? 9 : i >= 75 ? 7 : 0) << i;

    // A lock of the whole buffer fits in one part. Sample 0 is frame 0 (value 9), and sample 80
    // falls within 75..99 (value 7).
    ASSERT_TRUE(voice->lock(0, 200, &lock));
    EXPECT_EQ(lock.bytes1, 200u);
    EXPECT_EQ(lock.bytes2, 0u);
    EXPECT_EQ(lock.part2, nullptr);
    // The lock shows what the voice holds.
    EXPECT_EQ(reinterpret_cast<int16_t*>(lock.part1)[0], 9);
    EXPECT_EQ(reinterpret_cast<int16_t*>(lock.part1)[80], 7);
    EXPECT_TRUE(voice->unlock(lock));
}

TEST(AudioMixer, LockedDataIsNotHeardBeforeUnlock)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kMono16, 100 * 2);
    voice->play(true);
    AudioLock lock;
    ASSERT_TRUE(voice->lock(0, 200, &lock));
    std::memset(lock.part1, 0x11, 200);
    // Bytes written through a lock stay unheard while the lock is held, even on a playing voice.
    // After unlock, each 16-bit sample of two 0x11 bytes reads 0x1111.
    EXPECT_EQ(render(*audio, 10)[0], 0);
    ASSERT_TRUE(voice->unlock(lock));
    EXPECT_EQ(render(*audio, 10)[0], 0x1111);
}

TEST(AudioMixer, UnlockCommitsOnlyTheBytesGiven)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kMono16, 8);
    AudioLock lock;
    ASSERT_TRUE(voice->lock(0, 8, &lock));
    std::memset(lock.part1, 0x22, 8);
    // Shrinking bytes1 to 4 commits two mono frames. The other two stay 0, as out[4] and out[6],
    // the left sides of frames 2 and 3, show.
    lock.bytes1 = 4;
    ASSERT_TRUE(voice->unlock(lock));
    voice->play(false);
    const auto out = render(*audio, 4);
    EXPECT_EQ(out[0], 0x2222);
    EXPECT_EQ(out[2], 0x2222);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[6], 0);
}

TEST(AudioMixer, InvalidLocksAndUnlocksAreRefused)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kMono16, 200);
    AudioLock lock;
    // Refused: an offset equal to the size, a zero length, a length over the size, no lock to
    // fill, and an unlock while nothing is held.
    EXPECT_FALSE(voice->lock(200, 2, &lock));
    EXPECT_FALSE(voice->lock(0, 0, &lock));
    EXPECT_FALSE(voice->lock(0, 201, &lock));
    EXPECT_FALSE(voice->lock(0, 2, nullptr));
    EXPECT_FALSE(voice->unlock(lock)); // nothing is locked

    ASSERT_TRUE(voice->lock(10, 20, &lock));
    AudioLock second;
    // Only one lock may be held at a time. An unlock whose part1 is not the one handed out is
    // refused and leaves the real lock held, so that lock can still be unlocked, but only once.
    EXPECT_FALSE(voice->lock(100, 20, &second));
    AudioLock foreign;
    unsigned char other[4];
    foreign.part1 = other;
    foreign.bytes1 = 4;
    EXPECT_FALSE(voice->unlock(foreign));
    EXPECT_TRUE(voice->unlock(lock));
    EXPECT_FALSE(voice->unlock(lock));
}

TEST(AudioMixer, DuplicateSharesTheSamplesButNotThePlayState)
{
    auto audio = Audio::createManual();
    auto voice = constantVoice(*audio, kMono16, 100, 300);
    ASSERT_TRUE(voice->setVolume(-600));
    // The twin copies format, size and volume and shares the sample memory, but keeps its own play
    // state and volume. Its write is heard through voice, while the twin itself stays stopped at
    // -600.
    auto twin = voice->duplicate();
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->getVolume(), -600);
    EXPECT_EQ(twin->format(), voice->format());
    EXPECT_EQ(twin->size(), voice->size());

    write16(*twin, 0, std::vector<int16_t>(100, 1000));
    ASSERT_TRUE(voice->setVolume(0));
    voice->play(true);
    EXPECT_EQ(render(*audio, 1)[0], 1000); // the twin's write is heard through voice
    EXPECT_EQ(twin->status(), 0u);
    EXPECT_EQ(twin->getVolume(), -600);
}

TEST(AudioMixer, LoudVoicesClipAtFullScale)
{
    auto audio = Audio::createManual();
    auto a = constantVoice(*audio, kMono16, 10, 30000);
    auto b = constantVoice(*audio, kMono16, 10, 30000);
    auto c = constantVoice(*audio, kMono16, 10, -30000);
    auto d = constantVoice(*audio, kMono16, 10, -30000);
    a->play(true);
    b->play(true);
    // Two voices at 30000 sum to 60000 and are held at 32767; two at -30000 sum to -60000 and are
    // held at -32768.
    EXPECT_EQ(render(*audio, 1)[0], 32767);
    a->stop();
    b->stop();
    c->play(true);
    d->play(true);
    EXPECT_EQ(render(*audio, 1)[0], -32768);
}

TEST(AudioMixer, DestroyedVoiceIsNoLongerMixed)
{
    auto audio = Audio::createManual();
    auto a = constantVoice(*audio, kMono16, 10, 100);
    auto b = constantVoice(*audio, kMono16, 10, 20);
    a->play(true);
    b->play(true);
    EXPECT_EQ(render(*audio, 1)[0], 120);
    // Destroying a voice takes it out of the mix: 100 + 20 = 120 before, and 20 after.
    a.reset();
    EXPECT_EQ(render(*audio, 1)[0], 20);
}

TEST(AudioMixer, LongRenderIsMixedInPassesWithoutASeam)
{
    auto audio = Audio::createManual();
    auto voice = audio->createVoice(kMono16, 5000 * 2);
    std::vector<int16_t> ramp;
    for (int i = 0; i < 5000; ++i)
        ramp.push_back(int16_t(i));
    write16(*voice, 0, ramp);
    voice->play(false);
    // Every one of the 5000 frames matches the ramp, so splitting a long render into passes
    // neither drops nor repeats a frame at a join.
    const auto out = render(*audio, 5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(out[2 * i], i);
}

TEST(AudioMixer, CreateVoiceRefusesUnplayableFormatsAndSizes)
{
    struct Case {
        PcmFormat format;
        uint32_t bytes;
    };
    // Refused: 3 or 0 channels, 24 or 32 bits, rates of 99 and 200001 just outside 100..200000, 3
    // bytes for 8-bit mono or 16-bit stereo, 0 bytes, and 0x10000000 bytes. 4 bytes of 8-bit mono
    // are accepted in the widening test.
    const Case bad[] = {
        {{3, 44100, 16}, 600},  {{0, 44100, 16}, 600},         {{2, 44100, 24}, 600}, {{2, 44100, 32}, 600},
        {{1, 99, 16}, 600},     {{1, 200001, 16}, 600},        {{1, 44100, 8}, 3},    {{2, 44100, 16}, 3},
        {{1, 44100, 16}, 0},    {{1, 44100, 8}, 0x10000000u},
    };
    auto audio = Audio::createManual();
    for (const Case& c : bad) {
        SCOPED_TRACE(testing::Message() << c.format.channels << "ch " << c.format.sampleRate << "Hz "
                                        << c.format.bitsPerSample << "bit " << c.bytes << " bytes");
        EXPECT_EQ(audio->createVoice(c.format, c.bytes), nullptr);
    }
    // 43 bytes hold 10 stereo frames plus 3 bytes over, so the size rounds down to 40.
    auto rounded = audio->createVoice(kStereo16, 4 * 10 + 3);
    ASSERT_TRUE(rounded);
    EXPECT_EQ(rounded->size(), 40u);
}

} // namespace
