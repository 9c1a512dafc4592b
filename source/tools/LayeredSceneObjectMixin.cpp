/*
 * Presents a list of counted SceneObjectLayers as one scene object. Queries such as position,
 * scale and alpha read the current layer through current(). Setters apply to every layer, so the
 * layers keep their offsets and ratios. Every index goes through layerAt, which returns null
 * outside 0..size-1, so a currentLayer_ of -1 or of size makes each query fall back to a default.
 * setLayerCount grows or shrinks the list and then clamps the current index again through
 * setCurrentLayer.
 */
#include "source/tools/LayeredSceneObjectMixin.h"

#include "engine/Component.h"

LayeredSceneObjectMixin::~LayeredSceneObjectMixin()
{
    // Clearing drops this object's reference to each layer; a layer that someone else still holds
    // outlives the mixin.
    layers_.clear();
}

SceneObjectLayer* LayeredSceneObjectMixin::layerAt(int index) const
{
    // With 3 layers, index -1 or 3 gives null, and so does the value setCurrentLayer stores for
    // "no current layer".
    if (index < 0 || index >= static_cast<int>(layers_.size()))
        return nullptr;
    return layers_[static_cast<std::size_t>(index)].get();
}

SceneObjectLayer* LayeredSceneObjectMixin::current() const
{
    return layerAt(currentLayer_);
}

ISceneObject* LayeredSceneObjectMixin::getLayer(int index)
{
    return layerAt(index);
}

engine::Component* LayeredSceneObjectMixin::getLayerItem(int index)
{
    SceneObjectLayer* layer = layerAt(index);
    return layer ? layer->getSceneItem() : nullptr;
}

void LayeredSceneObjectMixin::replaceLayerItem(int index, engine::Component* item)
{
    if (SceneObjectLayer* layer = layerAt(index))
        layer->replaceSceneItem(item);
}

void LayeredSceneObjectMixin::setLayerCount(int count)
{
    // Negative counts are treated as 0, which empties the list.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (wanted == layers_.size())
        return;
    const std::size_t old = layers_.size();
    // Growing from 2 to 4 leaves two empty pointers at the end for the loop to fill; shrinking
    // drops the references at the tail.
    layers_.resize(wanted);
    for (std::size_t i = old; i < wanted; ++i)
        layers_[i] = new SceneObjectLayer;
    // The index is clamped against the new size. Growing from 0 to 3 turns -1 into 0. Shrinking
    // from 5 to 2 with layer 4 current stores 2, which names no layer.
    setCurrentLayer(currentLayer_);
}

void LayeredSceneObjectMixin::setCurrentLayer(int index)
{
    // The clamp allows index == count, which layerAt treats as no layer, so current() then returns
    // null.
    const int count = static_cast<int>(layers_.size());
    if (count == 0)
        currentLayer_ = -1;
    else if (index < 0)
        currentLayer_ = 0;
    else if (index > count)
        currentLayer_ = count;
    else
        currentLayer_ = index;
}

const engine::Vector2<float>& LayeredSceneObjectMixin::getPosition()
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const engine::Vector2<float> zero(0.0f, 0.0f);
    SceneObjectLayer* layer = current();
    return layer ? layer->getPosition() : zero;
}

engine::Vector2<float> LayeredSceneObjectMixin::getWorldPosition()
{
    SceneObjectLayer* layer = current();
    return layer ? layer->getWorldPosition() : engine::Vector2<float>();
}

engine::Vector2<float> LayeredSceneObjectMixin::getCenter()
{
    SceneObjectLayer* layer = current();
    return layer ? layer->getCenter() : engine::Vector2<float>();
}

void LayeredSceneObjectMixin::setPosition(const engine::Vector2<float>& position)
{
    // The delta is taken from the current layer and added to each layer. With the current layer at
    // (10,0), another at (30,5) and a request for (15,0), the delta is (5,0) and the layers end at
    // (15,0) and (35,5). Without a current layer the delta is the full requested position.
    const engine::Vector2<float> delta = position - getPosition();
    for (const RefPtr<SceneObjectLayer>& layer : layers_) {
        const engine::Vector2<float> own = layer->getPosition();
        layer->setPosition(own + delta);
    }
}

void LayeredSceneObjectMixin::setWorldPosition(const engine::Vector2<float>& position)
{
    // The delta is measured between world positions, but it is added to each layer's local
    // position.
    const engine::Vector2<float> delta = position - getWorldPosition();
    for (const RefPtr<SceneObjectLayer>& layer : layers_) {
        const engine::Vector2<float> own = layer->getPosition();
        layer->setPosition(own + delta);
    }
}

float LayeredSceneObjectMixin::getScale()
{
    SceneObjectLayer* layer = current();
    return layer ? layer->getScale() : 1.0f;
}

float LayeredSceneObjectMixin::getAlpha()
{
    SceneObjectLayer* layer = current();
    return layer ? layer->getAlpha() : 1.0f;
}

void LayeredSceneObjectMixin::setScale(float scale)
{
    // Each layer is multiplied by requested/now. With the current layer at 2, another at 1 and a
    // request for 4, the factor is 2 and the layers become 4 and 2. Without a current layer now is
    // 1, so each layer's scale is multiplied by the request.
    const float now = getScale();
    for (const RefPtr<SceneObjectLayer>& layer : layers_)
        layer->setScale(now != 0.0f ? layer->getScale() * (scale / now) : scale);
}

void LayeredSceneObjectMixin::setAlpha(float alpha)
{
    // Same ratio rule as setScale, applied to alpha.
    const float now = getAlpha();
    for (const RefPtr<SceneObjectLayer>& layer : layers_)
        layer->setAlpha(now != 0.0f ? layer->getAlpha() * (alpha / now) : alpha);
}

bool LayeredSceneObjectMixin::isVisibleOnScene()
{
    // An empty list reports not visible.
    for (const RefPtr<SceneObjectLayer>& layer : layers_)
        if (layer->isVisibleOnScene())
            return true;
    return false;
}

bool LayeredSceneObjectMixin::isVisible()
{
    for (const RefPtr<SceneObjectLayer>& layer : layers_)
        if (layer->isVisible())
            return true;
    return false;
}

void LayeredSceneObjectMixin::setVisible(bool visible)
{
    for (const RefPtr<SceneObjectLayer>& layer : layers_)
        layer->setVisible(visible);
}

void LayeredSceneObjectMixin::setBlendMode(int mode)
{
    for (const RefPtr<SceneObjectLayer>& layer : layers_)
        layer->setBlendMode(mode);
}

void LayeredSceneObjectMixin::removeFromScene()
{
    for (const RefPtr<SceneObjectLayer>& layer : layers_)
        layer->removeFromScene();
}

engine::Component* LayeredSceneObjectMixin::getSceneItem()
{
    // Layers are reached through getLayer or getLayerItem instead.
    return nullptr;
}
