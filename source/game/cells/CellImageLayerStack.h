// The image layers of one drawing level of a cell (or a reward), in drawing
// order, with the current image state and the layers that want per-frame
// updates. Stacks of one cell chain through `next`: every call runs on this
// stack and then down the chain, so the first stack stands for all of them.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/game/cells/ICellImageLayer.h"
#include "source/tools/SceneObjectMixin.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
}
class IGameCell;

class CellImageLayerStack : public engine::Object, public SceneObjectMixin {
public:
    CellImageLayerStack() = default;
    ~CellImageLayerStack() override;

    // False when locked (unless forced) or for an empty state; true when any
    // stack of the chain changed.
    virtual bool setImageState(const std::string& state) { return setImageState(state, false); }
    virtual bool setImageState(const std::string& state, bool force);

    // A new layer of the descriptor's kind under the name; nothing for a name
    // already present or a kind that makes none.
    void addLayer(const std::string& name, CellImageLayerDesc* desc);
    // addLayer for every name of the order found in the map.
    void addLayers(const CellImageLayerOrder& order, const CellImageLayerMap& descs);
    void setHost(IGameCell* host);
    void setLayerActive(ICellImageLayer* layer, bool active);
    // Updates the active layers in drawing order, then the chain's next stack.
    void update(float seconds);
    // The non-empty parts joined with "_"; false when nothing is left.
    bool setImageStateFromParts(const std::vector<std::string>& parts, bool force);
    bool setImageStateFromFour(const std::string& a, const std::string& b, const std::string& c,
                               const std::string& d, bool force);
    bool setImageStateFromThree(const std::string& a, const std::string& b, const std::string& c);
    bool setImageStateFromTwo(const std::string& a, const std::string& b);
    bool setCondition(const std::string& name, bool value);
    // The scene item of the first layer of the name down the chain, or null.
    engine::Component* findLayer(const std::string& name);
    void lockState(bool locked);
    void beginRotation(float angle);
    void setHostAngle(float angle);
    void endRotation(float angle);

    void setNext(CellImageLayerStack* next) { next_ = next; }
    CellImageLayerStack* getNext() const { return next_.get(); }
    const std::string& getImageState() const { return imageState_; }
    bool isLocked() const { return stateLocked_; }
    const std::vector<RefPtr<ICellImageLayer>>& getLayers() const { return layers_; }
    const std::set<ICellImageLayer*>& getActiveLayers() const { return activeLayers_; }
    ICellImageLayer* getLayer(const std::string& name) const;

private:
    std::vector<RefPtr<ICellImageLayer>> layers_;
    std::set<ICellImageLayer*> activeLayers_;
    std::string imageState_;
    bool stateLocked_ = false;
    std::map<std::string, RefPtr<ICellImageLayer>> layersByName_;
    RefPtr<CellImageLayerStack> next_;
    IGameCell* host_ = nullptr;
};
