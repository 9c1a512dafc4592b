// A stand-in for the application base in tests: while it lives it is the
// process's GenericApplication (the one buttons play their sounds through),
// and it records the sounds asked of it, with their volume and pitch. It
// never starts a sound system.
#pragma once

#include "ui/GenericApplication.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeGenericApplication : public GenericApplication {
public:
    struct SoundPlay {
        std::string name;
        float volume;
        float pitch;
    };

    simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) override
    {
        playedSounds.push_back(name);
        soundPlays.push_back({name, volume, pitch});
        return nullptr;
    }
    void configure(engine::WindowConfig&) override {}
    void init(engine::Engine*) override {}
    void runScreenSaver(engine::Engine*) override {}
    void showSettings(engine::InstanceHandle, engine::WindowHandle) override {}
    void shutdown() override {}

    std::vector<std::string> playedSounds;
    std::vector<SoundPlay> soundPlays;
};

} // namespace testsupport
