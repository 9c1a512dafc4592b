/*
 * Implements the single-item scene object by forwarding each position, scale, alpha and visibility
 * call to the counted sceneItem_, which starts as an empty Container. World positions add
 * parentOffset, so getWorldPosition and setWorldPosition convert through the same offset.
 * replaceSceneItem swaps the item and moves its children over. The destructor detaches and empties
 * the item only while ownsItem_ is set.
 */
#include "source/tools/SceneObjectMixin.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Scene.h"

SceneObjectMixin::SceneObjectMixin() : sceneItem_(new engine::Container) {}

SceneObjectMixin::~SceneObjectMixin()
{
    // With ownsItem_ false the item keeps its parent and children; only the reference is dropped
    // below.
    if (ownsItem_ && sceneItem_) {
        if (engine::Container* parent = sceneItem_->getParent())
            parent->removeChild(sceneItem_.get());
        // Only a Container item is emptied; a replacement item of another kind is just detached.
        if (auto* container = dynamic_cast<engine::Container*>(sceneItem_.get()))
            container->removeAllChildren();
    }
    sceneItem_ = nullptr;
}

engine::Vector2<float> SceneObjectMixin::parentOffset() const
{
    const engine::Container* parent = sceneItem_->getParent();
    // Without a parent the offset is zero, so world and local positions are equal.
    return parent ? parent->getPositionIn(nullptr) : engine::Vector2<float>();
}

const engine::Vector2<float>& SceneObjectMixin::getPosition()
{
    return sceneItem_->getPosition();
}

engine::Vector2<float> SceneObjectMixin::getWorldPosition()
{
    return parentOffset() + sceneItem_->getPosition();
}

void SceneObjectMixin::setPosition(const engine::Vector2<float>& position)
{
    sceneItem_->setPosition(position);
}

void SceneObjectMixin::setWorldPosition(const engine::Vector2<float>& position)
{
    // Through the interface, so that a game class's own setPosition is used.
    static_cast<IScenePositioned*>(this)->setPosition(position - parentOffset());
}

engine::Vector2<float> SceneObjectMixin::getCenter()
{
    // Bounds are refreshed before reading. A box from (0,0) to (100,50) gives (50,25), plus the
    // parent offset.
    sceneItem_->updateBounds();
    const engine::Rect<float>& box = sceneItem_->getBounds();
    return engine::Vector2<float>((box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f) + parentOffset();
}

void SceneObjectMixin::setScale(float scale)
{
    sceneItem_->setScale(scale);
}

void SceneObjectMixin::setAlpha(float alpha)
{
    sceneItem_->setAlpha(alpha);
}

float SceneObjectMixin::getScale()
{
    // Only the x component is reported, so a non-uniform scale reads as its x value.
    return sceneItem_->getScale().x;
}

float SceneObjectMixin::getAlpha()
{
    return sceneItem_->getAlpha();
}

bool SceneObjectMixin::isVisibleOnScene()
{
    return engine::isVisibleOnScene(sceneItem_.get());
}

bool SceneObjectMixin::isVisible()
{
    // Reads the effective subtree flags rather than the item's own visible setting.
    return (sceneItem_->getEffectiveSubtreeFlags() & engine::Component::FLAG_VISIBLE) != 0;
}

void SceneObjectMixin::setVisible(bool visible)
{
    sceneItem_->setVisible(visible);
}

void SceneObjectMixin::setBlendMode(int mode)
{
    sceneItem_->setBlendMode(mode);
}

void SceneObjectMixin::removeFromScene()
{
    if (engine::Container* parent = sceneItem_->getParent())
        parent->removeChild(sceneItem_.get());
}

engine::Component* SceneObjectMixin::getSceneItem()
{
    return sceneItem_.get();
}

void SceneObjectMixin::replaceSceneItem(engine::Component* newItem)
{
    // A null item or the current item is ignored, leaving everything unchanged.
    if (!newItem || newItem == sceneItem_.get())
        return;
    // Keeps a reference to the new item until the swap is done.
    RefPtr<engine::Component> held(newItem);
    auto* target = dynamic_cast<engine::Container*>(newItem);
    auto* source = dynamic_cast<engine::Container*>(sceneItem_.get());
    // Children move only when both items are containers; otherwise they stay on the old item.
    if (target && source)
        target->adoptChildren(source);
    sceneItem_->setFlags(engine::Component::FLAG_DELETE_PENDING);
    sceneItem_ = newItem;
}
