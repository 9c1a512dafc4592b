/*
 * The theme purges caches as it goes, and loading a file merges it in.
 */
#include "resources/VornhelmTheme.h"

VornhelmTheme::~VornhelmTheme()
{
    purgeEngineCaches(false);
}

void VornhelmTheme::run(const std::string& path)
{
    loadMerge(path);
}
