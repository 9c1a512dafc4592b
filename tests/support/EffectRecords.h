// What the stand-ins for the application record of the effect host's calls:
// the theme they hand out, throttle switches, played sounds with their volume
// and pitch, the names and places of effects, and the settable function that
// spawns effects. FakeEffectHost and FakeVornhelmApp answer through it.
#pragma once

#include "engine/Vector2.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Container;
}
class ParticleSystem;
class Theme;

namespace testsupport {

struct EffectRecords {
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

    ParticleSystem* recordSpawn(const std::string& name, engine::Container* layer)
    {
        spawnedEffects.push_back(name);
        return spawner ? spawner(name, layer) : nullptr;
    }
    void recordSpawnAt(const std::string& name, const engine::Vector2<float>& position)
    {
        if (name.empty())
            return;
        spawnedEffects.push_back(name);
        effectsAt.push_back({name, position});
    }
    void recordSound(const std::string& name, float volume, float pitch)
    {
        playedSounds.push_back(name);
        soundPlays.push_back({name, volume, pitch});
    }

    Theme* theme = nullptr;  // not counted
    EffectSpawner spawner;
    std::vector<bool> throttleCalls;
    std::vector<std::string> spawnedEffects;
    std::vector<EffectAt> effectsAt;  // what spawnEffectAt was asked for
    std::vector<std::string> playedSounds;
    std::vector<SoundPlay> soundPlays;  // the same with volume and pitch
};

} // namespace testsupport
