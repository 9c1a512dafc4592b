// The sound manager: sounds registered through the engine, the first entry of
// a name kept, plays through pools and random groups, and the report of
// sounds never played.
#include "engine/Random.h"
#include "simplesound/SoundMgr.h"
#include "tests/simplesound/SoundFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

namespace {

using simplesound::SoundHandle;
using soundtest::SoundTest;

// Each test gets a temp directory as the engine's base, holding three 100 ms constant WAVs and a
// 300-byte file that is not a valid Ogg.
class SoundMgrTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        engine().setBaseDirectory(dir.path());
        put("a.wav", soundtest::constantWav(4410, 1000));
        put("b.wav", soundtest::constantWav(4410, 2000));
        put("c.wav", soundtest::constantWav(4410, 3000));
        put("broken.ogg", audiotest::Bytes(300, 0x11));
    }
    void put(const std::string& name, const audiotest::Bytes& bytes)
    {
        dir.write(name, std::string(bytes.begin(), bytes.end()));
    }

    testsupport::TempDir dir;
    RefPtr<SoundMgr> mgr{new SoundMgr()};
};

TEST_F(SoundMgrTest, SecondEntryOfANameKeepsTheFirst)
{
    // Arguments: name, file, number of handles, volume, pitch and category; the pool getters below
    // read them back.
    ASSERT_TRUE(mgr->addSound("hit", "a.wav", 2, 0.5f, 1.5f, 3));
    // A duplicate name is accepted, but its file and values are ignored.
    EXPECT_TRUE(mgr->addSound("hit", "b.wav", 5, 1.0f, 1.0f, 0));
    auto* pool = mgr->getPool("hit");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->getHandleCount(), 2);
    EXPECT_EQ(pool->getVolume(), 0.5f);
    EXPECT_EQ(pool->getPitch(), 1.5f);
    EXPECT_EQ(pool->getCategory(), 3);
    SoundHandle* h = mgr->play("hit", 1.0f, 1.0f);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getCategory(), 3);
    EXPECT_EQ(h->getName(), "hit");
}

TEST_F(SoundMgrTest, MissingOrInvalidFilesAreLoggedAndLeftOut)
{
    EXPECT_FALSE(mgr->addSound("gone", "nothere.wav", 1, 1.0f, 1.0f, 0));
    EXPECT_FALSE(mgr->addSound("bad", "broken.ogg", 1, 1.0f, 1.0f, 0));
    EXPECT_TRUE(engine().logContains("Warning: sound file gone=nothere.wav missing or invalid: no such file\n"));
    EXPECT_TRUE(
        engine().logContains("Warning: sound file bad=broken.ogg missing or invalid: not an Ogg Vorbis file\n"));
    EXPECT_EQ(mgr->play("gone", 1.0f, 1.0f), nullptr);
    EXPECT_EQ(mgr->play("nothing at all", 1.0f, 1.0f), nullptr);
}

// A refused sound used to be logged without a word on why; the line now ends
// with the decoder's reason.
TEST_F(SoundMgrTest, ARefusedSoundLogsTheDecodersReason)
{
    audiotest::Bytes wav = soundtest::constantWav(4410, 1000);
    wav.resize(30);  // the format chunk cut short
    put("cut.wav", wav);
    put("empty.wav", soundtest::constantWav(0, 1000));
    EXPECT_FALSE(mgr->addSound("cut", "cut.wav", 1, 1.0f, 1.0f, 0));
    EXPECT_FALSE(mgr->addSound("empty", "empty.wav", 1, 1.0f, 1.0f, 0));
    const std::string log = engine().getLog();
    for (const char* start : {"Warning: sound file cut=cut.wav missing or invalid: ",
                              "Warning: sound file empty=empty.wav missing or invalid: "}) {
        const size_t at = log.find(start);
        ASSERT_NE(at, std::string::npos) << log;
        const size_t end = log.find('\n', at);
        // At least four characters must follow the prefix before the line ends, so an empty or
        // trivial reason fails.
        EXPECT_GT(end, at + std::string(start).size() + 3) << "no reason in: " << log.substr(at, end - at);
    }
    // The reason is the calling thread's: another thread's refusal does not reach it.
    std::string other;
    std::thread([&] {
        engine().loadSound("gone", "nothere.ogg");
        other = engine().getSoundRefusal();
    }).join();
    // The refusal reason is per thread: the worker sees its own reason, and the main thread's
    // reason is unchanged.
    EXPECT_EQ(other, "no such file");
    EXPECT_NE(engine().getSoundRefusal(), "no such file");
    EXPECT_TRUE(engine().loadSound("a", "a.wav"));
    // A successful load clears the calling thread's reason to empty.
    EXPECT_EQ(engine().getSoundRefusal(), "");
}

TEST_F(SoundMgrTest, PlayingASingleVoiceSoundAgainRestartsIt)
{
    ASSERT_TRUE(mgr->addSound("one", "a.wav", 1, 1.0f, 1.0f, 0));
    SoundHandle* first = mgr->play("one", 1.0f, 1.0f);
    run(50);
    ASSERT_TRUE(first->isPlaying());
    // A single-voice pool returns the same handle and applies the new volume to it.
    EXPECT_EQ(mgr->play("one", 0.5f, 1.0f), first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->getVolume(), 0.5f);
    // From the start again: the 100 ms sound plays for another 100 ms.
    run(80);
    EXPECT_TRUE(first->isPlaying());
}

TEST_F(SoundMgrTest, RandomGroupPlaysAMemberByWeightWithTheMembersOwnValues)
{
    ASSERT_TRUE(mgr->addSound("a", "a.wav", 4, 1.0f, 1.0f, 0));
    ASSERT_TRUE(mgr->addSound("b", "b.wav", 4, 1.0f, 1.0f, 0));
    // Arguments: group, member, the member's volume, pitch and weight; the handle takes the
    // member's volume 0.25, not play's 1.0.
    mgr->addRandomSound("single", "b", 0.25f, 1.0f, 1.0f);
    SoundHandle* h = mgr->play("single", 1.0f, 1.0f);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getName(), "b");
    EXPECT_EQ(h->getVolume(), 0.25f);

    mgr->addRandomSound("mix", "a", 1.0f, 1.0f, 3.0f);
    mgr->addRandomSound("mix", "b", 1.0f, 1.0f, 1.0f);
    // A fixed seed makes the 400 draws the same on every run.
    engine::srand(7);
    std::map<std::string, int> counts;
    for (int i = 0; i < 400; ++i) {
        SoundHandle* played = mgr->play("mix", 1.0f, 1.0f);
        ASSERT_NE(played, nullptr);
        ++counts[played->getName()];
        // Each draw is stopped so its handle is free for the next play.
        played->stop();
    }
    // With weights 3 and 1, "a" is expected in about 300 of 400 draws.
    EXPECT_GT(counts["a"], 250);
    EXPECT_LT(counts["a"], 350);
    EXPECT_EQ(counts["a"] + counts["b"], 400);
    // A member that is not a sound gives nothing.
    mgr->addRandomSound("ghost", "nothing", 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(mgr->play("ghost", 1.0f, 1.0f), nullptr);
}

TEST_F(SoundMgrTest, ReportListsWhatWasNeverPlayedInNameOrder)
{
    ASSERT_TRUE(mgr->addSound("zeta", "a.wav", 1, 1.0f, 1.0f, 0));
    ASSERT_TRUE(mgr->addSound("alpha", "b.wav", 1, 1.0f, 1.0f, 0));
    ASSERT_TRUE(mgr->addSound("played", "c.wav", 1, 1.0f, 1.0f, 0));
    mgr->addRandomSound("groupused", "zeta", 1.0f, 1.0f, 1.0f);
    mgr->addRandomSound("groupidle", "zeta", 1.0f, 1.0f, 1.0f);
    mgr->play("played", 1.0f, 1.0f);
    mgr->play("groupused", 1.0f, 1.0f);
    engine().clearLog();
    mgr->reportUnused();
    // zeta counts as played through groupused. Only alpha and groupidle were never played, and
    // plain sounds are listed before random groups.
    EXPECT_EQ(engine().getLog(), "Sound: alpha\nRandomSound: groupidle\n");
}

TEST_F(SoundMgrTest, WithoutASoundSystemEverySoundIsLoggedAndNothingPlays)
{
    // Without a sound system, every file is refused with the reason "no sound device".
    engine().setSoundSystem(nullptr);
    EXPECT_FALSE(mgr->addSound("a", "a.wav", 1, 1.0f, 1.0f, 0));
    EXPECT_TRUE(engine().logContains("Warning: sound file a=a.wav missing or invalid: no sound device\n"));
    EXPECT_EQ(mgr->play("a", 1.0f, 1.0f), nullptr);
}

TEST_F(SoundMgrTest, DestroyingTheManagerDestroysItsVoices)
{
    ASSERT_TRUE(mgr->addSound("a", "a.wav", 3, 1.0f, 1.0f, 0));
    ASSERT_TRUE(mgr->addSound("b", "b.wav", 2, 1.0f, 1.0f, 0));
    mgr->play("a", 1.0f, 1.0f);
    // Handles are created when a sound is added, not when it is played: 3 plus 2.
    EXPECT_EQ(system->getHandleCount(), 5);
    // Dropping the last reference destroys the manager and, with it, all five handles.
    mgr = nullptr;
    EXPECT_EQ(system->getHandleCount(), 0);
    EXPECT_EQ(audiotest::peak(run(20)), 0);
}

} // namespace
