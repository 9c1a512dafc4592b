// Fuzzes the WAV reader and decoder, and a WAV stream played through the music
// backend's memory input on the manual mixer.
#include "platform/Audio.h"
#include "platform/MemoryAudioReader.h"
#include "platform/MusicBackend.h"
#include "platform/WavDecoder.h"
#include "platform/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Built once as a function-level static, so every input plays through the same manual output and
// backend; the constructor binds the backend to that output before setting its buffer config.
struct Player {
    Player()
    {
        music.init(audio);
        music.setConfig(plat::MusicBackend::kConfigBuffer, 100);
    }
    std::shared_ptr<plat::Audio> audio = plat::Audio::createManual();
    plat::MusicBackend music;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        plat::MemoryAudioReader reader(data, size);
        plat::WavReader wav;
        // open's result guards both checks; the sum is taken in int64_t, and a negative frame
        // count traps as well.
        if (wav.open(reader) && (wav.dataOffset() + wav.dataBytes() > int64_t(size) || wav.frames() < 0))
            __builtin_trap(); // the data must lie inside the file
    }

    auto decoder = plat::WavDecoder::open(std::make_unique<plat::MemoryAudioReader>(data, size), nullptr);
    if (!decoder)
        return 0;
    std::vector<int16_t> pcm(4096 * 2);
    size_t total = 0;
    // Decoding stops at an empty read or once 1 << 20 = 1048576 frames are counted; the buffer has
    // room for 4096 frames of two samples.
    while (total < 1 << 20) {
        const size_t n = decoder->read(pcm.data(), 4096);
        if (n == 0)
            break;
        total += n;
    }
    if (int64_t(total) > decoder->lengthFrames())
        __builtin_trap();
    decoder->seek(uint64_t(decoder->lengthFrames()) / 2);
    decoder->read(pcm.data(), 4096);

    static Player player;
    // The low bit of the last byte picks looping, so one corpus covers both cases; an empty input
    // never loops.
    const uint32_t flags = size > 0 && (data[size - 1] & 1) ? plat::MusicBackend::kFlagLoop : 0;
    const auto h = player.music.streamCreateMemory(data, size, flags);
    if (h != 0) {
        // The first attribute comes from byte 30: 0 gives 1000 and 255 gives 179500; inputs of 30
        // bytes or fewer pass 0.
        player.music.channelSetAttributes(h, size > 30 ? 1000 + data[30] * 700 : 0, 100, 0);
        player.music.channelPlay(h, false);
        std::vector<int16_t> out(8192 * 2);
        player.audio->render(out.data(), 8192);
        player.music.channelSetPosition(h, uint64_t(player.music.channelGetLength(h)) / 2);
        player.audio->render(out.data(), 2048);
        player.music.streamFree(h);
    }
    return 0;
}
