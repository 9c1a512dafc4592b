// The levels fading out after their end.
#include "source/game/FadingLevels.h"

#include "source/game/IFadingLevel.h"

#include <algorithm>
#include <vector>

namespace {

// Not counted: each level holds itself while it fades.
std::vector<IFadingLevel*>& fadingLevelList()
{
    static std::vector<IFadingLevel*> levels;
    return levels;
}

} // namespace

void FadingLevels::add(IFadingLevel* level)
{
    if (level && !holds(level))
        fadingLevelList().push_back(level);
}

void FadingLevels::remove(IFadingLevel* level)
{
    std::vector<IFadingLevel*>& levels = fadingLevelList();
    levels.erase(std::remove(levels.begin(), levels.end(), level), levels.end());
}

bool FadingLevels::holds(const IFadingLevel* level)
{
    const std::vector<IFadingLevel*>& levels = fadingLevelList();
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

std::size_t FadingLevels::count()
{
    return fadingLevelList().size();
}

void FadingLevels::endAll()
{
    std::vector<IFadingLevel*>& levels = fadingLevelList();
    while (!levels.empty()) {
        IFadingLevel* level = levels.back();
        levels.pop_back();
        // The level may go here, and take itself off (already done).
        level->endFadeNow();
    }
}
