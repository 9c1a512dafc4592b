/*
 * Stops loading with a fatal error for any path that the engine's data-path check refuses.
 */
#include "source/data/DataPathRule.h"

#include "engine/DataPath.h"
#include "engine/FatalError.h"

void requireDataPath(const std::string& path)
{
    if (!engine::isSafeDataPath(path))
        engine::fatalErrorNoBox("DATA PATH \"%s\" IS NOT INSIDE THE GAME DATA", path.c_str());
}
