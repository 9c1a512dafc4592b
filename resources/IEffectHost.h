// What effects, themed images and the game scene ask of the application: the
// current theme, a layer of the game scene, particle effects, theme sounds
// and the frame-rate throttle. The application implements it and registers
// itself (setEffectHost) while it exists; getEffectHost() is null otherwise.
#pragma once

#include "engine/Vector2.h"

#include <string>

namespace engine {
class Container;
}
namespace simplesound {
class SoundHandle;
}
class ParticleSystem;
class Theme;

class IEffectHost {
public:
    // The theme of the current dataset; null when there is none.
    virtual Theme* getTheme() = 0;
    // The game scene's layer of that name as a container; null without a
    // scene (a name the scene does not have is the scene's fatal error).
    virtual engine::Container* getSceneLayer(const std::string& name) = 0;
    // While set, the frame rate is not lowered to the background rate.
    virtual void suppressThrottle(bool suppress) = 0;
    // The theme's particle effect of that name, started in the container (the
    // scene's layer "fx" for null) at (0, 0), opacity and scale 1, deleting
    // itself once finished; null when the theme has no such effect.
    virtual ParticleSystem* spawnEffect(const std::string& name, engine::Container* layer) = 0;
    // An effect at a position of the default layer; an empty name does nothing.
    virtual void spawnEffectAt(const std::string& name, const engine::Vector2<float>& position) = 0;
    // Plays a theme sound while sounds are on; the play handle or null.
    virtual simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) = 0;

protected:
    ~IEffectHost() = default;
};

// The registered host, or null.
IEffectHost* getEffectHost();
void setEffectHost(IEffectHost* host);
