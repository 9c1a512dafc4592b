// The ready-made ISceneObject for a game object shown by one scene item (a
// new empty container unless replaced). The game class that inherits it is
// also an engine::Object and supplies the counting. Destroying the mixin takes
// the item out of the tree and empties it.
#pragma once

#include "engine/RefPtr.h"
#include "source/tools/ISceneObject.h"

namespace engine {
class Component;
}

class SceneObjectMixin : public virtual ISceneObject {
public:
    SceneObjectMixin();
    virtual ~SceneObjectMixin();
    SceneObjectMixin(const SceneObjectMixin&) = delete;
    SceneObjectMixin& operator=(const SceneObjectMixin&) = delete;

    // --- IScenePositioned --------------------------------------------------------
    const engine::Vector2<float>& getPosition() override;
    engine::Vector2<float> getWorldPosition() override;
    void setPosition(const engine::Vector2<float>& position) override;
    void setWorldPosition(const engine::Vector2<float>& position) override;
    engine::Vector2<float> getCenter() override;

    // --- ISceneVisible -------------------------------------------------------------
    void setScale(float scale) override;
    void setAlpha(float alpha) override;
    float getScale() override;
    float getAlpha() override;
    bool isVisibleOnScene() override;
    bool isVisible() override;
    void setVisible(bool visible) override;
    void setBlendMode(int mode) override;

    // --- ISceneObject -----------------------------------------------------------------
    void removeFromScene() override;
    engine::Component* getSceneItem() override;
    void debugDraw(engine::DrawContext*) override {}

    // The new item takes over the old item's children (in order); the old
    // item is marked for deletion, so its parent drops it at its next update.
    // Putting the new item into the tree is the caller's business.
    void replaceSceneItem(engine::Component* newItem);

    // When false, destruction only releases the item and leaves it in place.
    void setOwnsItem(bool owns) { ownsItem_ = owns; }
    bool ownsItem() const { return ownsItem_; }

protected:
    // The sum of the positions of the item's parent and its ancestors, up to
    // (not including) the first coordinate root.
    engine::Vector2<float> parentOffset() const;

    RefPtr<engine::Component> sceneItem_;
    bool ownsItem_ = true;
};
