// The game's one scene: the root of the component tree with a fixed chain of
// containers below it (a camera that scrolls to named UI regions, a shake
// container that jitters the picture, a screen container holding the named
// layers). The layers (plain containers, clipped panes or full-screen
// darkening rectangles) and the regions come from the scene's data class.
// The camera jumps or slides between regions, telling listeners when a slide
// starts and ends; darkening layers fade in and out; mouse picking is off
// while a slide runs.
#pragma once

#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/data/VornhelmSceneClass.h"
#include "ui/IMenuScene.h"

#include <map>
#include <set>
#include <string>

class ParticleSystem;
class RectangleItem;
class Theme;
class VornhelmMenuSlideTransition;

class VornhelmScene : public VornhelmClassInstance<VornhelmSceneClass>, public engine::Scene, public IMenuScene {
public:
    // One darkening layer's fade.
    struct DarkenLayerState {
        float rate = 0.0f;     // opacity per second (infinite: switches at once)
        float target = 0.0f;
        float opacity = 0.0f;  // the opacity when darkening is on
        float current = 0.0f;
        std::string tieRegion;
        VornhelmScene* scene = nullptr;       // not counted
        RectangleItem* rectangle = nullptr;   // not counted: the screen container holds it
    };

    // Builds the containers and the layers of the class, in its layer order.
    explicit VornhelmScene(VornhelmSceneClass* sceneClass);
    // A new scene of the class (count 0), or null when it did not come out
    // valid. The scene class's factory slot makes its scenes with it.
    static VornhelmScene* create(VornhelmSceneClass* sceneClass);
    ~VornhelmScene() override;

    // The layer component of that name (not counted for the caller); null for
    // a darkening layer or a layer missing from the layer order. A name the
    // class does not know is a fatal error.
    engine::Component* getLayer(const std::string& name);
    // The named layer, or null when the scene has none of that name.
    engine::Component* findLayer(const std::string& name);

    // Shows a region at once (a running slide is stopped without a signal).
    void jumpToRegion(const std::string& name);
    // Slides the camera to a region; seconds is the time of a whole slide.
    void slideToRegion(float seconds, const std::string& name);
    // 0 when the camera rests on the region, 1 when it is elsewhere, a
    // fraction while a slide to or from it runs.
    float getRegionDistance(const std::string& name) const;
    // Ends a running slide at once: the camera at the target, throttling
    // back, regionChanged emitted.
    void finishRegionTransition();
    bool isSliding() const { return regionTransition_ != nullptr; }
    const std::string& getCurrentRegion() const { return currentRegion_; }
    const std::string& getTargetRegion() const { return targetRegion_; }
    // The position of a region; (0, 0) for a name the scene does not know.
    engine::Vector2<float> getRegionPosition(const std::string& name) const;

    // Fades a darkening layer in or out; an empty name means the class's
    // default darkening layer; an unknown name does nothing.
    void setDarken(bool on, const std::string& layerName);
    // Null for a name that is not a darkening layer.
    const DarkenLayerState* getDarkenLayer(const std::string& name) const;
    // Shows (and lets take input) or hides the full-screen-only layers.
    void setFullscreen(bool on);

    // The scene as the menu stacks see it.
    bool declaresLayer(const std::string& name) override;
    engine::Component* layerNamed(const std::string& name) override { return getLayer(name); }
    void darken(bool on, const std::string& layer) override { setDarken(on, layer); }
    void setInputExclusive(bool exclusive) override { setExclusive(exclusive); }
    float regionDistance(const std::string& region) const override { return getRegionDistance(region); }

    engine::Container* getCameraContainer() const { return cameraContainer_.get(); }
    engine::Container* getShakeContainer() const { return shakeContainer_.get(); }
    engine::Container* getScreenContainer() const { return screenContainer_.get(); }

    // --- engine::Component ---------------------------------------------------------
    // The scene's update; then, while enabled, shake, slide and darkening.
    void update(engine::UpdateContext* context) override;
    // Nothing while disabled; the debug switches go into the context.
    void drawContent(engine::DrawContext* context) override;
    // Nothing is hit while a slide runs.
    engine::Component* hitTest(uint32_t flags, engine::Vector2<float>& point) override;

    // Set by the application every frame; while false the scene only runs
    // its base update and draws nothing.
    bool enabled = true;
    // Game code starts a shake by adding to the magnitude (pixels) and
    // setting the decay (pixels per second).
    float shakeDecay = 0.0f;
    float shakeMagnitude = 0.0f;
    // Debug switches copied into the draw context at each draw.
    bool showOverdraw = false;
    bool showBlitModes = false;

    // (new region, old region) when a slide starts and when it ends.
    sigslot::signal2<const std::string&, const std::string&> regionChangeStarted;
    sigslot::signal2<const std::string&, const std::string&> regionChanged;

private:
    void createLayer(const std::string& name);
    void placeFollowCameraLayers();
    // Ends the slide: camera at the target, transition dropped, throttling
    // back, regionChanged emitted, the target becomes the current region.
    void endSlide();
    void stopSlide();
    void suppressThrottle(bool on);

    std::map<const VornhelmSceneLayerClass*, RefPtr<engine::Component>> layers_;
    RefPtr<engine::Container> cameraContainer_;
    RefPtr<engine::Container> shakeContainer_;
    RefPtr<engine::Container> screenContainer_;
    std::set<engine::Component*> followCameraLayers_;
    std::set<engine::Component*> fullscreenOnlyLayers_;
    RefPtr<VornhelmMenuSlideTransition> regionTransition_;
    std::map<std::string, engine::Vector2<float>> regions_;
    std::string targetRegion_;
    std::string currentRegion_;
    std::map<std::string, DarkenLayerState> darkenLayers_;
};

// Starts the theme's particle effect of that name in the layer (the scene's
// layer "fx" for null) at (0, 0), scale and opacity 1, deleting itself once
// finished. Null without a theme, a layer or such an effect.
ParticleSystem* startThemeEffect(Theme* theme, VornhelmScene* scene, const std::string& name,
                                 engine::Container* layer);
