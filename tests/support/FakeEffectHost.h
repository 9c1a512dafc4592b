// A stand-in for the effect host in tests of the libraries below the game:
// it hands out a settable theme, records throttle switches, played sounds
// with their volume and pitch and the names and places of effects, spawns
// effects through a settable function and has no scene. While it lives it is
// the process-wide effect host (getEffectHost()).
#pragma once

#include "resources/IEffectHost.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class FakeEffectHost : public IEffectHost {
public:
    using EffectSpawner = std::function<ParticleSystem*(const std::string& name, engine::Container* layer)>;
    struct SoundPlay {
        std::string name;
        float volume;
        float pitch;
    };
    struct EffectAt {
        std::string name;
        engine::Vector2<float> position;
    };

    FakeEffectHost() : previous_(getEffectHost()) { setEffectHost(this); }
    virtual ~FakeEffectHost() { setEffectHost(previous_); }
    FakeEffectHost(const FakeEffectHost&) = delete;
    FakeEffectHost& operator=(const FakeEffectHost&) = delete;

    Theme* getTheme() override { return theme; }
    engine::Container* getSceneLayer(const std::string&) override { return nullptr; }
    void suppressThrottle(bool suppress) override { throttleCalls.push_back(suppress); }
    ParticleSystem* spawnEffect(const std::string& name, engine::Container* layer) override
    {
        spawnedEffects.push_back(name);
        return spawner ? spawner(name, layer) : nullptr;
    }
    void spawnEffectAt(const std::string& name, const engine::Vector2<float>& position) override
    {
        if (name.empty())
            return;
        spawnedEffects.push_back(name);
        effectsAt.push_back({name, position});
    }
    simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) override
    {
        playedSounds.push_back(name);
        soundPlays.push_back({name, volume, pitch});
        return nullptr;
    }

    Theme* theme = nullptr;  // not counted
    EffectSpawner spawner;
    std::vector<bool> throttleCalls;
    std::vector<std::string> spawnedEffects;
    std::vector<EffectAt> effectsAt;  // what spawnEffectAt was asked for
    std::vector<std::string> playedSounds;
    std::vector<SoundPlay> soundPlays;  // the same with volume and pitch

private:
    IEffectHost* previous_;
};

} // namespace testsupport
