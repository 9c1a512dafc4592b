// The data class of the game scene (the "scene" element): its layers with
// their placement, camera and darkening behaviour, the named UI regions, the
// order in which the layers are stacked, and the defaults of darkening and
// base region. createInstance builds the VornhelmScene.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/data/VornhelmSceneRegionClass.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Params;
}

class VornhelmScene;

class VornhelmSceneClass : public engine::Object, public IBaseDataClass {
public:
    using LayerMap = std::map<std::string, RefPtr<VornhelmSceneLayerClass>>;
    using RegionMap = std::map<std::string, RefPtr<VornhelmSceneRegionClass>>;

    ~VornhelmSceneClass() override = default;

    // The scene, through the class's factory slot (the game scene lives in
    // source/tools, above the data core): count 0, or null when it did not
    // come out valid or the slot is empty. VornhelmScene::create makes one
    // directly.
    AbstractClassInstance* createInstance(void* argument) override;

    // --- reading the element ----------------------------------------------------
    // The attributes of "scene": "layerorder" (appended, lower-cased, empty
    // items skipped), "defaultdarkenlayer" and "defaultregion".
    void readSceneAttributes(const engine::Params& attributes);
    // A "layer" element; nothing without a "name".
    void parseSceneLayer(const engine::Params& attributes);
    // A "region" element; nothing without a "name".
    void parseSceneRegion(const engine::Params& attributes);

    // --- building in code ------------------------------------------------------
    // Appends the names of a comma list to the layer order.
    void appendLayerOrder(const std::string& commaList);
    // Stores the layer under its name (replacing one of that name); it
    // becomes the default darkening layer when isDefault is set or when there
    // is none yet.
    void addLayer(const std::string& name, VornhelmSceneLayerClass* layer, bool isDefault);
    void addRegion(const std::string& name, const engine::Vector2<float>& position);
    void setDefaultRegion(const std::string& name) { defaultRegion_ = name; }
    void setDefaultDarkenLayer(const std::string& name) { defaultDarkenLayer_ = name; }

    // --- reading -------------------------------------------------------------
    // Null for a name the class does not know.
    VornhelmSceneLayerClass* findLayer(const std::string& name) const;
    VornhelmSceneRegionClass* findRegion(const std::string& name) const;
    const LayerMap& getLayers() const { return layers_; }
    const std::vector<std::string>& getLayerOrder() const { return layerOrder_; }
    const RegionMap& getRegions() const { return regions_; }
    const std::string& getDefaultRegion() const { return defaultRegion_; }
    const std::string& getDefaultDarkenLayer() const { return defaultDarkenLayer_; }

private:
    LayerMap layers_;
    std::vector<std::string> layerOrder_;
    RegionMap regions_;
    std::string defaultRegion_;
    std::string defaultDarkenLayer_;
};
