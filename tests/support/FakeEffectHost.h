// A stand-in for the effect host in tests of the libraries below the game:
// it hands out a settable theme, records what it is asked (EffectRecords),
// spawns effects through a settable function and has no scene. While it
// lives it is the process-wide effect host (getEffectHost()).
#pragma once

#include "resources/IEffectHost.h"
#include "tests/support/EffectRecords.h"

namespace testsupport {

class FakeEffectHost : public IEffectHost, public EffectRecords {
public:
    FakeEffectHost() : previous_(getEffectHost()) { setEffectHost(this); }
    virtual ~FakeEffectHost() { setEffectHost(previous_); }
    FakeEffectHost(const FakeEffectHost&) = delete;
    FakeEffectHost& operator=(const FakeEffectHost&) = delete;

    Theme* getTheme() override { return theme; }
    engine::Container* getSceneLayer(const std::string&) override { return nullptr; }
    void suppressThrottle(bool suppress) override { throttleCalls.push_back(suppress); }
    ParticleSystem* spawnEffect(const std::string& name, engine::Container* layer) override
    {
        return recordSpawn(name, layer);
    }
    void spawnEffectAt(const std::string& name, const engine::Vector2<float>& position) override
    {
        recordSpawnAt(name, position);
    }
    simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) override
    {
        recordSound(name, volume, pitch);
        return nullptr;
    }

private:
    IEffectHost* previous_;
};

} // namespace testsupport
