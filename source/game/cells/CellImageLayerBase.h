// The common body of the cell image layers: view modes and show conditions,
// the delay before showing, the reveal (effects, sounds, overlay animation,
// screen shake, scale pulse), the auto-hide, the spin, pointing at the
// path-length meter, and the effects the layer holds. The kinds add how the
// layer follows its host's turns.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/game/cells/ICellImageLayer.h"
#include "source/tools/SceneObjectMixin.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
}
class AnimatedImage;

class CellImageLayerBase : public ICellImageLayer, public engine::Object, public SceneObjectMixin {
public:
    // The descriptor outlives the layer; it is not counted.
    explicit CellImageLayerBase(CellImageLayerDesc* desc);
    ~CellImageLayerBase() override;

    // The condition group of a name (every member of its fixed list, itself
    // included), or null for a name in no list.
    static const std::set<std::string>* conditionGroup(const std::string& name);

    // --- ICellImageLayer -------------------------------------------------------------------
    void beginRotation(float) override {}
    void setHostAngle(float) override {}
    void endRotation(float) override {}
    CellImageLayerDesc* getDesc() override { return desc_; }
    engine::Component* getSceneItem() override { return SceneObjectMixin::getSceneItem(); }
    bool setViewMode(std::string mode) override;
    bool setCondition(std::string name, bool value) override;
    void update(float seconds) override;
    bool isRetained() override;
    void setHost(IGameCell* host) override { host_ = host; }
    void setVerbose(bool verbose) override { verbose_ = verbose; }
    void setStack(CellImageLayerStack* stack) override;

    bool isActive() const { return active_; }
    bool isShowing() const;
    float getPendingDelay() const { return pendingDelay_; }
    float getCurrentScale() const { return currentScale_; }
    const std::set<std::string>& getTrueConditions() const { return trueConditions_; }
    const std::list<RefPtr<engine::Component>>& getEffects() const { return effects_; }

protected:
    // Adds the overlay animation; the kinds call it once their own content
    // is in place.
    void attachOverlayAnimation();
    // A themed image of the name as the item's child; nothing for none.
    void addThemedImage(const std::string& name);
    const std::string& layerName() const;
    bool isVerbose() const { return verbose_; }

    CellImageLayerDesc* desc_;

private:
    bool applyCondition(const std::string& entry, bool value);
    void show();
    void hide();
    void reveal();
    void restartOverlay();
    void spawnEffect(const std::string& name);
    void placeEffect(engine::Component* effect);
    void removeEffect(engine::Component* effect);
    void stopEffects();
    void pulseStep(float seconds);
    void pointAtMeter();
    void autoHide(float seconds);
    void setActive(bool active);
    void giveScale(float scale);

    std::string viewMode_;
    std::set<std::string> trueConditions_;
    float pendingDelay_ = -1.0f;
    IGameCell* host_ = nullptr;
    float autoHideLeft_ = 0.0f;
    std::list<RefPtr<engine::Component>> effects_;
    int pulsePhase_ = 0;
    bool firstReveal_ = true;
    bool wasVisible_ = false;
    RefPtr<AnimatedImage> overlayAnimation_;
    bool verbose_ = false;
    float currentScale_;
    CellImageLayerStack* stack_ = nullptr;
    bool active_ = false;
};
