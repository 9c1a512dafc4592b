/*
 * Keeps the application pointer in one global and offers free helpers for the scene, theme,
 * messages, effects and sounds. Each helper goes through that pointer and does nothing, or answers
 * null, while no application is registered. setVornhelmApp also hands the same object to the
 * effect host and the menu-scene host, so one registration wires all three.
 */
#include "source/game/IVornhelmApp.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "resources/ParticleSystem.h"
#include "source/tools/IScenePositioned.h"
#include "source/tools/VornhelmScene.h"

namespace {

IVornhelmApp* g_app = nullptr;

} // namespace

IVornhelmApp* getVornhelmApp()
{
    return g_app;
}

void setVornhelmApp(IVornhelmApp* app)
{
    g_app = app;
    setEffectHost(app);
    setMenuSceneHost(app);
}

engine::Container* IVornhelmApp::getSceneLayer(const std::string& name)
{
    VornhelmScene* scene = getScene();
    // The dynamic_cast gives null when the named layer is not a Container, as well as when there
    // is no scene.
    return scene ? dynamic_cast<engine::Container*>(scene->getLayer(name)) : nullptr;
}

IMenuScene* IVornhelmApp::getMenuScene()
{
    return getScene();
}

VornhelmScene* gameScene()
{
    IVornhelmApp* app = getVornhelmApp();
    return app ? app->getScene() : nullptr;
}

Theme* appTheme()
{
    IVornhelmApp* app = getVornhelmApp();
    return app ? app->getTheme() : nullptr;
}

MessageMap* appMessageMap()
{
    IVornhelmApp* app = getVornhelmApp();
    return app ? &app->getMessageMap() : nullptr;
}

void spawnEffectAtComponent(const engine::Component* component, const std::string& name)
{
    if (IVornhelmApp* app = getVornhelmApp())
        app->spawnEffectAt(name, component ? component->getPositionIn(nullptr) : engine::Vector2<float>());
}

void spawnEffectAtObject(IScenePositioned* object, const std::string& name)
{
    if (IVornhelmApp* app = getVornhelmApp())
        app->spawnEffectAt(name, object ? object->getWorldPosition() : engine::Vector2<float>());
}

ParticleSystem* spawnEffectInLayer(const std::string& name, engine::Container* layer,
                                   const engine::Vector2<float>& position)
{
    IVornhelmApp* app = getVornhelmApp();
    ParticleSystem* effect = app ? app->spawnEffect(name, layer) : nullptr;
    // The effect is null with no application or when spawning fails, so the position is only set
    // on success.
    if (effect)
        effect->setPosition(position);
    return effect;
}

namespace {

template <class Names>
void playEach(const Names& names)
{
    IVornhelmApp* app = getVornhelmApp();
    if (!app)
        return;
    for (const std::string& name : names)
        app->playSound(name, 1.0f, 1.0f);
}

} // namespace

void playSounds(const std::set<std::string>& names)
{
    playEach(names);
}

void playSounds(const std::vector<std::string>& names)
{
    playEach(names);
}

simplesound::SoundHandle* playSound(const std::string& name)
{
    return playSoundWithParams(name, 1.0f, 1.0f);
}

simplesound::SoundHandle* playSoundWithParams(const std::string& name, float volume, float pitch)
{
    IVornhelmApp* app = getVornhelmApp();
    return app ? app->playSound(name, volume, pitch) : nullptr;
}
