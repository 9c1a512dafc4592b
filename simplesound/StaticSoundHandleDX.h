// A play handle for a short sound: its voice holds the whole decoded sound,
// played once or looped by the voice itself; the source is not kept.
#pragma once

#include "simplesound/SoundHandleDX.h"

namespace simplesounddx {

class StaticSoundHandleDX : public SoundHandleDX {
public:
    static constexpr uint32_t kStaticFlags = 0x101E0;

    explicit StaticSoundHandleDX(SimpleSoundDX* system) : SoundHandleDX(system) {}

    void play() override;
    void rewind() override;
    bool isStatic() override { return true; }
    bool attach(const std::string& name, bool software) override;

protected:
    void pollStatus() override;
    void trackPosition() override;
    int32_t getFadeOutStart() override;

private:
    int32_t bytesPerSecond_ = 0;
};

} // namespace simplesounddx
