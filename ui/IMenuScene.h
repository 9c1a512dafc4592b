// The game scene as the menu stacks use it: its layers by name, the darkening
// layers, exclusive input and the camera's distance from a region. The game
// scene implements it; the application hands the scene down as the
// IMenuSceneHost it registers (setMenuSceneHost) while it exists.
#pragma once

#include <string>

namespace engine {
class Component;
}

class IMenuScene {
public:
    // Whether the scene's class declares a layer of that name.
    virtual bool declaresLayer(const std::string& name) = 0;
    // The layer of that name (a name the scene's class lacks is the scene's
    // fatal error); null when the layer is not made.
    virtual engine::Component* layerNamed(const std::string& name) = 0;
    // Fades the named darkening layer in or out.
    virtual void darken(bool on, const std::string& layer) = 0;
    // While set, only the top input layer gets input.
    virtual void setInputExclusive(bool exclusive) = 0;
    // How far the camera is from the region (0 when it rests on it).
    virtual float regionDistance(const std::string& region) const = 0;

protected:
    ~IMenuScene() = default;
};

class IMenuSceneHost {
public:
    // The game scene; null before there is one.
    virtual IMenuScene* getMenuScene() = 0;

protected:
    ~IMenuSceneHost() = default;
};

// The registered host, or null.
IMenuSceneHost* getMenuSceneHost();
void setMenuSceneHost(IMenuSceneHost* host);
