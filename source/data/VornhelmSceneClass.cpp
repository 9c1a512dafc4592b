/*
 * Builds a scene class from its element and children. readSceneAttributes sets the layer order and
 * the default darken layer and region. Each layer or region child then becomes a refcounted object
 * kept in a name-keyed map, which findLayer and findRegion search.
 */
#include "source/data/VornhelmSceneClass.h"

#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmSceneClass::createInstance(void* argument)
{
    return FactorySlot<VornhelmSceneClass>::create(this, argument);
}

void VornhelmSceneClass::readSceneAttributes(const engine::Params& attributes)
{
    // Appends to the existing order rather than replacing it.
    appendLayerOrder(attributes.getString("layerorder", ""));
    defaultDarkenLayer_ = attributes.getString("defaultdarkenlayer", "");
    defaultRegion_ = attributes.getString("defaultregion", "");
}

void VornhelmSceneClass::parseSceneLayer(const engine::Params& attributes)
{
    const std::string name = attributes.getString("name", "");
    // A nameless layer is skipped without an error; the same holds for regions below.
    if (name.empty())
        return;
    RefPtr<VornhelmSceneLayerClass> layer(new VornhelmSceneLayerClass);
    layer->baseOffset = attributes.getVector2f("baseoffset", engine::Vector2<float>(0.0f, 0.0f));
    // Falls back to defaultRegion_, so this only takes effect for layers read after
    // readSceneAttributes.
    layer->baseRegion = attributes.getString("baseregion", defaultRegion_);
    layer->followCamera = attributes.getBool("followcamera", false);
    layer->darkenLayer = attributes.getBool("darkenlayer", false);
    layer->darkenTime = attributes.getFloat("darkentime", 0.75f);
    layer->tieToRegion = attributes.getString("tietoregion", "");
    layer->darkenOpacity = attributes.getFloat("darkenopacity", 0.6f);
    layer->fullScreenOnly = attributes.getBool("fullscreenonly", false);
    // Read as integers and widened to floats; an absent clip is all zeros.
    const engine::Rect<int> clip = attributes.getRect("clip", engine::Rect<int>(0, 0, 0, 0));
    layer->clip = engine::Rect<float>(static_cast<float>(clip.left), static_cast<float>(clip.top),
                                      static_cast<float>(clip.right), static_cast<float>(clip.bottom));
    addLayer(name, layer.get(), attributes.getBool("default", false));
}

void VornhelmSceneClass::parseSceneRegion(const engine::Params& attributes)
{
    const std::string name = attributes.getString("name", "");
    if (name.empty())
        return;
    addRegion(name, attributes.getVector2f("pos", engine::Vector2<float>(0.0f, 0.0f)));
}

void VornhelmSceneClass::appendLayerOrder(const std::string& commaList)
{
    splitCommaList(commaList, layerOrder_);
}

void VornhelmSceneClass::addLayer(const std::string& name, VornhelmSceneLayerClass* layer, bool isDefault)
{
    // A repeated name replaces the earlier layer.
    layers_[name] = layer;
    // With no "defaultdarkenlayer", layers A, B (default), C give A, then B; C leaves B in place.
    if (isDefault || defaultDarkenLayer_.empty())
        defaultDarkenLayer_ = name;
}

void VornhelmSceneClass::addRegion(const std::string& name, const engine::Vector2<float>& position)
{
    RefPtr<VornhelmSceneRegionClass> region(new VornhelmSceneRegionClass);
    region->pos = position;
    regions_[name] = region;
}

VornhelmSceneLayerClass* VornhelmSceneClass::findLayer(const std::string& name) const
{
    auto it = layers_.find(name);
    // Null for an unknown name; the map keeps its reference to the layer.
    return it == layers_.end() ? nullptr : it->second.get();
}

VornhelmSceneRegionClass* VornhelmSceneClass::findRegion(const std::string& name) const
{
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second.get();
}
