// A sound system over the manual mixer for tests: sounds registered from bytes
// made by the test, and time run by hand (mix a block, then update).
#pragma once

#include "engine/RefPtr.h"
#include "platform/Audio.h"
#include "platform/AudioTestFiles.h"
#include "simplesound/SimpleSoundDX.h"
#include "simplesound/SoundHandleDX.h"
#include "simplesound/SoundHandleListener.h"
#include "tests/support/HeadlessEngineTest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundtest {

using audiotest::Bytes;

// Mono 16-bit frames whose values count 1, 2, ... wrapping below 30000, so
// every frame of a sound is told apart from its neighbours and from silence.
std::vector<int16_t> countingSamples(uint32_t frames);
// Value of frame i of countingSamples.
int16_t countingValue(uint32_t i);

// A WAV of countingSamples: mono, 16-bit, at rate.
Bytes countingWav(uint32_t frames, uint32_t rate = 44100);
// A stereo 16-bit WAV of frames of the constant value.
Bytes constantWav(uint32_t frames, int16_t value, uint16_t channels = 2, uint32_t rate = 44100);

// Records what a handle tells its listener.
class RecordingListener : public simplesound::SoundHandleListener {
public:
    void onLoop(simplesound::SoundHandle*) override { ++loops; }
    void onStopped(simplesound::SoundHandle*) override { ++stops; }
    int loops = 0;
    int stops = 0;
};

class SoundTest : public testsupport::HeadlessEngineTest {
protected:
    // Frames a block of running time holds: 10 ms at 44100 Hz.
    static constexpr uint32_t kBlockFrames = 441;
    static constexpr int32_t kBlockMs = 10;

    void SetUp() override;
    void TearDown() override;

    bool registerStatic(const std::string& name, const Bytes& file);
    bool registerStream(const std::string& name, const Bytes& file);
    // A new handle (not playing), held by the test.
    RefPtr<simplesounddx::SoundHandleDX> handle(const std::string& name, bool software = true, int category = 0);
    // Mixes ms of output in 10 ms blocks, updating the sound system after
    // each block; returns the stereo output.
    std::vector<int16_t> run(int32_t milliseconds);
    // Left channel of stereo output.
    static std::vector<int16_t> left(const std::vector<int16_t>& stereo);

    std::shared_ptr<plat::Audio> audio;
    simplesounddx::SimpleSoundDX* system = nullptr;
};

} // namespace soundtest
