/*
 * Reads a path class from its element, on top of its inherited base.
 */
#include "source/data/PathClassLoader.h"

void PathClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    inheritBaseClass(attributes, "PATH CLASS %s CANNOT FIND BASE CLASS %s");
    // The element's attributes overlay the base's, so each read below takes the element's value,
    // else the base's.
    attributes.copyInto(typedItem->attributes);
    const engine::Params& merged = typedItem->attributes;
    typedItem->type = merged.getString("type", typedItem->type);
    typedItem->pathImageClass = merged.getString("pathimageclass", typedItem->pathImageClass);
    typedItem->constEnergizeRank = merged.getInt("constenergizerank", 0);
}
