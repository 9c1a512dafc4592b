/*
 * Registers the endpoint and connection children, reads the look's keys from the merged
 * attributes, and stores each side's image and effect names under the wrapped side.
 */
#include "source/data/PathImageClassLoader.h"

#include "engine/StringUtil.h"
#include "engine/Vector2.h"
#include "source/data/PathSides.h"

void PathImageClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "endpoint", &PathImageClassLoader::onEndpoint);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "connection", &PathImageClassLoader::onConnection);
}

void PathImageClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    inheritBaseClass(attributes, "PATHIMAGECLASS %s CANNOT FIND BASE CLASS %s");
    // Overlaying the element on the inherited attributes keeps the base's value for any key the
    // element omits.
    attributes.copyInto(typedItem->attributes);
    const engine::Params& merged = typedItem->attributes;
    typedItem->overlayPriority = merged.getFloat("overlaypriority", 0.0f);
    // The rank is read as a float, so a written fraction is accepted, and is then clamped to an
    // int.
    typedItem->energizeRank = engine::clampToInt(merged.getFloat("energizerank", 0.0f));
    typedItem->energizeColour = merged.getString("energizecolour", "");
    typedItem->popFx = merged.getString("popfx", "");
    splitCommaList(merged.getString("compatiblewith", ""), typedItem->compatibleWith, true);
    typedItem->clashFx = merged.getString("clashfx", "");
}

bool PathImageClassLoader::onEndpoint(const engine::Params& attributes)
{
    // Any direction is wrapped into a side, so all three maps share one side numbering.
    const int side = wrapPathSide(attributes.getInt("direction", 0));
    const std::string image = attributes.getString("image", "");
    if (!image.empty()) {
        typedItem->endpointImages[side] = image;
        // The fx is stored with the image even when empty, and nameAt then treats it as no effect;
        // a later endpoint for the same side replaces both.
        typedItem->endpointFx[side] = attributes.getString("fx", "");
    }
    return true;
}

bool PathImageClassLoader::onConnection(const engine::Params& attributes)
{
    const int side = wrapPathSide(attributes.getInt("direction", 0));
    const std::string image = attributes.getString("image", "");
    if (!image.empty())
        typedItem->connectionImages[side] = image;
    return true;
}
