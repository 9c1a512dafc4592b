// Fuzzes the sound sources of the sound effects: the bytes as an engine
// stream through the adapter, decoded whole and streamed (WAV or Ogg Vorbis),
// read with and without loop, and played by the sound system's handles on the
// manual mixer.
#include "engine/MemoryInputStream.h"
#include "engine/RefPtr.h"
#include "platform/Audio.h"
#include "simplesound/FileStreamSource.h"
#include "simplesound/SimpleSoundDX.h"
#include "engine/SoundHandle.h"
#include "simplesound/SoundInputStreamAdapter.h"
#include "simplesound/WaveBufferSource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Wraps the input bytes in a memory stream with the sound-stream adapter over it; each caller gets
// its own stream, so each source reads the input from its own stream.
RefPtr<simplesound::SoundInputStreamAdapter> streamOf(const uint8_t* data, size_t size)
{
    RefPtr<engine::MemoryInputStream> memory(new engine::MemoryInputStream(data, size));
    return RefPtr<simplesound::SoundInputStreamAdapter>(new simplesound::SoundInputStreamAdapter(memory.get()));
}

// Creates the sound system once, on the first call, after making a manual mixer the shared audio;
// every later input reuses both.
simplesounddx::SimpleSoundDX* soundSystem()
{
    static simplesounddx::SimpleSoundDX* system = [] {
        plat::Audio::setShared(plat::Audio::createManual());
        return simplesounddx::SimpleSoundDX::create(nullptr);
    }();
    return system;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The low bit of the last byte chooses looping, so an input ending in 0x03 loops and one
    // ending in 0x02 does not.
    const bool loop = size > 0 && (data[size - 1] & 1);
    std::vector<unsigned char> out(65536);

    {
        simplesounddx::WaveBufferSource source;
        auto stream = streamOf(data, size);
        if (source.load(stream.get())) {
            int32_t position = 0;
            const int32_t size32 = source.getSize();
            // Up to the whole sound at a time, the contract of the reads.
            const int32_t step = size32 < int32_t(out.size()) ? size32 : int32_t(out.size());
            for (int i = 0; i < 4 && step > 0; ++i)
                source.read(step, out.data(), loop, &position);
            // Starts 7 bytes before the end (993 for a 1000-byte sound) so that the read runs past
            // the end; sounds of 7 bytes or fewer start at 0.
            position = size32 > 7 ? size32 - 7 : 0;
            source.read(step, out.data(), loop, &position);
        }
    }
    {
        simplesounddx::FileStreamSource source;
        auto stream = streamOf(data, size);
        if (source.load(stream.get())) {
            source.read(int32_t(out.size()), out.data(), loop, nullptr);
            source.rewind();
            // After the rewind, one read is forced to loop and the next is forced not to.
            source.read(int32_t(out.size()), out.data(), true, nullptr);
            source.read(int32_t(out.size()), out.data(), false, nullptr);
        }
    }

    simplesounddx::SimpleSoundDX* system = soundSystem();
    auto stream = streamOf(data, size);
    // The low bit of the second-to-last byte picks streamed or static registration.
    const bool streamed = size > 1 && (data[size - 2] & 1);
    const bool registered = streamed ? system->registerStream("fuzz", stream.get())
                                     : system->registerStatic("fuzz", stream.get());
    if (registered) {
        if (simplesound::SoundHandle* handle = system->createHandle("fuzz", true, 0)) {
            handle->setLooping(loop);
            handle->setPitch(1.7f);
            handle->play();
            std::vector<int16_t> mix(2 * 4410);
            // Twelve rounds, each mixing 4410 frames of two samples on the shared mixer and then
            // calling update with 100.
            for (int i = 0; i < 12; ++i) {
                plat::Audio::shared()->render(mix.data(), 4410);
                system->update(100);
            }
            handle->destroy();
        }
        // The system outlives this input, so the name is freed for the next input to register
        // again.
        system->unregister("fuzz");
    }
    return 0;
}
