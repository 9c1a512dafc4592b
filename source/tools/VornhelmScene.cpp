/*
 * Implements the game scene: a camera container holds a shake container, which holds a screen
 * container, and the data class's layers are built into the screen container. Region moves drive
 * the camera. jumpToRegion sets its position at once, while slideToRegion attaches a slide
 * transition as a modifier that update ends through endSlide, which emits regionChanged. update
 * also jitters the shake container while shakeMagnitude lasts and fades darken rectangles toward
 * their targets. currentRegion_, targetRegion_ and regionTransition_ together say whether the
 * camera rests or slides, and getRegionDistance reads them.
 */
#include "source/tools/VornhelmScene.h"

#include "engine/ClipPane.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/FatalError.h"
#include "engine/Random.h"
#include "engine/UpdateContext.h"
#include "resources/IEffectHost.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "ui/RectangleItem.h"
#include "ui/Transition.h"
#include "ui/VornhelmMenuSlideTransition.h"

#include <cmath>
#include <limits>

namespace {

// Location passed with each fatal error this file reports.
const char* const kSceneLocation = ".\\source\\tools\\VornhelmScene";

// The shortest slide: a slide to where the camera already is.
constexpr float kMinimumSlide = 0.00001f;

} // namespace

VornhelmScene::VornhelmScene(VornhelmSceneClass* sceneClass)
    : VornhelmClassInstance<VornhelmSceneClass>(sceneClass)
{
    cameraContainer_ = new engine::Container("Scene Camera Container");
    shakeContainer_ = new engine::Container("Scene Shake Container");
    screenContainer_ = new engine::Container("Scene Sceen Container");
    // The nesting adds the shake offset on top of the camera position for everything in the screen
    // container.
    addChild(cameraContainer_.get());
    cameraContainer_->addChild(shakeContainer_.get());
    shakeContainer_->addChild(screenContainer_.get());
    // World positions of game objects are measured up to the camera.
    cameraContainer_->setFlags(FLAG_COORDINATE_ROOT);

    // Without a class the scene has only its empty containers, with no layers and no regions.
    if (!dataClass)
        return;
    // Layers are added to the screen container in the class's layer order.
    for (const std::string& name : dataClass->getLayerOrder())
        createLayer(name);
    // Each region's position is cached by name for the camera moves.
    for (const auto& [name, region] : dataClass->getRegions())
        regions_[name] = region->pos;
}

VornhelmScene* VornhelmScene::create(VornhelmSceneClass* sceneClass)
{
    VornhelmScene* scene = new VornhelmScene(sceneClass);
    // A scene whose valid flag is clear after construction is deleted, and null is returned.
    if (!scene->valid) {
        delete scene;
        return nullptr;
    }
    return scene;
}

VornhelmScene::~VornhelmScene()
{
    regionTransition_ = nullptr;
    darkenLayers_.clear();
    followCameraLayers_.clear();
    fullscreenOnlyLayers_.clear();
    layers_.clear();
}

void VornhelmScene::createLayer(const std::string& name)
{
    // A name the class does not define is skipped silently.
    VornhelmSceneLayerClass* layer = dataClass->findLayer(name);
    if (!layer)
        return;
    // A base offset of (10,0) on a base region at (800,0) places the layer at (810,0).
    engine::Vector2<float> offset = layer->baseOffset;
    if (!layer->baseRegion.empty()) {
        if (VornhelmSceneRegionClass* region = dataClass->findRegion(layer->baseRegion))
            offset += region->pos;
    }

    RefPtr<engine::Component> component;
    if (layer->darkenLayer) {
        // A darken layer is a black 800 by 600 rectangle starting at alpha 0. It goes into
        // darkenLayers_, not layers_, so getLayer returns null for it.
        RefPtr<RectangleItem> rectangle(new RectangleItem(0.0f, 0.0f, 800.0f, 600.0f));
        rectangle->setColor(engine::Color(0.75f, 0.75f, 1.0f, 1.0f));
        rectangle->setColor(0.0f, 0.0f, 0.0f);
        rectangle->setName("Scene Layer: Darken Layer: " + name);
        rectangle->setAlpha(0.0f);
        DarkenLayerState state;
        // The rate is opacity per second. A darken time of 0.5 gives 2, so fading from 0 to an
        // opacity of 0.6 takes 0.3 s. A time of 0 or less gives an infinite rate, and the change
        // lands in one update.
        state.rate = layer->darkenTime > 0.0f ? 1.0f / layer->darkenTime : std::numeric_limits<float>::infinity();
        state.target = 0.0f;
        state.opacity = layer->darkenOpacity;
        state.current = 0.0f;
        state.tieRegion = layer->tieToRegion;
        state.scene = this;
        state.rectangle = rectangle.get();
        darkenLayers_[name] = state;
        component = rectangle.get();
    } else {
        const engine::Rect<float>& clip = layer->clip;
        // A clip of positive area gets a ClipPane; an empty clip gets a plain container.
        if ((clip.right - clip.left) * (clip.bottom - clip.top) > 0.0f) {
            RefPtr<engine::ClipPane> pane(new engine::ClipPane("Scene Layer (Clipped): " + name));
            pane->setLocalBounds(clip);
            component = pane.get();
        } else {
            component = new engine::Container("Scene Layer: " + name);
        }
        layers_[layer] = component;
    }

    // Follow-camera layers get this offset only until placeFollowCameraLayers overwrites it.
    component->setPosition(offset);
    screenContainer_->addChild(component.get());
    if (layer->followCamera)
        followCameraLayers_.insert(component.get());
    if (layer->fullScreenOnly)
        fullscreenOnlyLayers_.insert(component.get());
}

// Unlike getLayer, an undeclared name returns null instead of raising a fatal error.
engine::Component* VornhelmScene::findLayer(const std::string& name)
{
    if (!dataClass || !dataClass->findLayer(name))
        return nullptr;
    return getLayer(name);
}

bool VornhelmScene::declaresLayer(const std::string& name)
{
    return dataClass && dataClass->findLayer(name);
}

engine::Component* VornhelmScene::getLayer(const std::string& name)
{
    VornhelmSceneLayerClass* layer = dataClass ? dataClass->findLayer(name) : nullptr;
    if (!layer)
        engine::fatalErrorAt(kSceneLocation, 259, "REFERENCING A NON EXISTENT SCENE LAYER!");
    // A declared darken layer is not in layers_, so it gives null here.
    auto it = layers_.find(layer);
    return it == layers_.end() ? nullptr : it->second.get();
}

void VornhelmScene::placeFollowCameraLayers()
{
    // Negating the camera position holds these layers in place on screen: a camera at (-800,0)
    // puts them at (800,0).
    const engine::Vector2<float> fixed = -cameraContainer_->getPosition();
    for (engine::Component* layer : followCameraLayers_)
        layer->setPosition(fixed);
}

engine::Vector2<float> VornhelmScene::getRegionPosition(const std::string& name) const
{
    auto it = regions_.find(name);
    return it == regions_.end() ? engine::Vector2<float>() : it->second;
}

void VornhelmScene::jumpToRegion(const std::string& name)
{
    auto it = regions_.find(name);
    if (it == regions_.end())
        engine::fatalErrorAt(kSceneLocation, 297, "NO UI REGION NAMED %s", name.c_str());
    // A slide under way would otherwise end by snapping the camera to its old
    // target: the jump takes over.
    stopSlide();
    // With no target the new region reads distance 0 at once.
    targetRegion_.clear();
    currentRegion_ = name;
    // The camera moves opposite to the region: a region at (800,600) puts the camera at
    // (-800,-600).
    cameraContainer_->setPosition(-it->second);
    placeFollowCameraLayers();
}

float VornhelmScene::getRegionDistance(const std::string& name) const
{
    // At rest, the current region is at distance 0.
    if (name == currentRegion_ && targetRegion_.empty())
        return 0.0f;
    // With slide progress p, the target is 1-p away and the region being left is p away; at p 0.25
    // these are 0.75 and 0.25.
    if (regionTransition_) {
        if (name == targetRegion_)
            return 1.0f - regionTransition_->getProgress();
        if (name == currentRegion_ && !targetRegion_.empty())
            return regionTransition_->getProgress();
    }
    // Any other region, or a target without a transition, counts as a full step.
    return 1.0f;
}

void VornhelmScene::suppressThrottle(bool on)
{
    if (IEffectHost* host = getEffectHost())
        host->suppressThrottle(on);
}

void VornhelmScene::slideToRegion(float seconds, const std::string& name)
{
    auto it = regions_.find(name);
    if (it == regions_.end())
        engine::fatalErrorAt(kSceneLocation, 310, "NO UI REGION NAMED %s", name.c_str());
    const engine::Vector2<float> end = -it->second;
    // Duration scales with the remaining distance. Sliding back to the region being left at p
    // 0.25, with 2 seconds, takes 0.5 s. A zero or NaN result falls to kMinimumSlide, so the
    // transition always has some length.
    float duration = getRegionDistance(name) * seconds;
    if (!(duration >= kMinimumSlide))
        duration = kMinimumSlide;

    // Clearing the modifiers removes any earlier slide from the camera before the new one is
    // attached.
    cameraContainer_->clearModifiers();
    regionTransition_ = new VornhelmMenuSlideTransition(duration);
    suppressThrottle(true);
    // The slide starts from the camera's present position, so a slide begun during another one
    // continues from where the camera is.
    regionTransition_->setEndpoints(cameraContainer_->getPosition(), end);
    regionTransition_->setTarget(cameraContainer_.get());
    regionTransition_->start(Transition::FORWARD);
    cameraContainer_->addModifier(regionTransition_.get());

    targetRegion_ = name;
    // Listeners get the new target first, then the region being left.
    regionChangeStarted.emit(targetRegion_, currentRegion_);
    placeFollowCameraLayers();
}

void VornhelmScene::stopSlide()
{
    if (!regionTransition_)
        return;
    // Removing the modifier stops the camera where it is; throttling is allowed again.
    cameraContainer_->removeModifier(regionTransition_.get());
    regionTransition_ = nullptr;
    suppressThrottle(false);
}

void VornhelmScene::endSlide()
{
    // The camera is set to the target's exact position before the transition is dropped.
    cameraContainer_->setPosition(-getRegionPosition(targetRegion_));
    stopSlide();
    placeFollowCameraLayers();
    // Copies: a listener may start the next slide.
    const std::string newRegion = targetRegion_;
    const std::string oldRegion = currentRegion_;
    currentRegion_ = newRegion;
    targetRegion_.clear();
    regionChanged.emit(newRegion, oldRegion);
}

void VornhelmScene::finishRegionTransition()
{
    // Ends a slide at once; at rest it does nothing.
    if (regionTransition_)
        endSlide();
}

void VornhelmScene::update(engine::UpdateContext* context)
{
    // The base update runs even when the scene is disabled; only shake, slide and darken are
    // skipped.
    engine::Scene::update(context);
    if (!enabled)
        return;
    const float dt = context->timeStep;

    if (shakeMagnitude > 0.0f) {
        const float magnitude = shakeMagnitude;
        // The offset points in a direction drawn from engine::rand on each frame.
        const float a = static_cast<float>(engine::rand()) / 32767.0f * 2.0f * 3.14159265f;
        // Decay is linear per second, and the offset uses the value from before the decay.
        // Magnitude 10 with decay 20 and dt 0.1 offsets by 10 and leaves 8. At 0 or below, the
        // shake container returns to the origin.
        shakeMagnitude -= shakeDecay * dt;
        if (!(shakeMagnitude > 0.0f)) {
            shakeMagnitude = 0.0f;
            shakeContainer_->setPosition(0.0f, 0.0f);
        } else {
            shakeContainer_->setPosition(-magnitude * std::sin(a), magnitude * std::cos(a));
        }
    }

    if (regionTransition_) {
        // Follow-camera layers are placed again on each frame of the slide, because the camera
        // moves.
        placeFollowCameraLayers();
        if (regionTransition_->isFinished())
            endSlide();
    }

    for (auto& [name, layer] : darkenLayers_) {
        // At rate 2 with dt 0.1 and a target of 0.5, the value goes 0.2, 0.4, then is clamped to
        // 0.5 instead of 0.6.
        if (layer.current != layer.target) {
            if (std::isinf(layer.rate)) {
                layer.current = layer.target;
            } else {
                const bool rising = layer.target > layer.current;
                layer.current += (rising ? 1.0f : -1.0f) * layer.rate * dt;
                if (rising ? layer.current > layer.target : layer.current < layer.target)
                    layer.current = layer.target;
            }
        }
        // A layer tied to a region shows in proportion to how close that region is. Halfway
        // through a slide toward it the factor is 0.5, and with the camera elsewhere it is 0.
        const float factor = layer.tieRegion.empty() ? 1.0f : 1.0f - getRegionDistance(layer.tieRegion);
        layer.rectangle->setAlpha(layer.current * factor);
    }
}

void VornhelmScene::setDarken(bool on, const std::string& layerName)
{
    // An empty name means the class's default darken layer.
    const std::string& name = layerName.empty() && dataClass ? dataClass->getDefaultDarkenLayer() : layerName;
    auto it = darkenLayers_.find(name);
    // Names that are not darken layers are ignored.
    if (it == darkenLayers_.end())
        return;
    it->second.target = on ? it->second.opacity : 0.0f;
}

const VornhelmScene::DarkenLayerState* VornhelmScene::getDarkenLayer(const std::string& name) const
{
    auto it = darkenLayers_.find(name);
    return it == darkenLayers_.end() ? nullptr : &it->second;
}

void VornhelmScene::setFullscreen(bool on)
{
    // Fullscreen makes these layers interactive and clears their visible mask flag; leaving
    // fullscreen sets the mask and turns interaction off.
    for (engine::Component* layer : fullscreenOnlyLayers_) {
        layer->setInteractive(on);
        if (on)
            layer->clearMaskFlags(FLAG_VISIBLE);
        else
            layer->setMaskFlags(FLAG_VISIBLE);
    }
}

void VornhelmScene::drawContent(engine::DrawContext* context)
{
    // A disabled scene draws nothing at all.
    if (!enabled)
        return;
    context->setShowOverdraw(showOverdraw);
    context->setShowBlitModes(showBlitModes);
    // The overdraw view first clears to black at alpha 1/255. The state is pushed and popped, so
    // that colour does not leak into the scene's drawing.
    if (showOverdraw) {
        context->pushState();
        context->getState().color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f / 255.0f);
        context->clear();
        context->popState();
    }
    engine::Scene::drawContent(context);
}

engine::Component* VornhelmScene::hitTest(uint32_t flags, engine::Vector2<float>& point)
{
    // Nothing can be hit while the camera slides, so input cannot reach items that are moving.
    if (regionTransition_)
        return nullptr;
    return engine::Scene::hitTest(flags, point);
}

ParticleSystem* startThemeEffect(Theme* theme, VornhelmScene* scene, const std::string& name,
                                 engine::Container* layer)
{
    // Without a layer the scene's "fx" layer is used. getLayer raises a fatal error when the class
    // lacks that layer, and a non-container layer gives null here.
    if (!layer && scene)
        layer = dynamic_cast<engine::Container*>(scene->getLayer("fx"));
    // With no layer or no theme, or a name the theme lacks, nothing starts and null is returned.
    RefPtr<ParticleSystem> effect = layer && theme ? theme->getParticleSystem(name) : nullptr;
    if (!effect)
        return nullptr;
    layer->addChild(effect.get());
    effect->setPosition(0.0f, 0.0f);
    effect->setScale(1.0f);
    effect->setAlpha(1.0f);
    // The effect is reset to the layer's origin at full scale and alpha, and flagged to be deleted
    // when it finishes.
    effect->setFlags(engine::Component::FLAG_DELETE_WHEN_FINISHED);
    effect->start();
    return effect.get();
}
