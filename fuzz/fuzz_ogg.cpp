// Fuzzes the Ogg Vorbis path of the music backend through its memory input:
// open, play (looping or not), seek and mix on the manual mixer.
#include "platform/Audio.h"
#include "platform/MusicBackend.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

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
    static Player player;
    const uint32_t flags = size > 0 && (data[size - 1] & 1) ? plat::MusicBackend::kFlagLoop : 0;
    const auto h = player.music.streamCreateMemory(data, size, flags);
    if (h == 0)
        return 0;
    std::vector<int16_t> out(8192 * 2);
    player.music.channelPlay(h, false);
    player.audio->render(out.data(), 8192);
    const int64_t length = player.music.channelGetLength(h);
    if (length > 0)
        player.music.channelSetPosition(h, uint64_t(length) / 3);
    player.music.channelSlideAttributes(h, plat::MusicBackend::kKeep, plat::MusicBackend::kSlideDownAndStop,
                                        plat::MusicBackend::kKeepPan, 20);
    player.audio->render(out.data(), 4096);
    player.music.streamFree(h);
    return 0;
}
