// The sound system on SDL's own drivers: the disk driver writes what was
// mixed to a file, the dummy driver runs, and without any driver the game
// runs silent (no sound system at all).
#include "engine/MemoryInputStream.h"
#include "platform/Audio.h"
#include "platform/AudioTestFiles.h"
#include "simplesound/SimpleSoundDX.h"
#include "simplesound/SoundMgr.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class SoundDeviceTest : public testsupport::HeadlessEngineTest {
protected:
    // Opens SDL's device with the current environment and starts the sound
    // system on it.
    simplesounddx::SimpleSoundDX* start()
    {
        plat::Audio::setShared(plat::Audio::openDevice());
        system_.reset(simplesounddx::SimpleSoundDX::create(nullptr));
        engine().setSoundSystem(system_.get());
        engine().setFilesOnly(true);
        return system_.get();
    }
    // Plays a sound for about the given wall-clock time, updating as a frame loop would.
    void playFor(const audiotest::Bytes& file, int milliseconds)
    {
        RefPtr<engine::MemoryInputStream> stream(new engine::MemoryInputStream(file.data(), file.size()));
        ASSERT_TRUE(system_->registerStatic("beep", stream.get()));
        RefPtr<simplesound::SoundHandle> h(system_->createHandle("beep", true, 0));
        ASSERT_TRUE(h);
        h->play();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            system_->update(10);
        }
        h->destroy();
    }
    void TearDown() override
    {
        system_.reset();
        plat::Audio::setShared(nullptr);
    }

    ScopedEnv env;
    std::unique_ptr<simplesounddx::SimpleSoundDX> system_;
};

TEST_F(SoundDeviceTest, DiskDriverOutputHoldsTheSound)
{
    testsupport::TempDir dir;
    const std::string out = dir.file("mix.raw");
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", out);
    ASSERT_NE(start(), nullptr) << plat::Audio::shared()->error();
    playFor(audiotest::makeWav(2, 44100, 16, audiotest::pcm16(audiotest::sine(8820, 2, 44100, 440, 0.5))), 400);
    // Closing the device finishes the file.
    system_.reset();
    plat::Audio::setShared(nullptr);

    std::ifstream file(out, std::ios::binary);
    ASSERT_TRUE(file);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    ASSERT_GT(samples.size(), 4410u);
    // A sine of half full scale: its peak is there.
    EXPECT_GT(audiotest::peak(samples), 15000);
    EXPECT_LT(audiotest::peak(samples), 17000);
}

TEST_F(SoundDeviceTest, DummyDriverRuns)
{
    env.set("SDL_AUDIODRIVER", "dummy");
    ASSERT_NE(start(), nullptr) << plat::Audio::shared()->error();
    EXPECT_EQ(simplesounddx::SimpleSoundDX::instance(), system_.get());
    playFor(audiotest::makeWav(1, 22050, 16, audiotest::pcm16(audiotest::sine(4410, 1, 22050, 440, 0.5))), 150);
}

TEST_F(SoundDeviceTest, WithoutADriverThereIsNoSoundSystemAndTheGameRunsSilent)
{
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(start(), nullptr);
    EXPECT_FALSE(plat::Audio::shared()->isAvailable());
    EXPECT_EQ(simplesounddx::SimpleSoundDX::instance(), nullptr);
    EXPECT_EQ(engine().playSound("anything", true, 0), nullptr);
    RefPtr<SoundMgr> mgr(new SoundMgr());
    EXPECT_FALSE(mgr->addSound("beep", "beep.wav", 1, 1.0f, 1.0f, 0));
    EXPECT_TRUE(engine().logContains("Warning: sound file beep=beep.wav missing or invalid: no sound device\n"));
    EXPECT_EQ(mgr->play("beep", 1.0f, 1.0f), nullptr);
}

} // namespace
