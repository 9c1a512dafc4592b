/*
 * Keeps one drawing level's layers three ways: a vector in drawing order, a map from name to
 * layer, and a set of the layers that asked for per-frame updates. Layers are made through the
 * factory and told their host and this stack. Most calls run on this stack and then recurse or
 * loop down the `next_` chain, so calling the first stack reaches every level. A new image state
 * gives every layer the view mode and then rebuilds the scene item's children from the retained
 * layers. A lock blocks state changes unless the caller forces them.
 */
#include "source/game/cells/CellImageLayerStack.h"

#include "engine/Container.h"
#include "source/game/cells/CreateCellImageLayer.h"

// Each layer's stack pointer is cleared before the lists release their references, so a layer
// still held elsewhere keeps no pointer to this stack.
CellImageLayerStack::~CellImageLayerStack()
{
    imageState_.clear();
    next_ = nullptr;
    for (const RefPtr<ICellImageLayer>& layer : layers_)
        layer->setStack(nullptr);
    activeLayers_.clear();
    layers_.clear();
    layersByName_.clear();
    host_ = nullptr;
}

void CellImageLayerStack::addLayer(const std::string& name, CellImageLayerDesc* desc)
{
    // The first layer added under a name stays; a later descriptor under the same name is ignored.
    if (layersByName_.count(name))
        return;
    RefPtr<ICellImageLayer> layer = createCellImageLayer(desc);
    // The factory returns null for a null descriptor or an unknown kind; such a name is left
    // unregistered.
    if (!layer)
        return;
    layers_.push_back(layer);
    layersByName_[name] = layer;
    // The layer takes the host the stack has now; setHost later reaches it through the layer list.
    layer->setHost(host_);
    layer->setStack(this);
}

void CellImageLayerStack::addLayers(const CellImageLayerOrder& order, const CellImageLayerMap& descs)
{
    // The order sets drawing order. For example, order {a, b, c} with descriptors for a and c
    // appends a then c, and b is skipped.
    layers_.reserve(layers_.size() + order.size());
    for (const std::string& name : order) {
        const auto it = descs.find(name);
        if (it != descs.end())
            addLayer(name, it->second);
    }
}

ICellImageLayer* CellImageLayerStack::getLayer(const std::string& name) const
{
    // Looks only at this stack; findLayer searches the whole chain.
    const auto it = layersByName_.find(name);
    return it != layersByName_.end() ? it->second.get() : nullptr;
}

void CellImageLayerStack::setHost(IGameCell* host)
{
    // Walks the chain, so setting the host on the first stack sets it on every level and on every
    // layer.
    for (CellImageLayerStack* stack = this; stack; stack = stack->next_.get()) {
        stack->host_ = host;
        for (const RefPtr<ICellImageLayer>& layer : stack->layers_)
            layer->setHost(host);
    }
}

void CellImageLayerStack::setLayerActive(ICellImageLayer* layer, bool active)
{
    // The set is keyed by address, so activating twice keeps one entry and deactivating an
    // inactive layer does nothing.
    if (active)
        activeLayers_.insert(layer);
    else
        activeLayers_.erase(layer);
}

void CellImageLayerStack::update(float seconds)
{
    // In drawing order, not the set's (addresses): a layer's update may
    // reveal it, with effects that draw random numbers and notices to the
    // cell. Over a copy: layers join and leave the set while they update.
    std::vector<ICellImageLayer*> active;
    for (const RefPtr<ICellImageLayer>& layer : layers_)
        if (activeLayers_.count(layer.get()))
            active.push_back(layer.get());
    for (ICellImageLayer* layer : active)
        layer->update(seconds);
    if (next_)
        next_->update(seconds);
}

bool CellImageLayerStack::setImageState(const std::string& state, bool force)
{
    // The lock is read per stack as the call recurses; lockState sets the same value on all of
    // them.
    if (stateLocked_ && !force)
        return false;
    if (state.empty())
        return false;
    bool changed = false;
    // An unchanged state leaves this stack alone, but the chain below is still visited.
    if (state != imageState_) {
        imageState_ = state;
        for (const RefPtr<ICellImageLayer>& layer : layers_)
            layer->setViewMode(state);
        // If the scene item is not a container, the layers still get the view mode but nothing is
        // reattached.
        auto* item = dynamic_cast<engine::Container*>(getSceneItem());
        if (item)
            item->removeAllChildren();
        // Children are rebuilt in drawing order from retained layers only; a layer that is not
        // retained stays detached until a later state keeps it.
        for (const RefPtr<ICellImageLayer>& layer : layers_)
            if (layer->isRetained() && item)
                item->addChild(layer->getSceneItem());
        changed = true;
    }
    // True if this stack or any stack below it changed.
    if (next_ && next_->setImageState(state, force))
        return true;
    return changed;
}

bool CellImageLayerStack::setImageStateFromParts(const std::vector<std::string>& parts, bool force)
{
    std::string joined;
    for (const std::string& part : parts) {
        // Empty parts are dropped without leaving a separator. For example, {"idle", "", "red"}
        // gives "idle_red".
        if (part.empty())
            continue;
        if (!joined.empty())
            joined += '_';
        joined += part;
    }
    // When every part is empty, false is returned and no stack's state is touched.
    if (joined.empty())
        return false;
    return setImageState(joined, force);
}

bool CellImageLayerStack::setImageStateFromFour(const std::string& a, const std::string& b, const std::string& c,
                                                const std::string& d, bool force)
{
    return setImageStateFromParts({a, b, c, d}, force);
}

bool CellImageLayerStack::setImageStateFromThree(const std::string& a, const std::string& b, const std::string& c)
{
    // The three- and two-part forms never force, so a locked chain refuses them.
    return setImageStateFromParts({a, b, c}, false);
}

bool CellImageLayerStack::setImageStateFromTwo(const std::string& a, const std::string& b)
{
    return setImageStateFromParts({a, b}, false);
}

bool CellImageLayerStack::setCondition(const std::string& name, bool value)
{
    bool changed = false;
    // Every layer is asked, even after one reports a change, because each layer keeps its own
    // conditions.
    for (const RefPtr<ICellImageLayer>& layer : layers_)
        if (layer->setCondition(name, value))
            changed = true;
    if (next_ && next_->setCondition(name, value))
        changed = true;
    return changed;
}

engine::Component* CellImageLayerStack::findLayer(const std::string& name)
{
    // The first stack in chain order that has the name wins.
    for (CellImageLayerStack* stack = this; stack; stack = stack->next_.get())
        if (ICellImageLayer* layer = stack->getLayer(name))
            return layer->getSceneItem();
    return nullptr;
}

void CellImageLayerStack::lockState(bool locked)
{
    for (CellImageLayerStack* stack = this; stack; stack = stack->next_.get())
        stack->stateLocked_ = locked;
}

void CellImageLayerStack::beginRotation(float angle)
{
    // The stack only fans the angle out; each layer kind decides whether the turn moves it.
    for (CellImageLayerStack* stack = this; stack; stack = stack->next_.get())
        for (const RefPtr<ICellImageLayer>& layer : stack->layers_)
            layer->beginRotation(angle);
}

void CellImageLayerStack::setHostAngle(float angle)
{
    for (CellImageLayerStack* stack = this; stack; stack = stack->next_.get())
        for (const RefPtr<ICellImageLayer>& layer : stack->layers_)
            layer->setHostAngle(angle);
}

void CellImageLayerStack::endRotation(float angle)
{
    for (CellImageLayerStack* stack = this; stack; stack = stack->next_.get())
        for (const RefPtr<ICellImageLayer>& layer : stack->layers_)
            layer->endRotation(angle);
}
