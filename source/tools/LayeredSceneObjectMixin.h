// The ready-made ILayeredSceneObject: a list of SceneObjectLayers, each with
// its own scene item, moved, scaled, faded and shown together so that they
// keep their offsets and ratios; the current layer answers the queries. The
// game class that inherits it supplies the counting.
#pragma once

#include "engine/RefPtr.h"
#include "source/tools/ILayeredSceneObject.h"
#include "source/tools/SceneObjectLayer.h"

#include <vector>

class LayeredSceneObjectMixin : public virtual ILayeredSceneObject {
public:
    LayeredSceneObjectMixin() = default;
    // Releases every layer; a layer nobody else holds takes its item out of
    // the tree.
    virtual ~LayeredSceneObjectMixin();
    LayeredSceneObjectMixin(const LayeredSceneObjectMixin&) = delete;
    LayeredSceneObjectMixin& operator=(const LayeredSceneObjectMixin&) = delete;

    // Null for an index that names no layer.
    virtual engine::Component* getLayerItem(int index);
    // Layer index's replaceSceneItem; nothing for an invalid index.
    virtual void replaceLayerItem(int index, engine::Component* item);

    // --- ILayeredSceneObject ---------------------------------------------------------
    ISceneObject* getLayer(int index) override;
    // New places get new layers with empty containers; then the current
    // layer is set again (the first count makes layer 0 current).
    void setLayerCount(int count) override;
    // Clamped to 0..count; count itself (or -1 without layers) means no
    // current layer.
    void setCurrentLayer(int index) override;
    int getLayerCount() const { return static_cast<int>(layers_.size()); }
    int getCurrentLayer() const { return currentLayer_; }

    // --- IScenePositioned: the current layer's values; moves apply to all --------
    const engine::Vector2<float>& getPosition() override;
    engine::Vector2<float> getWorldPosition() override;
    void setPosition(const engine::Vector2<float>& position) override;
    void setWorldPosition(const engine::Vector2<float>& position) override;
    engine::Vector2<float> getCenter() override;

    // --- ISceneVisible ---------------------------------------------------------------
    // Every layer keeps its ratio to the current layer (whose value counts as
    // 1 when there is none). From a current value of 0 every layer gets the
    // requested value.
    void setScale(float scale) override;
    void setAlpha(float alpha) override;
    float getScale() override;
    float getAlpha() override;
    // True when any layer is.
    bool isVisibleOnScene() override;
    bool isVisible() override;
    void setVisible(bool visible) override;
    void setBlendMode(int mode) override;

    // --- ISceneObject -----------------------------------------------------------------
    void removeFromScene() override;
    // Null: a layered object has no single item.
    engine::Component* getSceneItem() override;
    void debugDraw(engine::DrawContext*) override {}

protected:
    SceneObjectLayer* current() const;
    SceneObjectLayer* layerAt(int index) const;

    int currentLayer_ = -1;
    std::vector<RefPtr<SceneObjectLayer>> layers_;
};
