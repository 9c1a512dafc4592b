#include "source/data/VornhelmAppClassLoader.h"

#include "engine/FatalError.h"

void VornhelmAppClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "difficultymode", &VornhelmAppClassLoader::parseDifficultyMode);
}

void VornhelmAppClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    typedItem->readAttributes(attributes);
    // Both parts become one key each under "Software\": empty, a separator
    // or a leading dot would put the settings somewhere else.
    if (!typedItem->hasSafeStorePath())
        engine::fatalErrorNoBox("APPOPTIONS %s NEEDS A SAFE \"vendorname\" AND \"gamekey\"", itemName.c_str());
}

bool VornhelmAppClassLoader::parseDifficultyMode(const engine::Params& attributes)
{
    typedItem->parseDifficultyMode(attributes);
    return true;
}
