// The binding to the music library: one shared instance with a count, the
// check of its table, and the start-up sequence.
#include "music/BassMusicPlayer.h"
#include "music/TavroBassInstance.h"
#include "platform/AudioTestFiles.h"
#include "platform/Audio.h"
#include "tests/music/FakeBass.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using musictest::FakeBass;
using Calls = std::vector<std::string>;

// Each test gets a library table from its own FakeBass, so acquiring the shared instance builds it
// against the fake and every call it makes is logged there; TearDown drops every reference the
// test left, then removes the source.
class MusicBindingTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // The lambda captures this, so the source must be cleared in TearDown while the fixture's
        // fake still exists.
        TavroBassInstance::setTableSource([this] { return fake.table(); });
    }
    void TearDown() override
    {
        // Each release drops one reference: two acquires need two releases, as the first test
        // shows. Looping until current() is null therefore frees the instance however many
        // references the test left.
        while (TavroBassInstance::current())
            TavroBassInstance::release();
        TavroBassInstance::setTableSource(nullptr);
    }
    FakeBass fake;
};

TEST_F(MusicBindingTest, OneSharedInstanceLivesWhileItIsHeld)
{
    EXPECT_EQ(TavroBassInstance::current(), nullptr);
    // A second acquire returns the same pointer and raises the count from 1 to 2, without building
    // a new instance.
    TavroBassInstance* first = TavroBassInstance::acquire();
    TavroBassInstance* second = TavroBassInstance::acquire();
    EXPECT_EQ(first, second);
    EXPECT_EQ(TavroBassInstance::getRefCount(), 2);
    // The count goes from 2 to 1, so the instance stays current until the last holder releases it.
    TavroBassInstance::release();
    EXPECT_EQ(TavroBassInstance::current(), first);
    TavroBassInstance::release();
    EXPECT_EQ(TavroBassInstance::current(), nullptr);
    EXPECT_EQ(TavroBassInstance::getRefCount(), 0);
    // A release with nothing held changes nothing.
    TavroBassInstance::release();
    EXPECT_EQ(TavroBassInstance::getRefCount(), 0);
}

TEST_F(MusicBindingTest, StartUpInitialisesWithATwoSecondBufferAndStartsTheOutput)
{
    // initBassAudio acquires the instance and runs the start-up sequence on it, with the fake
    // table as the source.
    TavroBassInstance* bass = initBassAudio();
    EXPECT_EQ(bass, TavroBassInstance::current());
    // Start-up runs in this order: Init with device 1 at 44100 Hz and flags 0, then config 0 set
    // to 2000 (the two-second buffer), then Start.
    EXPECT_EQ(fake.take(), (Calls{"Init 1 44100 0", "SetConfig 0 2000", "Start"}));
    // When the table comes from the fake there is no backend object behind it.
    EXPECT_EQ(bass->getBackend(), nullptr);
}

TEST_F(MusicBindingTest, ATableMissingACallEndsTheProgramWithCodeZero)
{
    // The table is valid except for one entry set to null. The check made while acquiring must
    // catch it.
    TavroBassInstance::setTableSource([this] {
        auto table = fake.table();
        table.channelSlideAttributes = nullptr;
        return table;
    });
    // EXPECT_EXIT runs the acquire in a child process and expects exit code 0. The empty pattern
    // accepts any error output.
    EXPECT_EXIT(TavroBassInstance::acquire(), testing::ExitedWithCode(0), "");
}

// This is a plain TEST with no table source, so initBassAudio fills the table from the engine's
// own music backend. The output is the manual mixer installed just before.
TEST(MusicBinding, OurOwnLibraryFillsEveryCall)
{
    testsupport::ScopedHeadlessEngine engine;
    plat::Audio::setShared(plat::Audio::createManual());
    TavroBassInstance* bass = initBassAudio();
    ASSERT_NE(bass->getBackend(), nullptr);
    EXPECT_TRUE(bass->getBackend()->isInitialized());
    // The buffer config reads back the 2000 that start-up set, so the table's calls reach the real
    // backend.
    EXPECT_EQ(bass->getBackend()->getConfig(plat::MusicBackend::kConfigBuffer), 2000);
    // The instance is released before the shared output is cleared, and that output is cleared so
    // later tests do not inherit it.
    TavroBassInstance::release();
    plat::Audio::setShared(nullptr);
}

TEST(MusicBinding, WithoutAnOutputEveryCallFailsQuietly)
{
    testsupport::ScopedHeadlessEngine engine;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The old value is copied into a string because setenv may overwrite the storage that getenv
    // returned.
    const std::string saved = old ? old : "";
    // No driver has this name, so openDevice cannot open a device. The backend then stays
    // uninitialised, and every call reports failure: handle 0, not active.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    plat::Audio::setShared(plat::Audio::openDevice());
    TavroBassInstance* bass = initBassAudio();
    EXPECT_FALSE(bass->getBackend()->isInitialized());
    EXPECT_EQ(bass->fn.streamCreateFile("anything.ogg", 0), 0u);
    EXPECT_EQ(bass->fn.channelIsActive(1), 0);
    TavroBassInstance::release();
    plat::Audio::setShared(nullptr);
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// Under SDL's dummy driver the device's own callback thread pulls the samples. The test only calls
// update between short sleeps, as a frame loop would.
TEST(MusicBinding, PlaysOnTheDummyDriverWithItsOwnFeederThread)
{
    testsupport::ScopedHeadlessEngine engine;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::Audio::setShared(plat::Audio::openDevice());
    ASSERT_TRUE(plat::Audio::shared()->isAvailable());
    const auto wav = audiotest::makeWav(2, 44100, 16, audiotest::pcm16(audiotest::sine(44100, 2, 44100, 440, 0.3)));
    audiotest::TempFile file(wav, ".wav");
    BassMusicPlayer* player = BassMusicPlayer::instance();
    RefPtr<GameMusicClip> clip(new GameMusicClip(file.path(), 0.2f, 0.2f, 1.0f, true, 0));
    player->play(clip);
    // Twenty updates 10 ms apart give about 200 ms. Music started from silence needs two updates
    // to reach Play.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        player->update(nullptr);
    }
    EXPECT_STREQ(player->getState()->name(), "Play");
    ASSERT_NE(player->getCurrentClip(), nullptr);
    // The check goes through the instance's table (fn), not the backend object, and confirms the
    // library itself reports the stream as playing.
    EXPECT_EQ(player->getBass()->fn.channelIsActive(player->getCurrentClip()->stream), plat::MusicBackend::kPlaying);
    // The player is destroyed, releasing its instance, before the shared output is cleared.
    BassMusicPlayer::destroyInstance();
    plat::Audio::setShared(nullptr);
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

} // namespace
