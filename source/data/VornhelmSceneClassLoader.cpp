/*
 * Feeds a scene element into its VornhelmSceneClass: its own attributes when the item starts, then
 * each region or layer child as the dispatcher meets it.
 */
#include "source/data/VornhelmSceneClassLoader.h"

void VornhelmSceneClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "region", &VornhelmSceneClassLoader::parseSceneRegion);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "layer", &VornhelmSceneClassLoader::parseSceneLayer);
}

void VornhelmSceneClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    typedItem->readSceneAttributes(attributes);
}

// Returns true whether or not the class stored a region, so a nameless region child is passed over
// without any report.
bool VornhelmSceneClassLoader::parseSceneRegion(const engine::Params& attributes)
{
    typedItem->parseSceneRegion(attributes);
    return true;
}

bool VornhelmSceneClassLoader::parseSceneLayer(const engine::Params& attributes)
{
    typedItem->parseSceneLayer(attributes);
    return true;
}
