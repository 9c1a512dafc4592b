/*
 * Builds the meter class as the element is parsed: attributes on open, one tier per tier element,
 * and each level appended to the tier opened most recently.
 */
#include "source/data/PathLengthMeterClassLoader.h"

void PathLengthMeterClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "tier", &PathLengthMeterClassLoader::onTier);
    Dispatcher::addOpenTagHandler("tier", "level", &PathLengthMeterClassLoader::onLevel);
}

void PathLengthMeterClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    typedItem->readAttributes(attributes);
}

bool PathLengthMeterClassLoader::onTier(const engine::Params& attributes)
{
    // Levels reach this tier only while it is the last one, which holds until the next tier opens.
    typedItem->tiers.emplace_back(attributes);
    return true;
}

bool PathLengthMeterClassLoader::onLevel(const engine::Params& attributes)
{
    // "level" is allowed only inside "tier", whose open handler appended one.
    if (!typedItem->tiers.empty())
        typedItem->tiers.back().levels.emplace_back(attributes);
    return true;
}
