/*
 * Test fixture and data helpers for the sound system, run over a manually driven mixer. SetUp
 * creates a manual shared audio device, builds the sound system on it and installs it in the
 * headless engine. TearDown deletes the system before clearing the shared device. Tests register
 * sounds from in-memory WAV or Ogg bytes, then take handles. They advance time with run(), which
 * mixes one block and then updates the system.
 */
#include "tests/simplesound/SoundFixture.h"

#include "engine/MemoryInputStream.h"

namespace soundtest {

int16_t countingValue(uint32_t i)
{
    // Values run 1 to 29999 and never reach 0, so a zero in the output always means silence; frame
    // 29999 wraps back to 1.
    return int16_t(1 + i % 29999);
}

std::vector<int16_t> countingSamples(uint32_t frames)
{
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = countingValue(i);
    return samples;
}

Bytes countingWav(uint32_t frames, uint32_t rate)
{
    return audiotest::makeWav(1, rate, 16, audiotest::pcm16(countingSamples(frames)));
}

Bytes constantWav(uint32_t frames, int16_t value, uint16_t channels, uint32_t rate)
{
    return audiotest::makeWav(channels, rate, 16,
                              audiotest::pcm16(std::vector<int16_t>(size_t(frames) * channels, value)));
}

void SoundTest::SetUp()
{
    audio = plat::Audio::createManual();
    plat::Audio::setShared(audio);
    system = simplesounddx::SimpleSoundDX::create(nullptr);
    ASSERT_NE(system, nullptr);
    engine().setSoundSystem(system);
    engine().setFilesOnly(true);
}

void SoundTest::TearDown()
{
    // The system is deleted while the shared device still exists; the device is cleared only
    // afterwards.
    delete system;
    system = nullptr;
    plat::Audio::setShared(nullptr);
}

bool SoundTest::registerStatic(const std::string& name, const Bytes& file)
{
    RefPtr<engine::MemoryInputStream> stream(new engine::MemoryInputStream(file.data(), file.size()));
    return system->registerStatic(name, stream.get());
}

bool SoundTest::registerStream(const std::string& name, const Bytes& file)
{
    RefPtr<engine::MemoryInputStream> stream(new engine::MemoryInputStream(file.data(), file.size()));
    return system->registerStream(name, stream.get());
}

RefPtr<simplesounddx::SoundHandleDX> SoundTest::handle(const std::string& name, bool software, int category)
{
    // The result is null both when createHandle refuses and when it returns a handle of some other
    // type.
    return RefPtr<simplesounddx::SoundHandleDX>(
        dynamic_cast<simplesounddx::SoundHandleDX*>(system->createHandle(name, software, category)));
}

std::vector<int16_t> SoundTest::run(int32_t milliseconds)
{
    std::vector<int16_t> out;
    for (int32_t t = 0; t < milliseconds; t += kBlockMs) {
        const size_t at = out.size();
        // Output is interleaved stereo, two samples per frame.
        out.resize(at + kBlockFrames * 2);
        // Render comes before update, so a change made by update is first heard in the next block.
        audio->render(out.data() + at, kBlockFrames);
        system->update(kBlockMs);
    }
    return out;
}

std::vector<int16_t> SoundTest::left(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = stereo[2 * i];
    return out;
}

} // namespace soundtest
