/*
 * Builds a tooltip from a possible base copy; the name is set after the copy and before
 * readAttributes, which uses it.
 */
#include "source/data/VornhelmTooltipClassLoader.h"

void VornhelmTooltipClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    inheritBaseClass(attributes, "NO SUPER CLASS FOUND WITH NAME %s for Tooltip %s", true);
    typedItem->name = itemName;
    typedItem->readAttributes(attributes);
}
