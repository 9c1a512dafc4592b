// The sound system: registration (first one wins), freeing unused sounds,
// master and category volumes, pools of voices, and the handle list under
// destruction during the update and registration from another thread.
#include "simplesound/SoundDataSource.h"
#include "simplesound/SoundHandlePool.h"
#include "tests/simplesound/SoundFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using simplesound::SoundHandle;
using simplesound::SoundHandlePool;
using soundtest::RecordingListener;
using soundtest::SoundTest;

using SystemTest = SoundTest;

TEST_F(SystemTest, FirstRegistrationOfANameWins)
{
    EXPECT_FALSE(system->isRegistered("a"));
    // Later registrations under the same name still return true, but they keep the first sound.
    ASSERT_TRUE(registerStatic("a", soundtest::constantWav(1000, 100)));
    EXPECT_TRUE(registerStatic("a", soundtest::constantWav(3000, 100)));
    EXPECT_TRUE(registerStream("a", soundtest::constantWav(5000, 100)));
    // Even unreadable data: the name is already there.
    EXPECT_TRUE(registerStatic("a", audiotest::Bytes(10, 0)));
    EXPECT_TRUE(system->isRegistered("a"));
    // 4000 bytes is the size of the first registration's 1000-frame file, not that of the 3000- or
    // 5000-frame files.
    EXPECT_EQ(system->findSource("a")->getSize(), 4000);
    // The sound is not streamed because the first registration was the static one.
    EXPECT_FALSE(system->findSource("a")->isStreamed());
    EXPECT_EQ(system->getSoundCount(), 1);
    // Names compare exactly.
    EXPECT_FALSE(system->isRegistered("A"));
}

TEST_F(SystemTest, UnreadableSoundIsNotRegistered)
{
    // Both kinds of registration return false on unreadable data and add nothing.
    EXPECT_FALSE(registerStatic("junk", audiotest::Bytes(1000, 0x33)));
    EXPECT_FALSE(registerStream("junk", audiotest::Bytes(1000, 0x33)));
    EXPECT_FALSE(system->isRegistered("junk"));
    EXPECT_EQ(system->getSoundCount(), 0);
}

TEST_F(SystemTest, SoundInUseSurvivesUnregisterAndPurge)
{
    ASSERT_TRUE(registerStatic("short", soundtest::constantWav(1000, 100)));
    ASSERT_TRUE(registerStatic("long", soundtest::constantWav(44100 * 3, 100)));
    ASSERT_TRUE(registerStatic("idle", soundtest::constantWav(1000, 100)));
    auto streaming = handle("long");
    auto whole = handle("short");
    streaming->play();
    // Unregistering a sound that still has a live handle leaves it registered. A sound with no
    // handle goes at once.
    system->unregister("long");
    system->unregister("idle");
    EXPECT_TRUE(system->isRegistered("long"));
    EXPECT_FALSE(system->isRegistered("idle"));
    // A whole-sound handle keeps its own copy: its sound is free to go.
    system->purgeUnused();
    EXPECT_FALSE(system->isRegistered("short"));
    EXPECT_TRUE(system->isRegistered("long"));
    // The whole-sound handle still plays after its sound was purged.
    whole->play();
    EXPECT_GT(audiotest::peak(run(50)), 0);
    streaming->destroy();
    // Once the last handle on "long" is destroyed, purging removes it too, and no sounds remain.
    system->purgeUnused();
    EXPECT_EQ(system->getSoundCount(), 0);
}

TEST_F(SystemTest, MasterAndCategoryVolumesAreClampedAndOutOfRangeCategoriesIgnored)
{
    // The master volume is clamped into [0, 1].
    system->setMasterVolume(1.5f);
    EXPECT_EQ(system->getMasterVolume(), 1.0f);
    system->setMasterVolume(-1.0f);
    EXPECT_EQ(system->getMasterVolume(), 0.0f);
    system->setMasterVolume(0.25f);
    EXPECT_EQ(system->getMasterVolume(), 0.25f);
    // Categories 0–63 all start at 1.0.
    for (uint32_t i = 0; i < 64; ++i)
        EXPECT_EQ(system->getCategoryVolume(i), 1.0f);
    // A category volume above 1 is clamped to 1.
    system->setCategoryVolume(3, 2.0f);
    EXPECT_EQ(system->getCategoryVolume(3), 1.0f);
    system->setCategoryVolume(3, 0.5f);
    EXPECT_EQ(system->getCategoryVolume(3), 0.5f);
    // Category 64 is out of range, so setting it is ignored. Reading any out-of-range category
    // gives 1.0.
    system->setCategoryVolume(64, 0.0f);
    EXPECT_EQ(system->getCategoryVolume(64), 1.0f);
    EXPECT_EQ(system->getCategoryVolume(1000), 1.0f);
}

TEST_F(SystemTest, MasterAndCategoryVolumesMultiplyIntoEveryPlayingHandleAtOnce)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    auto effects = handle("s", true, 0);
    auto music = handle("s", true, 1);
    for (auto* h : {effects.get(), music.get()}) {
        h->setLooping(true);
        h->setVolume(0.5f);
        h->play();
    }
    system->setCategoryVolume(1, 0.0f);
    // Handle volume 0.5, master 1 and category 1 give 2000 × ln 0.5 ≈ −1386. The zero category
    // drives music to the −10000 floor.
    EXPECT_EQ(effects->getVoice()->getVolume(), -1386);
    EXPECT_EQ(music->getVoice()->getVolume(), -10000);
    system->setMasterVolume(0.5f);
    // 0.5 × 0.5: 2000 × ln 0.25.
    EXPECT_EQ(effects->getVoice()->getVolume(), -2772);
    EXPECT_EQ(music->getVoice()->getVolume(), -10000);
    system->setCategoryVolume(1, 1.0f);
    // With category 1 back at 1.0, music gets the same product as effects, 0.5 × 0.5.
    EXPECT_EQ(music->getVoice()->getVolume(), -2772);
    // An out-of-range category still refreshes.
    effects->setCategory(70);
    system->setCategoryVolume(64, 0.0f);
    EXPECT_EQ(effects->getVoice()->getVolume(), -2772);
    // A category switched off is silenced whenever the volume is applied.
    system->setMasterVolume(1.0f);
    system->setCategoryVolume(1, 0.0f);
    // Calling update reapplies the volume, so category 1 at zero drives music to −10000 again.
    music->update(10);
    EXPECT_EQ(music->getVoice()->getVolume(), -10000);
}

TEST_F(SystemTest, StopAllStopsEveryHandle)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    ASSERT_TRUE(registerStatic("long", soundtest::constantWav(44100 * 3, 100)));
    auto a = handle("s");
    auto b = handle("long");
    a->play();
    b->play();
    // stopAll stops both handles at once, and no output follows.
    system->stopAll();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(audiotest::peak(run(50)), 0);
}

TEST_F(SystemTest, PoolHandsOutIdleVoicesThenStealsTheOldest)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    // Every voice made when the pool is built gets category 5, and both are made up front.
    SoundHandlePool pool(system, "s", 2, 0.5f, 2.0f, 5);
    EXPECT_EQ(pool.getHandleCount(), 2);
    EXPECT_EQ(pool.getBusyCount(), 0);
    SoundHandle* first = pool.play(1.0f, 1.0f);
    SoundHandle* second = pool.play(0.5f, 0.25f);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getCategory(), 5);
    EXPECT_EQ(first->getVolume(), 0.5f);
    EXPECT_EQ(second->getVolume(), 0.25f);
    EXPECT_EQ(second->getPitch(), 0.5f);
    EXPECT_EQ(pool.getBusyCount(), 2);
    // The pool plays the sound twice and the run is far shorter than the sound, so both voices are
    // still busy when the next play call comes.
    run(100);
    // Both still play: the one started first is taken and started over.
    SoundHandle* third = pool.play(1.0f, 1.0f);
    EXPECT_EQ(third, first);
    EXPECT_TRUE(third->isPlaying());
    EXPECT_EQ(pool.getHandleCount(), 2);
    // After they end, voices come back as idle.
    run(2100);
    EXPECT_EQ(pool.getBusyCount(), 0);
    // A forced acquire with nothing idle makes a new voice (category 0).
    pool.acquire(false);
    pool.acquire(false);
    SoundHandle* extra = pool.acquire(true);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(pool.getHandleCount(), 3);
    EXPECT_EQ(extra->getCategory(), 0);
}

// Idle voices are handed out the first made first. The pool took the idle
// voice at the lowest address; here the voice made later lies lower, in the
// block of a voice let go before it was made.
TEST_F(SystemTest, RegressionAPoolHandedOutTheIdleVoiceAtTheLowestAddress)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    auto early = std::make_unique<SoundHandlePool>(system, "s", 1, 1.0f, 1.0f, 0);
    SoundHandlePool pool(system, "s", 1, 1.0f, 1.0f, 0);
    // Freeing the early pool leaves a free memory block, and the voice made below may be placed in
    // it, below the pool's first voice.
    early.reset();
    SoundHandle* first = pool.acquire(false);
    SoundHandle* later = pool.acquire(true);
    ASSERT_TRUE(first && later);
    EXPECT_EQ(pool.getBusyCount(), 0);  // neither plays: both idle again
    // Idle voices come back in the order they were made: first, then later.
    EXPECT_EQ(pool.acquire(false), first);
    EXPECT_EQ(pool.acquire(false), later);
}

TEST_F(SystemTest, PoolStealingAVoiceWithAFadeOutTimeRestartsItAtOnce)
{
    ASSERT_TRUE(registerStatic("count", soundtest::countingWav(30000)));
    SoundHandlePool pool(system, "count", 1, 1.0f, 1.0f, 0);
    SoundHandle* h = pool.play(1.0f, 1.0f);
    // A fade-out time is set, and the 200-step run leaves the 30000-sample sound still playing
    // when the pool steals it.
    h->setFadeOutTime(2.0f);
    run(200);
    ASSERT_TRUE(h->isPlaying());
    // Stealing restarts the voice at once, without a fade. The fade-out setting itself stays at
    // 2.0.
    EXPECT_EQ(pool.play(1.0f, 1.0f), h);
    EXPECT_EQ(h->getFadeOutTime(), 2.0f);
    // Heard from its first sample at full volume.
    const auto out = left(run(20));
    EXPECT_EQ(out[0], soundtest::countingValue(0));
    EXPECT_EQ(out[100], soundtest::countingValue(100));
}

TEST_F(SystemTest, PoolLeavesOutVoicesThatCannotBeMade)
{
    SoundHandlePool pool(system, "missing", 3, 1.0f, 1.0f, 0);
    // None of the three voices can be made for an unregistered name, so play and a forced acquire
    // both return null.
    EXPECT_EQ(pool.getHandleCount(), 0);
    EXPECT_EQ(pool.play(1.0f, 1.0f), nullptr);
    EXPECT_EQ(pool.acquire(true), nullptr);
    // A streamed sound takes one streaming reader: the pool gets one voice.
    ASSERT_TRUE(registerStream("long", soundtest::constantWav(44100 * 3, 100)));
    SoundHandlePool streamed(system, "long", 3, 1.0f, 1.0f, 0);
    EXPECT_EQ(streamed.getHandleCount(), 1);
    EXPECT_NE(streamed.play(1.0f, 1.0f), nullptr);
}

TEST_F(SystemTest, DestroyingAPoolDestroysItsVoices)
{
    ASSERT_TRUE(registerStatic("s", soundtest::constantWav(44100, 100)));
    RefPtr<SoundHandle> kept;
    {
        SoundHandlePool pool(system, "s", 4, 1.0f, 1.0f, 0);
        EXPECT_EQ(system->getHandleCount(), 4);
        kept = pool.play(1.0f, 1.0f);
    }
    EXPECT_EQ(system->getHandleCount(), 0);
    // A handle the game still holds stays valid and silent.
    EXPECT_FALSE(kept->isPlaying());
    kept->play();
    EXPECT_EQ(audiotest::peak(run(30)), 0);
}

// Destroys handles from inside the update, as a game object does when its
// sound stops.
class DestroyingListener : public simplesound::SoundHandleListener {
public:
    // Loops are ignored; only a stop triggers the destruction.
    void onLoop(SoundHandle*) override {}
    void onStopped(SoundHandle* handle) override
    {
        // The stopped handle destroys every victim, then itself, all inside the system's update.
        // The list is cleared so that a later stop call does not destroy the victims twice.
        for (SoundHandle* victim : victims)
            victim->destroy();
        victims.clear();
        handle->destroy();
    }
    std::vector<SoundHandle*> victims;
};

TEST_F(SystemTest, HandlesDestroyedByAListenerDuringTheUpdateAreSafe)
{
    ASSERT_TRUE(registerStatic("long", soundtest::constantWav(44100 * 3, 100)));
    ASSERT_TRUE(registerStatic("short", soundtest::constantWav(441, 100)));
    ASSERT_TRUE(registerStatic("other", soundtest::constantWav(4410, 100)));
    // Handles held by nobody but the sound system's list.
    SoundHandle* fading = system->createHandle("short", true, 0);
    SoundHandle* victim = system->createHandle("other", true, 0);
    SoundHandle* streaming = system->createHandle("long", true, 0);
    DestroyingListener listener;
    listener.victims = {victim, streaming};
    fading->setListener(&listener);
    fading->setLooping(true);
    // fading loops with a 0.05 fade-out. stop starts the fade, and its end fires onStopped during
    // run, which destroys all three handles, including the playing one.
    fading->setFadeOutTime(0.05f);
    fading->play();
    victim->play();
    streaming->play();
    fading->stop();
    run(200);
    // None of the handles remain after the listener's destroys, and the sound system stays silent.
    EXPECT_EQ(system->getHandleCount(), 0);
    EXPECT_EQ(audiotest::peak(run(50)), 0);
}

TEST_F(SystemTest, RegistrationAndPoolsOnAnotherThreadWhileTheMainThreadPlays)
{
    ASSERT_TRUE(registerStatic("main", soundtest::constantWav(4410, 100)));
    const auto file = soundtest::constantWav(2205, 50);
    std::atomic<bool> done{false};
    std::vector<std::unique_ptr<SoundHandlePool>> pools;
    // The pools vector is used only by the loader thread until join. The thread registers 40
    // sounds, builds three-voice pools with categories alternating between 0 and 1, and then
    // clears them, which destroys their voices.
    std::thread loader([&] {
        for (int i = 0; i < 40; ++i) {
            const std::string name = "loaded" + std::to_string(i);
            EXPECT_TRUE(registerStatic(name, file));
            pools.push_back(std::make_unique<SoundHandlePool>(system, name, 3, 1.0f, 1.0f, i % 2));
        }
        pools.clear();
        done = true;
    });
    SoundHandlePool mainPool(system, "main", 2, 1.0f, 1.0f, 0);
    // Meanwhile the main thread keeps playing, updating and setting category volumes until the
    // loader finishes.
    while (!done) {
        mainPool.play(1.0f, 1.0f);
        run(10);
        system->setCategoryVolume(1, 0.5f);
    }
    loader.join();
    // That makes 40 loaded sounds plus "main". The only handles left are mainPool's 2.
    EXPECT_EQ(system->getSoundCount(), 41);
    EXPECT_EQ(system->getHandleCount(), 2);
}

TEST_F(SystemTest, EngineRegistersAndCreatesThroughTheSoundSystem)
{
    testsupport::TempDir dir;
    engine().setBaseDirectory(dir.path());
    const auto file = soundtest::countingWav(4410);
    // The file on disk is named Beep.wav while the load asks for beep.wav, and the load is still
    // expected to succeed.
    dir.write("sounds/Beep.wav", std::string(file.begin(), file.end()));
    EXPECT_TRUE(engine().loadSound("beep", "sounds/beep.wav"));
    EXPECT_FALSE(engine().loadSound("gone", "sounds/gone.wav"));
    // playSound returns a handle that is not playing yet. It plays only after play().
    RefPtr<SoundHandle> h(engine().playSound("beep", true, 0));
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->isPlaying());
    h->play();
    // The left channel's sample 5 must be exactly the counting value 5, which shows the data
    // arrives undecoded and unscaled.
    EXPECT_EQ(left(run(20))[5], soundtest::countingValue(5));
    h->destroy();
}

TEST_F(SystemTest, TheGamesOwnSoundEffectsRegisterAndPlay)
{
    engine().setBaseDirectory(VH_GAMEDATA_DIR);
    for (const char* name : {"click", "rotate", "pathcomplete", "coin", "star", "lightning", "levelcomplete",
                             "error", "whoosh", "chime"}) {
        ASSERT_TRUE(engine().loadSound(name, std::string("sounds/") + name + ".ogg")) << name;
        RefPtr<SoundHandle> h(engine().playSound(name, true, 0));
        ASSERT_TRUE(h) << name;
        h->play();
        // Each effect must reach a peak above 100 within the run, so a silent file fails.
        EXPECT_GT(audiotest::peak(run(200)), 100) << name;
        h->stop();
        h->destroy();
    }
}

} // namespace
